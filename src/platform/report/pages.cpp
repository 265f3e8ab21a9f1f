/*
 * Gives the measures of text lines and pictures in a box, and the pages of a range.
 */
#include "platform/report/pages.h"

namespace report {

double Font::lineHeight() const {
    constexpr double spacing = 1.28;
    // At 10 points: 10 / 2.835 * 1.28, about 4.52 mm.
    return size / pointsPerMm * spacing;
}

QRectF Box::pictureRect() const {
    const QSizeF room = rect.size() - QSizeF(2 * topPadding, 2 * topPadding);
    // A box smaller than its padding gives an empty picture area, not a negative one.
    QRectF place({}, QSizeF(picture.size()).scaled(room.expandedTo({0, 0}), Qt::KeepAspectRatio));
    place.moveCenter(rect.center());
    return place;
}

std::span<const Page> Document::select(PageRange range) const {
    const int first = range.isAll() ? 1 : std::max(range.first, 1);
    const int last = range.isAll() ? pageCount() : std::min(range.last, pageCount());
    if (first > last)
        throw Error(QString("頁次 %1-%2 沒有資料,本報表共 %3 頁").arg(range.first).arg(range.last).arg(pageCount()));
    // Pages 3-9 of 5 become 3-5: three from index 2.
    return std::span(pages).subspan(first - 1, last - first + 1);
}

} // namespace report
