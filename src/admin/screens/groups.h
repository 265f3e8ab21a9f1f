// The groups in which this folder's windows are registered, one for each file.
#pragma once

namespace admin {

void declareSystemSettings();
void declareModuleSettings();
void declareCompanyTitle();
void declareAboutBox();
void declareUsers();
void declareConsole();
void declareMaintenance();
void declareBackups();

} // namespace admin
