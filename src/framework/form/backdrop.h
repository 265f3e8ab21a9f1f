// Tells the main screen from the windows in which work is done.
#pragma once

namespace ui {

class FormSet;

/// Whether the screen fills the desktop under every other window.
bool isBackdrop(const FormSet& screen);

} // namespace ui
