// What the user sees while a long report is laid out, printed or written, and when that fails.
#pragma once

#include "platform/report/pages.h"

namespace rt {

/// A progress bar that appears once the work has taken a moment, and goes with the last copy of this function.
report::Progress progressWindow();

/// Runs `work`. Its failure is told to the user, and gives false.
bool tellingFailure(const std::function<void()>& work);

} // namespace rt
