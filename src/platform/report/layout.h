// A layout as it is read from its file. docs/layouts.md describes the file; all lengths are millimetres.
#pragma once

#include "platform/report/expression.h"
#include "platform/report/pages.h"

#include <QMarginsF>

class QJsonObject;

namespace report {

/// A failure that already names its file and place.
struct LayoutError : Error {
    /// `place` is a path into the file, such as "columns[2].field".
    LayoutError(const QString& file, const QString& place, const QString& what);
};

/// What is left open is taken from the block around, and at last from the house style.
struct Style {
    std::optional<Face> face;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<Align> align;

    Style over(const Style& outer) const;
};

/// A column, a cell of a row, a captioned field, a picture or a free item.
struct Item {
    enum class Kind { Text, Picture, Line, Frame };

    QString place;
    Kind kind = Kind::Text;
    Template caption;
    Template content; ///< for a picture, its path
    std::optional<Mask> mask;
    std::optional<Expression> when;
    Style style;
    bool blankZero = false;
    double width = 0; ///< 0 takes what is left
    int span = 1;

    // Of a column:
    bool summed = false;
    std::optional<Expression> total; ///< printed in place of the sum
    std::optional<Expression> once;  ///< the cell is blank while this is what it was on the row before

    // Of a free item:
    QPointF position;
    double height = 0;
    double pen = thinPen;
    bool grows = false;
    bool framed = false;
    bool shaded = false;
};

/// The blocks of a band follow each other down the page.
struct Block {
    enum class Kind {
        Text,       ///< a paragraph
        Row,        ///< a row of the table: the columns themselves when it has no items
        Sums,       ///< the totals of the columns, under `label`
        Fields,     ///< captioned values
        Totals,     ///< captioned amounts at the right, with `label` beside them
        Signatures, ///< captions with a line to sign on
        Pictures,
        Items, ///< at places of their own
        Space,
    };

    QString place;
    Kind kind = Kind::Text;
    std::vector<Item> items;
    Template label;
    std::optional<Expression> when;
    Style style;
    std::vector<double> across; ///< the shares of the width that fields or pictures have
    double height = 0;
    bool ruled = false;
    bool shaded = false;
    bool newPage = false;
};

using Band = std::vector<Block>;

struct Group {
    QString place;
    Expression by;
    Band head;
    Band foot;
    bool newPage = false;
};

struct Labels {
    int across = 1;
    QSizeF size;
    QSizeF gap{0, 0};
};

struct Layout {
    /// Throws LayoutError. `file` is the name under which failures are told.
    static Layout read(const QByteArray& json, const QString& file);

    QString file;
    Template title;
    QSizeF paper; ///< as it is read, so wider than high for landscape
    QMarginsF margins;
    int copies = 0;
    int paperSource = 0;
    Style style;
    quint8 cellEdges = AllEdges;
    std::optional<Labels> labels;

    std::vector<Item> columns;
    Band pageHead;
    Band head;       ///< on the first page only
    Band columnHead; ///< under the columns' captions
    std::vector<Group> groups;
    Band detail;
    Band summary;
    Band pageFoot;

    double bodyWidth() const { return paper.width() - margins.left() - margins.right(); }
    /// Every band, also those of the groups.
    std::vector<const Band*> bands() const;
};

/// A layout's file as an object that can be edited. Throws LayoutError, with the line, when it is not JSON, and when
/// it has more blocks, items, cells and other listed parts than a layout may (the README gives the bound).
QJsonObject layoutObject(const QByteArray& json, const QString& file);
/// The way back: keys in their customary order, and each column or item on a line of its own.
QByteArray layoutText(const QJsonObject& layout);

} // namespace report
