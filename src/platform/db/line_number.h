// The number that a screen gives a line that a clerk adds, where the view numbers its lines by their place.
#pragma once

#include "platform/db/buffer.h"

namespace db {

/// The number that a new line at `index` takes in `number`: one past the last line of its group, whatever gaps a delete
/// has left, so that it stands behind them all. `inGroup` tells of the line at an index whether it is of the new line's
/// group; without it all lines are one group. Every screen that numbers a new line by itself gives it this number.
Decimal numberPastTheLast(const Buffer& lines, const Column& number, int index,
                          const std::function<bool(int)>& inGroup = {});

} // namespace db
