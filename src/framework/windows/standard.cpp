/*
 * Ties three screen names to their window classes; it has to run before a screen is opened by one
 * of these names.
 */
#include "framework/windows/standard.h"

#include "framework/windows/calendar.h"
#include "framework/windows/help.h"
#include "framework/windows/photo.h"

namespace ui {

void registerStandardWindows() {
    registerScreen<CalendarWindow>("zqcalendar");
    registerScreen<PhotoWindow>("showphoto");
    registerScreen<HelpWindow>("helpzq");
}

} // namespace ui
