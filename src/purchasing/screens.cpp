/*
 * Registers this module's screens, finders and prints, and the goods windows of trading, by
 * running each registration function once.
 */
#include "purchasing/screens.h"

#include "purchasing/screens/registration.h"
#include "trading/screens/goods.h"

namespace purchasing {

void registerScreens() {
    registerPurchaseEntry();
    registerPaymentEntry();
    registerFinders();
    registerPrints();
    registerDeliveryWindows();
    trading::registerGoodsWindows();
}

} // namespace purchasing
