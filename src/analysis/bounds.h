// The ranges of the analysis reports. Three rules meet here, and each report keeps its own:
//
//   open     a blank start or a blank end sets no bound on that side (the ranked statistics)
//   prefix   the same, and a code that begins with the end bound counts as within it (cost by category)
//   db::within, where a blank end lets only blank codes through (purchase status, project totals)
#pragma once

#include "platform/db/criteria.h"

namespace analysis {

/// Both ends included; a blank end is no bound.
db::Condition openWithin(const db::Column& column, const db::Span& span);
/// As `openWithin`, but with the end bound E05 the codes E05 and E051 are both within.
db::Condition prefixWithin(const db::Column& column, const db::Span& span);

} // namespace analysis
