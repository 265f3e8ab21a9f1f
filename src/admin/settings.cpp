/*
 * Runs the changes directly on the settings in memory and puts a full copy back on any exception.
 */
#include "admin/settings.h"

#include "runtime/memory_file.h"

namespace admin {

void changeSettings(const std::function<void()>& changes) {
    const rt::Memory before = rt::memory();
    try {
        changes();
        rt::saveSettings();
    } catch (...) {
        rt::memory() = before;
        throw;
    }
}

} // namespace admin
