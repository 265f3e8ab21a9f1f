// A column of a grid or a list: what its cells show and, in a grid, how they are typed in.
//
//     {"數量", qitem.tradeqty}
//     Cell("單位", qitem.unitname).picks("seekunit", engunit.unitname)
//     Cell("總價", Format::number(d.amount), [d](const db::Row& line) { return lineAmount(line, d); })
#pragma once

#include "framework/controls/format.h"
#include "framework/form/control.h"

namespace ui {

/// Rules and actions take no argument: the line that they concern is the buffer's current row.
class Cell {
public:
    enum class Kind { Text, Tick, Button };
    using Compute = std::function<Value(const db::Row&)>;

    Cell(QString header, const db::Column& field);
    /// Computed, and so never typed in.
    Cell(QString header, const Format& format, Compute compute);
    /// A button in every row; the blank or F2 presses it.
    static Cell button(QString header, const QString& caption, Action action);

    /// The mask of a number.
    Cell& decimals(int places);
    /// Its width on screen in Big5 places. Columns of long text share the room that is left.
    Cell& places(int count);
    Cell& tip(QString text);
    Cell& upperCase();
    Cell& readOnly();
    /// Typed in only in rows for which this holds.
    Cell& editableIf(std::function<bool(const db::Row&)> condition);
    /// Left out, as by a setting, unless `visible`.
    Cell& shownIf(bool visible);
    /// A tick box that holds 1 or 0.
    Cell& tick();

    /// A key cell; see Box::picks.
    Cell& picks(const QString& window, const db::Column& key);
    Cell& picks(const QString& window);
    Cell& picks(KeyRule rule);
    Cell& acceptsUnknown();
    /// A drop-down list of `code` in the rows, with `names` beside each. A code that is typed must exist.
    Cell& listing(db::Query rows, const db::Text& code, db::Columns names);
    /// `appendkey`: Enter goes on to the next line from here. Tab still reaches the cells behind it.
    Cell& endsLine();

    /// The rules of a cell fire in add and edit mode only, on the line that is current, in this order:
    ///
    /// - `onEnter` when the cell is entered: by a key, a click, a new line or the grid's own `goTo`.
    /// - `onChange` as soon as a new value is in the line: on leaving, for text typed into the cell (after its format
    ///   and its key have taken it), and at once for a tick, a choice from its list or an answer of its picker. A value
    ///   that a rule or a tool sets fires nothing, nor does one that equals what was there.
    /// - then, each time the cell is left (for another cell or line, out of the grid, or by Save, which commits it),
    ///   whether or not anything changed: the `check`s, `warns` and `onLeave`s, in the order declared. The first
    ///   `check` that answers false keeps the focus in the cell, with its text selected, and the rest do not run;
    ///   it shows its own message. Text that does not parse, or a key that is not found, refuses before any of them.
    Cell& onEnter(Action rule);
    Cell& check(Check rule);
    /// A message (its kind letter first, as for `msgbox`) that is shown when the cell is left, or nothing for the
    /// empty text. The cell is left all the same: a warning, not a refusal.
    Cell& warns(std::function<QString()> warning);
    Cell& onLeave(Action rule);
    Cell& onChange(Action handler);
    /// These work in every mode. F2 runs the first that the cell has; the menu key runs the second.
    Cell& onDoubleClick(Action action);
    Cell& onRightClick(Action action);
    /// A right click on the column's header, or Ctrl and the menu key in its cells, in every mode. The current line
    /// stays as it was.
    Cell& onHeaderRightClick(Action action);

    const QString& header() const { return m_header; }
    const db::Column* field() const { return m_field; }
    const Format& format() const { return m_format; }
    Value valueIn(const db::Row& row) const;

private:
    friend class Grid;
    friend class ListModel;
    friend class RowsModel;
    friend class TableView;

    QString m_header;
    const db::Column* m_field = nullptr;
    Format m_format;
    Compute m_compute;
    Kind m_kind = Kind::Text;
    int m_places = 0;
    QString m_tip;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_endsLine = false;
    std::function<bool(const db::Row&)> m_editableIf;
    KeyRule m_key;
    std::optional<db::Query> m_listed;
    db::Columns m_listedNames;
    Rules m_rules;
    Action m_onChange;
    Action m_onDoubleClick;
    Action m_onRightClick;
    Action m_onHeaderRightClick;
};

using Cells = std::vector<Cell>;

} // namespace ui
