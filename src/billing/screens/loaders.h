// The three modal windows that fill a bill. Each gives nothing when the user quits.
#pragma once

#include "framework/form/formset.h"

namespace billing {

/// `getsecadd`: a row of `instalmentsOf` the project.
std::optional<db::Row> chooseInstalment(ui::FormSet& opener, const QString& project);
/// `cont1add`: those of the work lines that were ticked, which may be none.
std::optional<db::Rows> chooseWorkLines(ui::FormSet& opener, db::Rows workLines);
/// `debtdis`: the percentage to bill. 0 is nothing too.
std::optional<Decimal> askPercentage(ui::FormSet& opener);

} // namespace billing
