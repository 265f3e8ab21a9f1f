// The floor of a print: the texts of finished pages drawn at their places into a PDF file, and nothing else.
#pragma once

#include "platform/report/pages.h"
#include "platform/report/typesetter.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace bench {

/// In one face, with a line under each row of the table and one beside each column.
inline void drawBare(const report::Document& document) {
    constexpr int dotsPerInch = 720; // as the engine draws
    constexpr double dotsPerMm = dotsPerInch / 25.4;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(dotsPerInch);
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, 4));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(report::printFont(report::Face::Ming, false, 100));
    const std::vector<double>& edges = document.columnEdges;
    for (const report::Page& page : document.pages) {
        for (const report::Box& box : page) {
            const QPointF corner = box.rect.bottomLeft() * dotsPerMm;
            for (const QString& line : box.lines)
                painter.drawText(corner, line);
            if (box.edges && !edges.empty() && box.rect.left() == edges.front())
                painter.drawLine(corner, {edges.back() * dotsPerMm, corner.y()});
        }
        for (const double edge : edges)
            painter.drawLine(QLineF(edge * dotsPerMm, 0, edge * dotsPerMm, writer.height()));
        if (&page != &document.pages.back())
            writer.newPage();
    }
}

} // namespace bench
