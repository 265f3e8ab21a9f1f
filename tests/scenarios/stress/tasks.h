// The maintenance that the crash and power cut tests interrupt.
#pragma once

#include <QString>

namespace stress {

/// "backup" into the folder, "restore" from it, or "update" the structure, in the program that has started.
void carryOut(const QString& task, const QString& folder);

} // namespace stress
