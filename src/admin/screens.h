// The windows that set the system up and keep it: settings, users and rights, structure update, backup and restore.
#pragma once

namespace admin {

void registerScreens();

} // namespace admin
