// The profit estimate of one quotation: amount, cost, profit and margin of each work line, or of each material line.
#pragma once

#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace analysis {

/// The margin in percent as the layouts print it: five characters with two decimals, fewer where the number does not
/// fit, five asterisks where even its whole part does not, and "%". 20 gives "20.00%", 100 "100.0%", 5 " 5.00%".
QString marginText(Decimal margin);

enum class ProfitOf { WorkLines, Materials };

/// `rpqprofit` or `rpqprofit2`, by `sortno`; without rows when the quotation has no work line. Nothing is rounded.
rt::ReportJob quotationProfit(db::Database& database, const QString& quotation, ProfitOf of);

} // namespace analysis
