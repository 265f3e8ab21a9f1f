// The windows behind messages.h, which is what everyone else calls.
#pragma once

#include "runtime/messages.h"

namespace rt {

Answer showBox(const Message& message);
void showNote(const QString& text, bool waitForKey);
void hideNote();

} // namespace rt
