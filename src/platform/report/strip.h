// A slice of the report across its whole width, before it has a place on a page.
#pragma once

#include "platform/report/pages.h"

namespace report {

struct Strip {
    double height = 0;
    std::vector<Box> boxes; ///< measured from the strip's own top left corner
    bool inTable = false;   ///< the columns' captions must stand above it
    bool isGap = false;     ///< not wanted at the top of a page
    bool keepsNext = false; ///< never the last on its page
    bool newPage = false;

    /// Adds the strip's boxes to `boxes`, with its corner at `corner`.
    void moveTo(std::vector<Box>& target, QPointF corner) &&;
    /// Leaves the first `room` millimetres and gives what did not fit. Text parts between lines; a picture moves whole.
    Strip split(double room);
};

using Strips = std::vector<Strip>;

double heightOf(const Strips& strips);

} // namespace report
