/*
 * Moves the boxes of strips onto a page and cuts a strip in two at a given height, each part
 * measured from its own top.
 */
#include "platform/report/strip.h"

namespace report {

void Strip::moveTo(std::vector<Box>& target, QPointF corner) && {
    for (Box& box : boxes) {
        box.rect.translate(corner);
        target.push_back(std::move(box));
    }
    boxes = {};
}

Strip Strip::split(double room) {
    Strip rest{.inTable = inTable, .keepsNext = keepsNext};
    std::vector<Box> staying;
    std::vector<size_t> reachingBottom;
    for (Box& box : boxes) {
        if (box.rect.bottom() <= room) {
            staying.push_back(std::move(box));
            continue;
        }
        // A box below the cut moves up by `room`; one that crosses it starts at the top of the
        // rest.
        Box moved = box;
        moved.standIn = 0; // a name is written once, where its text begins
        moved.rect.moveTop(std::max(box.rect.top() - room, 0.0));
        if (box.rect.top() < room && box.picture.isNull()) {
            const double textRoom = std::max(room - box.rect.top() - 2 * topPadding, 0.0);
            // Rounded down to whole lines: 10 mm of room holds two lines of 4 mm. The `number`
            // stays with the part that has the first line.
            const qsizetype fitting = std::min<qsizetype>(textRoom / box.font.lineHeight(), box.lines.size());
            moved.lines = box.lines.sliced(fitting);
            box.lines.resize(fitting);
            (box.lines.isEmpty() ? box : moved).number.reset();
            box.middle = moved.middle = false;
            // Boxes that ended at the strip's bottom are stretched to the new bottom below, so
            // that the frames of a row still end together.
            if (box.rect.bottom() >= height - 0.01)
                reachingBottom.push_back(rest.boxes.size());
            moved.rect.setHeight(moved.lines.isEmpty() ? box.rect.bottom() - room
                                                       : moved.textHeight() + 2 * topPadding);
            box.rect.setBottom(room);
            staying.push_back(std::move(box));
        }
        rest.height = std::max(rest.height, moved.rect.bottom());
        rest.boxes.push_back(std::move(moved));
    }
    for (const size_t index : reachingBottom)
        rest.boxes[index].rect.setBottom(rest.height);
    boxes = std::move(staying);
    height = room;
    return rest;
}

double heightOf(const Strips& strips) {
    double height = 0;
    for (const Strip& strip : strips)
        height += strip.height;
    return height;
}

} // namespace report
