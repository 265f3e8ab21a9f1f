// The conditions that selection screens ask for: a range, and texts that select everything while they are blank.
#pragma once

#include "platform/db/query.h"

namespace db {

/// From `first` to `last`, both included. A blank `first` sets no lower bound; a blank `last` lets only blanks through.
struct Span {
    Value first;
    Value last;
};

inline Condition within(const Column& column, const Span& span) {
    return between(column, span.first, span.last);
}

/// The text is trimmed and cut to the field's width.
inline Condition equalIfGiven(const Column& column, const QString& text) {
    return text.trimmed().isEmpty() ? Condition() : column == column.fitted(text.trimmed());
}

/// The text is trimmed.
inline Condition containsIfGiven(const Column& column, const QString& text) {
    return contains(column, text.trimmed());
}

} // namespace db
