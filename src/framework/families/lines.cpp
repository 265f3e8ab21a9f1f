/*
 * Ends each line with a stretch, and stacks them above a stretch taking spare height.
 */
#include "framework/families/lines.h"

namespace ui {

Item alignedLines(const std::vector<Items>& lines) {
    std::vector<Items> rows;
    for (Items line : lines) {
        line.push_back(stretch());
        rows.push_back({row(line)});
    }
    return column({fields(rows), stretch()});
}

} // namespace ui
