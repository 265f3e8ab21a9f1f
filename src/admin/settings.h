// How the settings screens and the service console change the settings.
#pragma once

#include <functional>

namespace admin {

/// Makes the changes and saves the memory file. When either throws, the settings in memory stay as they were, so that
/// this workstation never works by values that the others will not get.
void changeSettings(const std::function<void()>& changes);

} // namespace admin
