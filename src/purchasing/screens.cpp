#include "purchasing/screens.h"

#include "purchasing/screens/registration.h"

namespace purchasing {

void registerScreens() {
    registerPurchaseEntry();
    registerPaymentEntry();
    registerFinders();
    registerPrints();
}

} // namespace purchasing
