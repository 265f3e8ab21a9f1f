/*
 * Turns a view and its arguments into a query, and tells whether rows in memory already stand as
 * that query would return them.
 */
#include "platform/db/view.h"

namespace db {

Filter belongingTo(const Column& column) {
    // The filter holds a reference, so the column must outlive it.
    return [&column](const Arguments& arguments) { return column == arguments[0]; };
}

Filter startingAt(const Column& column) {
    return [&column](const Arguments& arguments) { return column >= arguments[0]; };
}

Query View::query(const Arguments& arguments) const {
    const Query own{.table = &table, .condition = filter ? filter(arguments) : Condition(), .order = order};
    return master ? own.leftJoin(master->key.table(), same(master->code, master->key)) : own;
}

bool View::readsAs(const Arguments& arguments, const Rows& rows) const {
    const Query read = query(arguments);
    if (keys.empty() || master || read.most)
        return false;
    const auto before = [&](const Row& a, const Row& b) {
        const auto order = compare(a, b, read.order);
        // Identity breaks ties, which makes the order strict: the same row twice in succession
        // fails. An empty list passes.
        return order < 0 || (order == 0 && a.id() < b.id());
    };
    return std::ranges::all_of(rows, [&](const Row& row) { return row.id() != 0 && read.condition.matches(row); }) &&
           std::ranges::adjacent_find(rows, std::not_fn(before)) == rows.end();
}

} // namespace db
