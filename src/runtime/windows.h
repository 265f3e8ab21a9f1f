// Small operations on whichever windows are open, which are known by their property `name`.
#pragma once

#include "platform/db/buffer.h"

#include <QVariant>

class QWidget;

namespace rt {

/// True while the window that `path` names before its first dot is open.
bool isnullobj(const QString& path);
/// A member of the active window, such as "cmdmenu1.savebtn.enabled"; false when there is none.
QVariant isSenabled(const QString& path);

/// While a screen adds (mode 1) or edits (mode 3), follows Enter (13) with the down arrow.
void appendkey(int keyCode, int mode);
/// Pops up cut, copy, paste and select all at the mouse, for the text box that has the focus.
void tool_menu_model();
/// The page set-up or the choice of printer, as the settings say.
void getPrn();
/// Starts a window that picks a customer: gives it the key as `pkeyvalue`, places it, and lists from that key on.
db::Pager Showinit(QWidget& window, const QString& key, int top, int left);

} // namespace rt
