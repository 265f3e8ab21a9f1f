// The cost analysis of one contracted project: its purchases (by supplier, or by document category), its piece-work
// labour, the cost total, and what was billed and received. The sheet is a table of text rows, each one printed line.
#pragma once

#include "platform/db/database.h"
#include "runtime/reports/runner.h"

namespace analysis {

enum class CostFormat { BySupplier = 1, ByCategory = 2 };

struct CostSheet {
    CostFormat format = CostFormat::BySupplier;
    bool commas = false; ///< `ptempcomma`: figures with thousands separators
};

/// `rpengtot` or `rpengtot1`, with the figures of the sheet as variables; nothing when no contract has that code.
std::optional<rt::ReportJob> projectCost(db::Database& database, const QString& project, const CostSheet& sheet);

} // namespace analysis
