// The filter that the two boards share.
#pragma once

#include "platform/db/query.h"

#include <limits>

namespace cr {

/// `closedMark` is not 1. Written as two bounded ranges, which SQLite looks up in the mark's index; for "not 1", or for
/// open ranges, it reads every row that was ever closed.
inline db::Condition stillOpen(const db::Column& closedMark) {
    using Limits = std::numeric_limits<int>;
    return between(closedMark, Limits::min(), 0) || between(closedMark, 2, Limits::max());
}

} // namespace cr
