/*
 * Sorts the boxes of a page into rows by their top edges and then clears up the overlaps within
 * each row. gridOf() picks and groups the boxes, and untangle() drops empty cells beneath text and
 * moves the borders between neighbours. The cells are copies, so the page itself stays as it was.
 */
#include "platform/report/grid.h"

#include "platform/report/typesetter.h"

namespace report {
namespace {

constexpr double sameLine = 1.5;
constexpr double narrowestCell = 1;

bool isEmpty(const Box& box) {
    return box.lines.isEmpty() && box.picture.isNull();
}

void untangle(std::vector<Box>& cells, Typesetter& typesetter) {
    const std::vector<Box> all = std::exchange(cells, {});
    // Looks at all boxes of the row, whichever order they were drawn in.
    const auto liesUnderText = [&](const Box& empty) {
        return std::ranges::any_of(all, [&](const Box& other) {
            return !isEmpty(other) && empty.rect.intersected(other.rect).width() > narrowestCell;
        });
    };
    for (const Box& box : all)
        if (!isEmpty(box) || !liesUnderText(box))
            cells.push_back(box);
    std::ranges::stable_sort(cells, {}, [](const Box& box) { return box.rect.left(); });

    for (size_t index = 1; index < cells.size(); ++index) {
        const Box& before = cells[index - 1];
        QRectF &left = cells[index - 1].rect, &right = cells[index].rect;
        if (right.left() >= left.right() - 0.01)
            continue;
        // Only the first line is measured. As the text end is not left of the cell's own left
        // edge, the left cell cannot get a negative width below.
        const double textEnd = left.left() + typesetter.width(before.lines.value(0), before.font) + 2 * sidePadding;
        const double rightText = typesetter.width(cells[index].lines.value(0), cells[index].font) + 2 * sidePadding;
        const double textStart = cells[index].align == Align::Right ? right.right() - rightText : right.left();
        // With the left cell at 0 to 100 and its text ending at 30, and a right-aligned one at 60
        // to 120 whose text starts at 100, the border is max(60, 30, 65) = 65.
        left.setRight(std::max({right.left(), textEnd, (textEnd + textStart) / 2}));
        right = {left.right(), right.top(), std::max(right.right() - left.right(), narrowestCell), right.height()};
    }
}

} // namespace

std::vector<GridRow> gridOf(const Page& page) {
    std::vector<const Box*> boxes;
    for (const Box& box : page) {
        const bool isCell = box.edges != NoEdge && box.rect.height() > sameLine && box.rect.width() > narrowestCell;
        if (!isEmpty(box) || isCell)
            boxes.push_back(&box);
    }
    std::ranges::stable_sort(boxes, {}, [](const Box* box) { return box->rect.top(); });

    std::vector<GridRow> rows;
    for (const Box* box : boxes) {
        const double top = box->rect.top();
        // Measured from the first box of the row, so that rows do not creep: tops of 10, 11 and 12
        // make two rows, since 12 exceeds 11.5.
        if (rows.empty() || top > rows.back().top + sameLine) {
            if (!rows.empty())
                rows.back().height = std::min(rows.back().height, top - rows.back().top);
            rows.push_back({top, 0});
        }
        rows.back().height = std::max(rows.back().height, box->rect.bottom() - rows.back().top);
        rows.back().cells.push_back(*box);
    }
    Typesetter typesetter;
    for (GridRow& row : rows)
        untangle(row.cells, typesetter);
    return rows;
}

} // namespace report
