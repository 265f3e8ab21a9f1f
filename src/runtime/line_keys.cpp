/*
 * Moves the keys that an entry drew past those given out since it read the counter: a first pass
 * finds the shift, a second applies it and raises the counter.
 */
#include "runtime/line_keys.h"

namespace rt {

void LineKeys::moveAhead(Document& typed, const Document& stored, int read, int drawn) const {
    const auto isDrawn = [read](const db::Row& row, const db::Integer& key) {
        return row.id() == 0 && row[key] > read;
    };
    int given = stored.header[counter];
    for (const db::Integer& key : keys)
        for (const db::Row& row : stored.linesIn(key.table()))
            given = std::max(given, row[key]);
    std::optional<int> lowest;
    const db::Integer& own = keys.front();
    for (const db::Row& line : typed.linesIn(own.table()))
        if (isDrawn(line, own))
            lowest = std::min(lowest.value_or(line[own]), line[own]);
    const int shift = lowest ? std::max(0, given + 1 - *lowest) : 0;
    int highest = std::max(given, drawn + shift);
    for (const db::Integer& key : keys) {
        for (db::Row& row : typed.linesIn(key.table())) {
            if (isDrawn(row, key))
                row.set(key, row[key] + shift);
            highest = std::max(highest, row[key]);
        }
    }
    typed.header.set(counter, highest);
}

} // namespace rt
