// The layout pass: a layout and its data become pages.
#pragma once

#include "platform/report/evaluator.h"
#include "platform/report/layout.h"

namespace report {

/// Always gives at least one page. Throws LayoutError. `progress` is told the rows done.
Document layOut(const Layout& layout, const Source& source, const Progress& progress = {});

/// The layout with names in place of values, to be looked at without data. The source's rows are not used.
Document layOutSample(const Layout& layout, Source source);

} // namespace report
