// The screens of staff and piece-work wages.
#pragma once

namespace wages {

void registerScreens();

} // namespace wages
