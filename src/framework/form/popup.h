// The right-click menu of forms and text boxes.
#pragma once

class QMenu;
class QWidget;

namespace ui {

/// Cut, copy, paste and select all, acting on `editor`, which may be null.
void addEditEntries(QMenu& menu, QWidget* editor);

} // namespace ui
