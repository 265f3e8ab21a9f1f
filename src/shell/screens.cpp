#include "shell/screens.h"

namespace shell {

void registerScreens() {}

} // namespace shell
