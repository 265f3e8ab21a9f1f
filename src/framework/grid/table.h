// The model and view that show rows under a set of cells, for the grid editor and the read-only lists alike.
#pragma once

#include "framework/grid/cell.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace ui {

class RowsModel : public QAbstractTableModel {
public:
    /// What a cell shows, read in one go for painting: `data` gives the same a role at a time.
    struct Shown {
        Cell::Kind kind = Cell::Kind::Text;
        QString text; ///< of a text or a button
        bool ticked = false;
        bool alignedRight = false;
        QColor tint; ///< the cell's own background, when it has one
    };

    /// Cells that are not shown are left out.
    RowsModel(Cells cells, QObject* parent);

    const Cells& cells() const { return m_cells; }
    virtual const db::Rows& rows() const = 0;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// `row` and `column` are within the model.
    Shown shown(int row, int column) const;

protected:
    /// The background of a cell where it has one of its own.
    virtual QColor tint(int /*row*/, int /*column*/) const { return {}; }

private:
    Cells m_cells;
};

/// Sizes its columns by their cells, gives the room that is left to the long texts, and paints the current row.
class TableView : public QTableView {
public:
    TableView(RowsModel& model, const QColor& currentRowColour, QWidget* parent);

    /// Wide enough for its columns and `rows` high, as far as a small screen allows.
    QSize sizeHint() const override;
    void setRowsWanted(int rows) { m_rowsWanted = rows; }

    /// A cell's own room: its last column and row of pixels are the lines between the cells.
    static QRect insideLines(const QRect& cell);
    QRect visualRect(const QModelIndex& index) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    int leastWidth(const Cell& cell) const;
    /// Every pixel that the cells leave; the alternate rows in their colour where `alternate` is given, where else the
    /// style fills them behind each cell.
    void paintBackground(QPainter& painter, const QRegion& region, QStyleOptionViewItem* alternate);
    void paintCells(QPainter& painter, const QRegion& region, QStyleOptionViewItem& cell);
    void paintLines(QPainter& painter, const QRegion& region, const QColor& colour);
    void fitColumns();

    RowsModel& m_model;
    int m_rowsWanted = 12;
};

} // namespace ui
