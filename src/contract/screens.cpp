/*
 * Gathers the registration functions of the contract windows into one call.
 */
#include "contract/screens.h"

#include "contract/screens/windows.h"

namespace contract {

void registerScreens() {
    registerEntry();
    registerDealWindow();
    registerLinesInquiry();
    registerFinders();
    registerPrints();
}

} // namespace contract
