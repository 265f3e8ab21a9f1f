/*
 * Replaces the keys of lines with consecutive new ones, moves their sub-lines along through a map
 * from old key to new, and counts sub-lines per line.
 */
#include "worklines/keys.h"

#include <map>

namespace worklines {

int giveNewKeys(db::Rows& lines, const db::Integer& lineKey, db::Rows& subLines, const db::Integer& subLineKey,
                int lastKey) {
    std::map<int, int> newKeys;
    for (db::Row& line : lines) {
        // The old key is read here, before the next statement overwrites it: with `lastKey` 7,
        // lines keyed 3 and 5 become 8 and 9.
        newKeys.emplace(line[lineKey], ++lastKey);
        line.set(lineKey, lastKey);
    }
    // Must come before the loop below, where `at` would throw for a sub-line whose key is not in
    // the map.
    std::erase_if(subLines, [&](const db::Row& subLine) { return !newKeys.contains(subLine[subLineKey]); });
    for (db::Row& subLine : subLines)
        subLine.set(subLineKey, newKeys.at(subLine[subLineKey]));
    return lastKey;
}

void numberWithinLines(db::Rows& subLines, const db::Integer& key, const db::Number& number) {
    std::map<int, int> counts;
    for (db::Row& subLine : subLines)
        subLine.set(number, ++counts[subLine[key]]);
}

} // namespace worklines
