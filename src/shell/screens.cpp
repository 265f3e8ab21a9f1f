#include "shell/screens.h"

#include "masterdata/screens.h"

namespace shell {

void registerScreens() {
    masterdata::registerScreens();
}

} // namespace shell
