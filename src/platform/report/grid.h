// A page read as rows of cells, for the formats that cannot put a box just anywhere.
#pragma once

#include "platform/report/pages.h"

namespace report {

struct GridRow {
    double top;
    double height;
    std::vector<Box> cells; ///< from left to right, and none overlaps the next
};

/// From top to bottom. Lines and frames that only decorate are left out.
std::vector<GridRow> gridOf(const Page& page);

} // namespace report
