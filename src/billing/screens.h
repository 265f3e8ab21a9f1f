// The screens of progress billing and receipts.
#pragma once

namespace billing {

void registerScreens();

} // namespace billing
