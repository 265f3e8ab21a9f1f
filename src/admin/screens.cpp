#include "admin/screens.h"

#include "admin/file_repair.h"
#include "admin/screens/groups.h"

namespace admin {

void registerScreens() {
    declareSystemSettings();
    declareModuleSettings();
    declareCompanyTitle();
    declareAboutBox();
    declareUsers();
    declareConsole();
    declareMaintenance();
    declareBackups();
    addRepairOperations();
}

} // namespace admin
