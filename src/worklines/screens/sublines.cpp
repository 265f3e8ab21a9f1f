/*
 * Shows the materials of one work line in a modal window, for editing or only for a look. The
 * window works on rows of its own: its cell events number a row, fill it from the goods and work
 * out its quantity there, and the document is untouched meanwhile. `editSubLines` hands the rows
 * back only after `exec` tells that the user confirmed, so quitting drops the changes. One
 * function builds the column list, and it also serves to name the fields before a window exists.
 */
#include "worklines/screens/sublines.h"

#include "platform/db/line_number.h"
#include "worklines/amounts.h"
#include "worklines/materials.h"
#include "worklines/screens/cells.h"
#include "worklines/screens/formula.h"
#include "worklines/screens/grid.h"

namespace worklines {
namespace {

using ui::Cell;

// `Edit` takes over the opener's mode, so opened from a browsing screen the window browses too.
// `Look` browses whatever the opener does.
enum class Use { Edit, Look };

/// The materials' columns, as every member shows them, without the window's rules.
ui::Cells columns(const SubLinesWindow& member, const SubLineFields& sub) {
    ui::Cells cells{
        Cell("項次", sub.line_no).places(4), Cell("材料編號", sub.goodno).picks("seekgood").places(12),
        Cell("材料名稱", sub.goodname),      Cell("規格", sub.spec).places(12),
        quantityCell("數量", sub.tradeqty),  Cell("單位", sub.unit),
        priceCell("單價", sub.saleprice),    amountCell("總價", sub.tradeqty, sub.saleprice),
        Cell("備註", sub.ddesc).places(10),
    };
    cells.insert(cells.end(), member.lastCells.begin(), member.lastCells.end());
    return cells;
}

class Window : public ui::FormSet {
public:
    Window(FormSet& opener, const SubLinesWindow& member, Use use, const Fields& fields, const db::Row& line,
           db::Rows subLines)
        : FormSet(opener.child(member.name), "細項資料建立", use == Use::Edit ? opener.mode() : ui::Mode::Browse),
          m_sub(fields.subLine), m_rows(fields.subLine.table, std::move(subLines), &fields.subLine.line_no) {
        ui::Grid& grid = ui::xbrowse(*this, m_rows, cells(member, use)).rowsWanted(13);
        if (member.sorts)
            grid.with(sortButton(grid, [this] { sort(); }));
        if (use == Use::Edit)
            grid.atEnd(sureButton([this] { answer({}); }).whileEditing());
        else
            grid.withoutTools();
        if (isEditing())
            grid.with(ui::remark(*this, "　F2：選擇材料、計算數量　F3：確定"));
        form({heading(member, fields.line, line), ui::grown(grid.atEnd(quitButton()))});
    }

    const db::Rows& rows() const { return m_rows.rows(); }
    /// The stored rows whose number the clerk typed, and so placed.
    std::set<db::RowId> placed() const {
        // A row with id 0 cannot be told by its id, so it is left out even when its number was
        // typed.
        std::set<db::RowId> placed;
        for (int row = 0; row < m_rows.size(); ++row)
            if (m_rows.isPlaced(row) && m_rows.at(row).id() != 0)
                placed.insert(m_rows.at(row).id());
        return placed;
    }

private:
    ui::Item heading(const SubLinesWindow& member, const LineFields& of, const db::Row& line) {
        const rt::Decimals decimals = rt::decimals();
        const auto show = [&](const QString& caption, const db::Column& field) -> ui::Box& {
            return shown(caption, field).initially(line.value(field));
        };
        // Worked out once and captured by value, because the form calls the function after this
        // method has returned.
        const Decimal amount = LineAmount(of.tradeqty, of.saleprice)(line);
        return ui::fields({
            {show("工程種類", of.etname), show("大項", of.ekname), show("細　　目", of.edname).span(2)},
            {ui::row({show(member.quantityCaption, of.tradeqty).decimals(decimals.quantity).places(12),
                      show(member.unitCaption, of.unitname), ui::stretch()}),
             show("單價", of.saleprice).decimals(decimals.price),
             shown(member.amountCaption, ui::Format::number(decimals.amount), [amount] { return amount; }),
             show("識別序", of.pkno)},
        });
    }

    ui::Cells cells(const SubLinesWindow& member, Use use) {
        ui::Cells cells = columns(member, m_sub);
        // Finds the cell by the address of its column, and the first match wins. The column must
        // be among those that `columns` lists, as the result is dereferenced at once, and the
        // reference holds only while `cells` does not grow.
        const auto cellOf = [&cells](const db::Column& field) -> Cell& {
            return *std::ranges::find_if(cells, [&](const Cell& cell) { return cell.field() == &field; });
        };
        cellOf(m_sub.line_no).onEnter([this] { numberRow(); });
        cellOf(m_sub.goodno).onLeave([this] { fillRow(); });
        if (use == Use::Edit)
            cellOf(m_sub.tradeqty).onRightClick([this] { openFormula(); });
        return cells;
    }

    void numberRow() {
        // A number other than zero stays, so entering the cell again does not renumber the row.
        if (m_rows[m_sub.line_no].isZero())
            m_rows.set(m_sub.line_no, db::numberPastTheLast(m_rows, m_sub.line_no, m_rows.currentIndex()));
    }

    void fillRow() {
        m_rows.edit(m_rows.currentIndex(), [this](db::Row& row) { fillFromGoods(database(), row, m_sub); });
    }

    void openFormula() {
        m_rows.edit(m_rows.currentIndex(), [this](db::Row& row) { row = workOutQuantity(*this, row, m_sub); });
    }

    void sort() {
        // The rows are sorted before they are numbered, so the typed numbers decide the order and
        // then give way to 1, 2, 3: rows numbered 9, 2 and 5 end as 2, 5, 9 and become 1, 2 and 3.
        m_rows.sort({m_sub.line_no});
        m_rows.editAll([this, number = 0](db::Row& row) mutable { row.set(m_sub.line_no, ++number); });
        m_rows.setCurrentIndex(0);
    }

    // A reference, and `m_rows` points at its `line_no` as well, so the `Fields` given to the
    // constructor must outlive the window.
    const SubLineFields& m_sub;
    db::Buffer m_rows;
};

} // namespace

void nameSubLineFields(const SubLinesWindow& member, const Fields& fields) {
    columns(member, fields.subLine); // each cell names its field
}

bool editSubLines(ui::FormSet& opener, const SubLinesWindow& member, Document& document) {
    // Comes before the window is built, since the constructor is given the current line and its
    // sub-lines as they are then. It is not undone when the user quits.
    if (opener.isEditing())
        document.identifyLine();
    Window window(opener, member, Use::Edit, document.fields, document.lines.current(), document.subLinesOfLine());
    if (!window.exec())
        return false;
    document.replaceSubLinesOfLine(window.rows(), window.placed());
    return true;
}

void showSubLines(ui::FormSet& opener, const SubLinesWindow& member, const Fields& fields, const db::Row& line,
                  db::Rows subLines) {
    Window(opener, member, Use::Look, fields, line, std::move(subLines)).exec();
}

} // namespace worklines
