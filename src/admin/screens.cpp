#include "admin/screens.h"

namespace admin {

void registerScreens() {}

} // namespace admin
