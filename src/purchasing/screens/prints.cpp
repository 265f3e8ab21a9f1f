// The print screens of purchases, stock and payments.
#include "purchasing/screens/registration.h"

namespace purchasing {

void registerPrints() {}

} // namespace purchasing
