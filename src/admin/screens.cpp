#include "admin/screens.h"

#include "admin/screens/groups.h"

namespace admin {

void registerScreens() {
    declareSystemSettings();
    declareModuleSettings();
    declareCompanyTitle();
    declareAboutBox();
    declareUsers();
    declareConsole();
}

} // namespace admin
