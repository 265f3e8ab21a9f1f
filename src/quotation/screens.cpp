/*
 * Registers all quotation windows by calling one function for each group.
 */
#include "quotation/screens.h"

#include "quotation/screens/windows.h"

namespace quotation {

void registerScreens() {
    registerEntry();
    registerFinders();
    registerPrints();
    registerInquiryWindows();
}

} // namespace quotation
