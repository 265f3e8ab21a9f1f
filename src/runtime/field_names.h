// The words in which the screens name a stored field, so that a message about the data can name a field as the clerk
// knows it: the caption of the first box or grid column that shows it. Code tables, and the windows that a document's
// screen opens on a line, name their fields when they are registered, so that their captions are known before they
// open.
#pragma once

#include "platform/db/schema.h"

namespace rt {

/// Remembers `caption` for `field`, unless a caption is known for it already. Blanks inside it are dropped, since a
/// caption spaced out to fill a column ("工 程 大 項") reads as one word in a sentence.
void nameField(const db::Column& field, const QString& caption);
/// The field's caption, or its name where no screen has shown it.
QString fieldName(const db::Column& field);

} // namespace rt
