// The contact centre's windows: the incoming-call pop-ups, the two boards of open items and their quick edits.
#pragma once

#include "contact/messages.h"

namespace ui {
class FormSet;
}

namespace contact {

void registerScreens();

/// Opens the pop-up of a call on a box line (0 to 3) at its corner of the main window, modeless; a pop-up of the same
/// line, call and number that stands already is brought to the front instead. A call reported `again` has had its
/// pop-up, and none opens for it once that has closed.
void popUpCall(int line, int call, const Caller& caller, bool again = false);

/// Opens the customer's screen on a call, or the unknown-caller window; false when the user may not open the
/// customer's screen, which is then told so when `tell`.
bool answerCall(const Caller& caller, const QString& messageNumber, bool tell);

} // namespace contact
