// Key fields and range boxes whose codes lie on the shared server connection (`psqlview`).
#pragma once

#include "framework/controls/range.h"

namespace ui {

/// For `picks`: a typed code must exist on the server, among the rows that meet the condition (`psqlwhere`).
KeyRule serverKey(const QString& window, const db::Column& key, db::Condition among = {});
/// As `pchoice_w`. When the server fails, the user is told and the boxes open blank.
Range& serverRange(FormSet& form, const QString& caption, const QString& picker, const db::Column& key);

} // namespace ui
