/*
 * Chooses the administrative call by the task's name; any name other than "backup" and "restore"
 * updates the structure.
 */
#include "tasks.h"

#include "admin/backup.h"
#include "admin/maintenance.h"
#include "runtime/maintenance.h"

namespace stress {

void carryOut(const QString& task, const QString& folder) {
    if (task == "backup")
        admin::backUp(rt::dataFolder(), folder);
    else if (task == "restore")
        admin::restore(folder, rt::dataFolder());
    else
        admin::updateStructure("BAK\\", [](int, int) {});
}

} // namespace stress
