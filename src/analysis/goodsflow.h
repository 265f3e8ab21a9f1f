// One project's goods bought against goods sold within a period: per goods item the quantities and the unit prices
// of the purchase and the sales lines added up.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace analysis {

/// `rpengtot2`, one row per goods code; nothing when no contract has that project code. With `withoutTax` the prices
/// of tax-included documents are divided by 1.05. Nothing is rounded.
std::optional<rt::ReportJob> goodsBoughtAndSold(db::Database& database, const QString& project, const db::Span& period,
                                                bool withoutTax);

} // namespace analysis
