#include "contract/screens.h"

#include "contract/screens/windows.h"

namespace contract {

void registerScreens() {
    registerFinders();
}

} // namespace contract
