/*
 * Registers the windows of sales by calling each group's function in turn.
 */
#include "sales/screens.h"

#include "sales/screens/registration.h"

namespace sales {

void registerScreens() {
    registerSaleEntry();
    registerReceiptEntry();
    registerGoodsWindows();
    registerFinders();
    registerPrints();
}

} // namespace sales
