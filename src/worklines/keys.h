// Lines that move from one document to another, and the keys that tie their sub-lines to them.
#pragma once

#include "platform/db/row.h"

namespace worklines {

/// Gives the lines the keys after `lastKey`, in their order, and each sub-line the new key of its line. Sub-lines of
/// no line are dropped. Answers the last key given.
[[nodiscard]] int giveNewKeys(db::Rows& lines, const db::Integer& lineKey, db::Rows& subLines,
                              const db::Integer& subLineKey, int lastKey);

/// Numbers the sub-lines of each line 1, 2, 3 in their order.
void numberWithinLines(db::Rows& subLines, const db::Integer& key, const db::Number& number);

} // namespace worklines
