// The groups of windows that `registerScreens` makes known.
#pragma once

namespace wages {

void registerFinders();
void registerStaffEntry();
void registerDialogs();
void registerVoucherEntry();
void registerPrints();

} // namespace wages
