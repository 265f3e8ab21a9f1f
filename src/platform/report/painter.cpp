/*
 * Draws pages measured in millimetres on a printer, a PDF or an image. paintPages and pageImage
 * work out the dots per millimetre and hand each page to PagePainter::paint, which scales the
 * painter so that all drawing is in tenths of a point. A page is painted in layers: shades and
 * pictures, then texts, then rules, so no shade hides a text or an edge. One PagePainter serves a
 * whole job and keeps its fonts from page to page.
 */
#include "platform/report/painter.h"

#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>

namespace report {
namespace {

/// Fonts have whole sizes, so pages are drawn in tenths of a point.
constexpr double unitsPerPoint = 10;
constexpr double unitsPerMm = unitsPerPoint * pointsPerMm;

QRectF inUnits(const QRectF& rect) {
    return {rect.topLeft() * unitsPerMm, rect.size() * unitsPerMm};
}

/// An edge of a box, in whole units so that those of neighbours meet exactly.
struct Rule {
    // The order of the fields is the sort order that rulesOf relies on: edges that can be joined
    // agree in pen, upright and at, and so come next to each other, ordered by from.
    double pen;
    bool upright;
    int at;
    int from;
    int to;
    friend auto operator<=>(const Rule&, const Rule&) = default;
};

/// The edges of all boxes, with those that continue each other joined, so that none is drawn twice.
std::vector<Rule> rulesOf(const Page& page) {
    std::vector<Rule> edges;
    for (const Box& box : page) {
        const QRectF rect = inUnits(box.rect);
        // The four sides are rounded, not the width and height, so two boxes that share a side in
        // millimetres get the same whole number for it.
        const int left = qRound(rect.left()), top = qRound(rect.top());
        const int right = qRound(rect.right()), bottom = qRound(rect.bottom());
        if (box.edges & LeftEdge)
            edges.push_back({box.pen, true, left, top, bottom});
        if (box.edges & RightEdge)
            edges.push_back({box.pen, true, right, top, bottom});
        if (box.edges & TopEdge)
            edges.push_back({box.pen, false, top, left, right});
        if (box.edges & BottomEdge)
            edges.push_back({box.pen, false, bottom, left, right});
    }
    std::sort(edges.begin(), edges.end());
    std::vector<Rule> rules;
    for (const Rule& edge : edges) {
        Rule* last = rules.empty() ? nullptr : &rules.back();
        // A gap of one unit still counts as touching: 0-100 and 101-200 become 0-200, while
        // 102-200 would start a new rule. Edges with different pens stay apart even where they
        // coincide, and the thicker one is drawn later.
        if (last && last->pen == edge.pen && last->upright == edge.upright && last->at == edge.at &&
            edge.from <= last->to + 1)
            last->to = std::max(last->to, edge.to);
        else
            rules.push_back(edge);
    }
    return rules;
}

void paintRules(QPainter& painter, const Page& page) {
    painter.setRenderHint(QPainter::Antialiasing, false); // thin lines stay sharp on a screen
    double pen = 0;
    for (const Rule& rule : rulesOf(page)) {
        // The rules come sorted by pen, so the pen is set once for each width.
        if (std::exchange(pen, rule.pen) != rule.pen)
            painter.setPen(QPen(Qt::black, pen * unitsPerMm));
        painter.drawLine(rule.upright ? QLineF(rule.at, rule.from, rule.at, rule.to)
                                      : QLineF(rule.from, rule.at, rule.to, rule.at));
    }
}

// Takes off the '\n' that ends a paragraph and trailing spaces, so that they are neither drawn nor
// counted when a line is aligned.
QStringView withoutEnd(QStringView line) {
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

} // namespace

void PagePainter::paint(QPainter& painter, const Page& page, double dotsPerMm) {
    painter.save();
    // Multiplies with the scale the painter already has, such as the vertical correction from
    // paintPages. At 200 dots per inch the factor is 7.874 / 28.346, about 0.278. The restore at
    // the end undoes it, or the next page would be scaled twice.
    painter.scale(dotsPerMm / unitsPerMm, dotsPerMm / unitsPerMm);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (const Box& box : page) {
        if (box.shaded)
            painter.fillRect(inUnits(box.rect), QColor(shadeColor));
        if (!box.picture.isNull())
            painter.drawImage(inUnits(box.pictureRect()), box.picture);
    }
    paintTexts(painter, page);
    paintRules(painter, page);
    painter.restore();
}

void PagePainter::paintTexts(QPainter& painter, const Page& page) {
    painter.setPen(Qt::black);
    // The print fonts have no bold. Qt makes one in a PDF file, but at these sizes not on pixels.
    const bool onPixels = painter.paintEngine()->type() == QPaintEngine::Raster;
    constexpr double boldOffset = 0.03;
    // Empty at first, so the first text sets its font even if that equals a default Font.
    std::optional<Font> current;
    bool standingIn = false;
    for (const Box& box : page) {
        if (box.lines.isEmpty())
            continue;
        if (std::exchange(standingIn, box.standIn > 0) != (box.standIn > 0))
            painter.setPen(box.standIn > 0 ? QColor(standInColor) : QColor(Qt::black));
        if (std::exchange(current, box.font) != box.font) {
            // Sizes go to whole tenths of a point: 10.5 points become 105.
            if (!m_fonts.contains(box.font))
                m_fonts[box.font] = printFont(box.font.face, box.font.bold, qRound(box.font.size * unitsPerPoint));
            painter.setFont(m_fonts[box.font]);
        }
        // The middle of a Chinese character lies this far above the baseline.
        const double baseline = box.font.lineHeight() / 2 + 0.37 * box.font.size / pointsPerMm;
        for (qsizetype line = 0; line < box.lines.size(); ++line) {
            // drawText wants the baseline, not the top. For 10 points it lies 2.26 + 1.31, about
            // 3.56 mm, below the line's top, which puts the middle of the characters at the middle
            // of the line.
            const QPointF start = (lineCorner(box, line) + QPointF(0, baseline)) * unitsPerMm;
            const QString text = box.lines[line].left(withoutEnd(box.lines[line]).size());
            painter.drawText(start, text);
            // Bold on pixels is the same text drawn again slightly to the right: 3 units, or 0.3
            // points, at a size of 10.
            if (box.font.bold && onPixels)
                painter.drawText(start + QPointF(box.font.size * unitsPerPoint * boldOffset, 0), text);
        }
    }
}

// The top left corner of a line in millimetres, shared by paintTexts and textRect so that measured
// places match the drawn ones.
QPointF PagePainter::lineCorner(const Box& box, qsizetype line) {
    double left = box.rect.left() + sidePadding;
    if (box.align != Align::Left) {
        // A box 50 mm wide with 20 mm of text has 50 - 2.4 - 20 = 27.6 mm to spare: a
        // right-aligned line moves by all of it, a centred one by 13.8. A text that is too wide
        // makes this negative and sticks out to the left, or on both sides when centred.
        const double spare =
            box.rect.width() - 2 * sidePadding - m_typesetter.width(withoutEnd(box.lines[line]), box.font);
        left += box.align == Align::Right ? spare : spare / 2;
    }
    const double top = box.middle ? box.rect.center().y() - box.textHeight() / 2 : box.rect.top() + topPadding;
    return {left, top + static_cast<double>(line) * box.font.lineHeight()};
}

QRectF PagePainter::textRect(const Box& box, qsizetype line, qsizetype start, qsizetype length) {
    const QStringView text = box.lines[line];
    // The text before start is measured to find where the part begins.
    return {lineCorner(box, line) + QPointF(m_typesetter.width(text.left(start), box.font), 0),
            QSizeF(m_typesetter.width(text.mid(start, length), box.font), box.font.lineHeight())};
}

QPageLayout pageLayoutOf(QSizeF paper) {
    // Only a standard sheet is fed upright and printed across; labels and forms come as wide as they are.
    const QPageSize upright(paper.transposed(), QPageSize::Millimeter);
    // 297 x 210 turns into A4 and is set as landscape; a wide size that matches no standard sheet
    // stays portrait with its own width.
    const bool turned = paper.width() > paper.height() && upright.id() != QPageSize::Custom;
    QPageLayout layout(turned ? upright : QPageSize(paper, QPageSize::Millimeter),
                       turned ? QPageLayout::Landscape : QPageLayout::Portrait, {});
    // Boxes are placed from the corner of the sheet, so the origin must not be moved by margins.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool paintPages(QPagedPaintDevice& device, std::span<const Page> pages, double scale, const Progress& progress) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PagePainter pagePainter;
    const double dotsPerMm = scale * device.logicalDpiX() / 25.4;
    // The scale is taken from the horizontal resolution; this evens out a device with another
    // vertical one, by a factor of 2 at 600 x 1200.
    painter.scale(1, static_cast<double>(device.logicalDpiY()) / device.logicalDpiX());
    for (int done = 0; const Page& page : pages) {
        // begin has already opened the first page, so newPage is for the later ones.
        if (done > 0 && !device.newPage())
            return false;
        pagePainter.paint(painter, page, dotsPerMm);
        ++done;
        // May throw to give up the job; the painter then ends as it is destroyed.
        if (progress)
            progress(done, static_cast<int>(pages.size()));
    }
    return painter.end();
}

QImage pageImage(const Page& page, QSizeF paper, int dotsPerInch) {
    const double dotsPerMm = dotsPerInch / 25.4;
    QImage image((paper * dotsPerMm).toSize(), QImage::Format_RGB32);
    // Records the physical size with the pixels: 200 dots per inch are 7874 per metre.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter().paint(painter, page, dotsPerMm);
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace report
