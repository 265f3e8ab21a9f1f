// What is printed for the owner of one contract: a bill, several bills together, the payment schedule.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace billing {

enum class BillFormat { Sheet = 1, WithReceipts, WithLines };

/// The bill as it is stored. Its rows are the bill itself, the receipts of its project, or its lines.
rt::ReportJob billPrint(db::Database& database, const QString& number, BillFormat format);

/// The project's bills of that date and those phases. The empty date, and a blank end of `phases`, set no bound.
rt::ReportJob mergedBills(db::Database& database, const QString& project, QDate date, const db::Span& phases);

/// The instalments of a main contract, and after them those of the contracts that were added to it.
rt::ReportJob paymentSchedule(db::Database& database, const QString& project, bool withAdditions);

} // namespace billing
