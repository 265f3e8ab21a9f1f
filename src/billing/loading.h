// Filling a bill from its contract: an instalment of the payment schedule, or the work lines that are left to bill.
#pragma once

#include "platform/db/database.h"

namespace billing {

/// The contract's schedule by phase. The rows also answer to the fields of cont1 and paysec.
db::Rows instalmentsOf(db::Database& database, const QString& project);
/// Phase, billing item, tax option, and the amount as what is due without retention, with the schedule's tax. The
/// total follows them (billFigures).
void takeInstalment(db::Row& bill, const db::Row& instalment);

/// The work line that a bill line names by its `cpkno`.
db::Query workLine(const QString& project, int key);
/// Those whose billed quantity differs from the contract's, in item order.
db::Rows unbilledWorkLines(db::Database& database, const QString& project);
/// A bill line for the quantity and the amount that are left of a work line. It has no key yet.
db::Row lineForRestOf(const db::Row& work);

/// Whether a bill line has any of its three names.
bool isDescribed(const db::Row& line);
/// Gives a bill line without names those of its work line, with the quantity, the price and the attachments.
void describeLine(db::Database& database, const QString& project, db::Row& line);

/// Gives a new key to each line that has none or repeats an earlier one, and keeps the bill's `imaxno` above all.
void numberLines(db::Row& bill, db::Rows& lines);

} // namespace billing
