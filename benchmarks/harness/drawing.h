// The floor of drawing: the texts of finished pages drawn at their places into a PDF file, or the texts that a grid
// shows drawn at their places into a picture of it, and nothing else.
#pragma once

#include "platform/report/pages.h"
#include "platform/report/typesetter.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>

#include <algorithm>
#include <tuple>
#include <vector>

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

/// What the cells of a grid show where it stands, read through the view's own model and places.
struct ShownGrid {
    QSize size; ///< of the cells' area
    QFont font;
    std::vector<std::tuple<QRect, Qt::Alignment, QString>> texts; ///< each cell's that says something
    std::vector<int> rowEnds, columnEnds;                         ///< the last pixel of each row and column

    /// The grid of `window` that holds the most rows.
    static ShownGrid of(const QWidget& window) {
        const QTableView* view = nullptr;
        for (const QTableView* one : window.findChildren<QTableView*>())
            if (one->isVisible() && (!view || one->model()->rowCount() > view->model()->rowCount()))
                view = one;
        if (!view)
            throw Error("The window shows no grid");
        const QAbstractItemModel& model = *view->model();
        const QRect seen = view->viewport()->rect();
        ShownGrid grid{seen.size(), view->font(), {}, {}, {}};
        for (int column = 0; column < model.columnCount(); ++column)
            if (const int end = view->columnViewportPosition(column) + view->columnWidth(column) - 1;
                !view->isColumnHidden(column) && end >= 0 && end <= seen.right())
                grid.columnEnds.push_back(end);
        for (int row = std::max(view->rowAt(0), 0); row < model.rowCount(); ++row) {
            if (view->rowViewportPosition(row) > seen.bottom())
                break;
            grid.rowEnds.push_back(view->rowViewportPosition(row) + view->rowHeight(row) - 1);
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                const QRect place = view->visualRect(index);
                const QString text = index.data(Qt::DisplayRole).toString();
                if (!text.isEmpty() && place.intersects(seen))
                    grid.texts.emplace_back(place, Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()), text);
            }
        }
        return grid;
    }
};

/// Over a plain background, in the grid's face and one pen, with a line along each row's end and each column's.
inline void drawBare(const ShownGrid& grid, QImage& picture) {
    constexpr int padding = 4; // as the cells keep their texts off the lines
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), Qt::white);
    painter.setFont(grid.font);
    painter.setPen(Qt::black);
    for (const auto& [place, alignment, text] : grid.texts)
        painter.drawText(place.adjusted(padding, 0, -padding, 0), alignment, text);
    painter.setPen(Qt::lightGray);
    for (const int y : grid.rowEnds)
        painter.drawLine(0, y, picture.width() - 1, y);
    for (const int x : grid.columnEnds)
        painter.drawLine(x, 0, x, picture.height() - 1);
}

} // namespace bench
