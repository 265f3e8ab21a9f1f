// Draws pages on whatever Qt can paint: the screen, a printer, a PDF file, a picture.
#pragma once

#include "platform/report/typesetter.h"

class QPageLayout;
class QPagedPaintDevice;
class QPainter;

namespace report {

class PagePainter {
public:
    /// The page's corner lies at the painter's origin, and a millimetre is `dotsPerMm` of its units.
    void paint(QPainter& painter, const Page& page, double dotsPerMm);
    /// Where a part of one of the box's lines stands.
    QRectF textRect(const Box& box, qsizetype line, qsizetype start, qsizetype length);

private:
    void paintTexts(QPainter& painter, const Page& page);
    QPointF lineCorner(const Box& box, qsizetype line);

    Typesetter m_typesetter;
    std::map<Font, QFont> m_fonts;
};

/// The whole of that paper, without margins.
QPageLayout pageLayoutOf(QSizeF paper);
/// One sheet for each page, on a device whose paper is set. Tells whether the device took them.
bool paintPages(QPagedPaintDevice& device, std::span<const Page> pages, double scale, const Progress& progress = {});
QImage pageImage(const Page& page, QSizeF paper, int dotsPerInch);

} // namespace report
