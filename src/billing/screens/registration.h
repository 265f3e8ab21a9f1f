// The groups of windows that `registerScreens` makes known.
#pragma once

namespace billing {

void registerBillEntry();
void registerReceiptEntry();
void registerFinders();
void registerPrints();

} // namespace billing
