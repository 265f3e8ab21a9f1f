// A workbook of one sheet, filled in any order and then written as .xlsx. Text is always stored as text, never as a
// formula.
#pragma once

#include "platform/core/value.h"
#include "platform/report/pages.h"

namespace report {

enum class Border : quint8 { None, Thin, Medium };

struct CellFormat {
    QString face; ///< the spreadsheet program's own when empty
    double size = 0;
    bool bold = false;
    bool italic = false;
    std::optional<Align> align;
    bool top = false; ///< else in the middle
    bool wrap = false;
    bool shaded = false;
    Border leftBorder = Border::None;
    Border topBorder = Border::None;
    Border rightBorder = Border::None;
    Border bottomBorder = Border::None;
    QString numberFormat; ///< "#,##0.00"; when empty, the customary one for the value's kind

    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

/// Rows and columns count from 1.
struct Workbook {
    struct Cell {
        Value value; ///< empty text and the empty date leave the cell empty
        CellFormat format;
        int columns = 1; ///< more merges it with those to its right
    };
    struct Picture {
        int row;
        int column;
        QImage image;
        QSizeF size; ///< in millimetres
    };

    Cell& at(int row, int column) { return cells[{row, column}]; }
    /// Throws Error.
    QByteArray toXlsx() const;

    std::map<std::pair<int, int>, Cell> cells;
    std::map<int, double> columnWidths; ///< in characters
    std::map<int, double> rowHeights;   ///< in points
    std::vector<Picture> pictures;
    bool gridLines = false;
    bool landscape = false;
};

/// The file of a picture for a workbook or a document to embed.
QByteArray pngOf(const QImage& image);

} // namespace report
