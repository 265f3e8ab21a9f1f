#include "platform/db/view.h"

namespace db {

Filter belongingTo(const Column& column) {
    return [&column](const Arguments& arguments) { return column == arguments[0]; };
}

Filter startingAt(const Column& column) {
    return [&column](const Arguments& arguments) { return column >= arguments[0]; };
}

Query View::query(const Arguments& arguments) const {
    const Query own{.table = &table, .condition = filter ? filter(arguments) : Condition(), .order = order};
    return master ? own.leftJoin(master->key.table(), same(master->code, master->key)) : own;
}

} // namespace db
