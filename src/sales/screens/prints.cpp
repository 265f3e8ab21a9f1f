// The print screens of sales, statements and receipts.
#include "sales/screens/registration.h"

namespace sales {

void registerPrints() {}

} // namespace sales
