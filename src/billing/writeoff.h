// Setting a receipt against open bills (沖帳), and the date on which a cheque is expected to be cashed.
#pragma once

#include "platform/db/buffer.h"

namespace billing {

/// An empty receipt line for each bill with an unpaid rest, in the order in which the bills were recorded: those of
/// the projects whose code begins with `project`, and of `customer`. A blank one of the two does not narrow.
db::Rows linesForOpenBills(db::Database& database, const QString& project, const QString& customer);

/// Spreads the receipt's discount, and then its money, over the lines from first to last, each up to its bill's stored
/// rest. An overpaid bill takes its negative rest, which leaves more for those that follow.
void writeOff(db::Database& database, const db::Row& receipt, db::Buffer& lines);
/// What of the receipt no line has taken.
Decimal surplus(const db::Row& receipt, const db::Rows& lines);
/// What a line sets against its bill, as it is shown.
Decimal lineTotal(const db::Row& line);

void estimateCashDate(db::Row& cheque);

} // namespace billing
