// The windows of purchases and payments, registered by name.
#pragma once

namespace purchasing {

void registerScreens();

} // namespace purchasing
