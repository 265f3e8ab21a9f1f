// The quotation screen with its query, browse and print windows, the period reports and the inquiry windows.
#pragma once

namespace quotation {

void registerScreens();

} // namespace quotation
