// `showgrid`: the read-only list of pickers, result lists and browse windows.
#pragma once

#include "framework/grid/cell.h"

#include <variant>

namespace ui {

class ListModel;
class TableView;

/// What a list shows: rows in memory, or those of a query, which it fetches page by page as it scrolls.
using Listing = std::variant<db::Rows, db::Query>;

/// The arrow and page keys move through it; Home and End go to the first and the last row of the whole listing, at a
/// cost that does not grow with it. Space and F2 on a cell do what a click on it does. It works in every edit mode.
class ShowGrid : public Declared<ShowGrid> {
public:
    /// Given the column, from 0. The row is the current one.
    using CellAction = std::function<void(int column)>;

    /// Made by `showgrid`.
    ShowGrid(FormSet& form, Cells cells, const QColor& currentRowColour);

    /// Without it, Enter goes on to the next control.
    ShowGrid& onEnterKey(CellAction action);
    /// Space and F2 on the current cell run it too, as a tick that a click acts on is worked by the keyboard.
    ShowGrid& onClick(CellAction action);
    ShowGrid& onDoubleClick(CellAction action);
    /// Another row, or none, has become the current one.
    ShowGrid& onMove(Action handler);
    ShowGrid& rowsWanted(int rows);
    /// Gives each row a background of its own, as the boards colour theirs by urgency.
    ShowGrid& rowColour(std::function<QColor(const db::Row&)> colour);

    /// Shows these rows in place of the ones so far, with the first as the current one.
    void list(Listing listing);
    /// Null while the list is empty or stands past its last row.
    const db::Row* current() const;
    void goToFirst();
    void goToLast();
    void goPastLast();
    /// To the first row that meets the condition. Without one it answers false and stays.
    bool seek(const db::Condition& condition);
    void goToColumn(int column);
    /// Tints the column by which the rows are ordered; -1 for none.
    void highlight(int column);

    /// Those that are shown.
    const Cells& cells() const;
    TableView& view() const { return *m_view; }

    bool acceptsInput() const override { return true; }
    QWidget* editor() const override;

protected:
    bool handleKey(QKeyEvent& event) override;

private:
    void goToRow(int row);
    void fetchAhead();

    ListModel* m_model;
    TableView* m_view;
    CellAction m_onEnterKey;
    CellAction m_onClick;
    int m_column = 0;
};

ShowGrid& showgrid(FormSet& form, Cells cells);

/// A column that shows `wanted` of the first row whose `key` equals the listed row's `code`; blank without one:
///
///     lookedUp("工程名稱", cont1.engename, cont1.engeno, debt.engeno)
///
/// It asks once for each code, and so belongs to one opening of one window.
Cell lookedUp(const QString& header, const db::Column& wanted, const db::Column& key, const db::Column& code);

} // namespace ui
