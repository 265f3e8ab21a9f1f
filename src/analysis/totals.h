// The totals of a range of projects for the spreadsheet export: contract, bills, and purchases split into columns
// by the document categories that the site names.
#pragma once

#include "platform/db/criteria.h"
#include "platform/db/database.h"
#include "runtime/reports/runner.h"

#include <array>

namespace analysis {

/// The 18 category names, each feeding one column: ptkind11 qty1; ptkind21, 22 qty2; ptkind31 qty3; ptkind41 qty4;
/// ptkind51 amount1; ptkind61 to 64 amount4; ptkind71 to 74 amount5; ptkind81 to 83 amount6; ptkind91 amount7.
struct CategoryColumns {
    static constexpr std::array<const char*, 18> properties{
        "ptkind11", "ptkind21", "ptkind22", "ptkind31", "ptkind41", "ptkind51", "ptkind61", "ptkind62", "ptkind63",
        "ptkind64", "ptkind71", "ptkind72", "ptkind73", "ptkind74", "ptkind81", "ptkind82", "ptkind83", "ptkind91"};
    std::array<QString, 18> names; ///< in the order of `properties`; an empty one matches no slip
};

/// One row per project of the range, in code order. An end bound left blank admits only blank codes. A slip whose
/// category no property names counts in `amount8`.
rt::ReportJob projectTotals(db::Database& database, const db::Span& projects, const CategoryColumns& columns);

} // namespace analysis
