// The pages that a layout pass gives, from which every output is made. All lengths are millimetres.
#pragma once

#include "platform/core/decimal.h"
#include "platform/report/data.h"

#include <QImage>
#include <QRectF>
#include <QStringList>

#include <span>

namespace report {

enum class Face : quint8 { Ming, Kai };
enum class Align : quint8 { Left, Center, Right };

struct Font {
    Face face = Face::Ming;
    double size = 10; ///< in points
    bool bold = false;

    double lineHeight() const;
    friend auto operator<=>(const Font&, const Font&) = default;
};

enum Edge : quint8 { NoEdge = 0, LeftEdge = 1, TopEdge = 2, RightEdge = 4, BottomEdge = 8, AllEdges = 15 };

constexpr double pointsPerMm = 72 / 25.4;
constexpr double thinPen = 0.15;
constexpr quint32 shadeColor = 0xECECEC;
/// Of the names that stand in place of values on the designer's pages.
constexpr quint32 standInColor = 0x1F5FB0;
/// Between a box's edges and its text.
constexpr double sidePadding = 1.2;
constexpr double topPadding = 0.9;

/// The one thing that stands on a page: a rectangle with text or a picture, edges and shade. A line is one of its
/// edges.
struct Box {
    QRectF rect;
    QStringList lines; ///< already wrapped; a line that the text itself ends keeps its '\n'
    Font font;
    Align align = Align::Left;
    bool middle = false; ///< centred between top and bottom
    quint8 edges = NoEdge;
    /// In a sample, 1 + the index of the name that is written in place of the value; such a text is never printed.
    quint32 standIn = 0;
    double pen = thinPen;
    bool shaded = false;
    bool repeated = false;         ///< there only because a page begins or ends here; a workbook leaves it out
    std::optional<Decimal> number; ///< what the text shows, when it shows nothing else
    QImage picture;

    QString text() const { return lines.join(QString()); }
    double textHeight() const { return static_cast<double>(lines.size()) * font.lineHeight(); }
    /// Where the picture lies: as large as fits, in the middle.
    QRectF pictureRect() const;
};

using Page = std::vector<Box>;

struct Document {
    QString title;
    QSizeF paper{210, 297};
    std::vector<double> columnEdges; ///< of the layout's table, from left to right; empty when it has none
    std::vector<Page> pages;
    int copies = 0;      ///< 0 leaves it to the printer
    int paperSource = 0; ///< the printer's tray; 0 leaves it to the printer

    int pageCount() const { return static_cast<int>(pages.size()); }
    /// The pages of the range that exist. Throws Error when none does.
    std::span<const Page> select(PageRange range) const;
};

/// Told now and then how far a long job has come. It may throw to give the job up.
using Progress = std::function<void(int done, int total)>;

} // namespace report
