/*
 * Draws a tab-separated data sheet as an SVG picture. `Sheet` reads the text once and keeps the
 * range of its values, from which the axes and the series take the same scale. The axes must be
 * drawn first, since each series leaves its own pen in the painter.
 */
#include "platform/os/chart.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace os {
namespace {

constexpr QRect picture(0, 0, 720, 420);
constexpr QRectF plot(100, 24, 596, 330);
constexpr int labelHeight = 24;

// The last cell of the first line is the caption; each further line is a category and its values,
// one for each series.
struct Sheet {
    explicit Sheet(const QString& text) {
        QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
        caption = lines.isEmpty() ? QString() : lines.takeFirst().section('\t', -1);
        for (const QString& line : lines) {
            const QStringList cells = line.split('\t');
            series.resize(std::max<size_t>(series.size(), cells.size() - 1));
            // Runs over all series, so that a row shorter than an earlier one gets 0 for its
            // missing cells. Text that is no number counts as 0 too.
            for (size_t index = 0; index < series.size(); ++index) {
                const double value = series[index].emplace_back(cells.value(index + 1).toDouble());
                lowest = std::min(lowest, value);
                highest = std::max(highest, value);
            }
            categories << cells.front();
        }
    }

    double slotWidth() const { return plot.width() / std::max<qsizetype>(categories.size(), 1); }
    double left(size_t category) const { return plot.left() + category * slotWidth(); }
    // Turned over, because y grows downwards in the picture. In a range from 0 to 10, 5 lies at
    // 354 - 0.5 * 330 = 189.
    double y(double value) const { return plot.bottom() - (value - lowest) / (highest - lowest) * plot.height(); }

    QString caption;
    QStringList categories;
    std::vector<std::vector<double>> series;
    // The range starts as 0 to 1 and only widens, so the zero line is in the picture and `y` never
    // divides by zero.
    double lowest = 0;
    double highest = 1;
};

void drawAxes(QPainter& painter, const Sheet& sheet) {
    // The set drops doubles: without negative values, 0 is drawn once.
    for (const double value : std::set{sheet.lowest, 0.0, sheet.highest}) {
        painter.drawLine(QLineF(plot.left(), sheet.y(value), plot.right(), sheet.y(value)));
        painter.drawText(QRectF(0, sheet.y(value) - labelHeight / 2.0, plot.left() - 8, labelHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(value, 'f', 0));
    }
    for (qsizetype index = 0; index < sheet.categories.size(); ++index)
        painter.drawText(QRectF(sheet.left(index), plot.bottom(), sheet.slotWidth(), labelHeight), Qt::AlignCenter,
                         sheet.categories[index]);
    painter.drawText(QRectF(plot.left(), plot.bottom() + labelHeight, plot.width(), labelHeight), Qt::AlignCenter,
                     sheet.caption);
}

void drawSeries(QPainter& painter, ChartKind kind, const Sheet& sheet, size_t index) {
    // Steps of 137 degrees keep neighbouring series apart in hue: 210, 347, 124.
    const QColor color = QColor::fromHsv(static_cast<int>((210 + 137 * index) % 360), 170, 190);
    // The one width to spare is split between both sides. Three series in a slot of 120 are 30
    // wide and start at 15, 45 and 75.
    const double columnWidth = sheet.slotWidth() / (sheet.series.size() + 1);
    QPolygonF line;
    for (size_t category = 0; category < sheet.series[index].size(); ++category) {
        const double top = sheet.y(sheet.series[index][category]);
        line << QPointF(sheet.left(category) + sheet.slotWidth() / 2, top);
        const QRectF column(sheet.left(category) + (index + 0.5) * columnWidth, top, columnWidth, sheet.y(0) - top);
        // A negative value has its top below the zero line, which makes the height negative until
        // it is normalized.
        if (kind == ChartKind::Columns)
            painter.fillRect(column.normalized(), color);
    }
    painter.setPen(QPen(color, 2));
    if (kind == ChartKind::Lines)
        painter.drawPolyline(line);
}

} // namespace

QByteArray drawChart(ChartKind kind, const QString& dataSheet) {
    const Sheet sheet(dataSheet);
    QBuffer output;
    QSvgGenerator generator;
    generator.setOutputDevice(&output);
    generator.setViewBox(picture);
    QPainter painter(&generator);
    painter.fillRect(picture, Qt::white);
    drawAxes(painter, sheet);
    for (size_t index = 0; index < sheet.series.size(); ++index)
        drawSeries(painter, kind, sheet, index);
    // The generator completes the document only when painting ends, so this must come before the
    // buffer is read.
    painter.end();
    return output.data();
}

} // namespace os
