// The windows of sales and receipts, registered by name.
#pragma once

namespace sales {

void registerScreens();

} // namespace sales
