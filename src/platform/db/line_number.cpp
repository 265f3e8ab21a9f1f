/*
 * Takes the greatest number among the group's lines other than `index`, and adds one to its whole
 * part: 2.5 gives 3.
 */
#include "platform/db/line_number.h"

namespace db {

Decimal numberPastTheLast(const Buffer& lines, const Column& number, int index,
                          const std::function<bool(int)>& inGroup) {
    Decimal last;
    for (int i = 0; i < lines.size(); ++i)
        if (i != index && (!inGroup || inGroup(i)))
            last = std::max(last, lines.at(i).value(number).number());
    return last.truncated() + 1;
}

} // namespace db
