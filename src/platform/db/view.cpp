#include "platform/db/view.h"

namespace db {

Filter belongingTo(const Column& column) {
    return [&column](const Arguments& arguments) { return column == arguments[0]; };
}

Filter startingAt(const Column& column) {
    return [&column](const Arguments& arguments) { return column >= arguments[0]; };
}

Query View::query(const Arguments& arguments) const {
    return {.table = &table, .condition = filter ? filter(arguments) : Condition(), .order = order};
}

} // namespace db
