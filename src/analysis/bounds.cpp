/*
 * Each bound is added to an empty condition, so a range with both ends blank restricts nothing.
 */
#include "analysis/bounds.h"

namespace analysis {

db::Condition openWithin(const db::Column& column, const db::Span& span) {
    db::Condition condition;
    if (!span.first.isBlank())
        condition &= column >= span.first;
    if (!span.last.isBlank())
        condition &= column <= span.last;
    return condition;
}

db::Condition prefixWithin(const db::Column& column, const db::Span& span) {
    db::Condition condition;
    if (!span.first.isBlank())
        condition &= column >= span.first;
    // E051 sorts after E05, so the comparison alone would leave it out.
    if (!span.last.isBlank())
        condition &= column <= span.last || db::begins(column, span.last.text());
    return condition;
}

} // namespace analysis
