/*
 * Assembles the grid in which a document's lines are edited. The columns come from the shared
 * cells, with the document's own behind them, and the tools below the grid hand their work to
 * `Document`, which changes the lines. What differs between documents arrives in the `LineGrid`
 * declaration: its actions are attached to cells, and its flag decides how units are checked.
 */
#include "worklines/screens/grid.h"

#include "data/eg/codes.h"
#include "framework/form/formset.h"
#include "worklines/screens/cells.h"
#include "worklines/screens/prompts.h"

namespace worklines {
namespace {

using ui::Cell;

ui::Button& findButton(ui::Grid& grid, Document& document) {
    const auto find = [&grid, &document] {
        // The question is asked before `runTool` starts, so the tool itself only has to search
        // with a finished text.
        const QString text = askDetailToFind(grid.form());
        grid.runTool([&] { document.findDetail(text); });
    };
    return grid.form().button("&F", find).picture("zqlocate.bmp").tip("查詢細項").whileEditing().noTabStop();
}

} // namespace

ui::Cells lineCells(ui::FormSet& form, Document& document, const LineGrid& declaration) {
    const LineFields& line = document.fields.line;
    Cell unit = unitCell(line.unitname);
    // Names the file's column as well, which ties the unit to those on file; otherwise the cell
    // keeps the rule of `unitCell`, under which any text will do.
    if (declaration.refusesUnknownUnits)
        unit.picks("seekunit", eg::engunit.unitname);

    // The order here is the order on screen. Amount is computed, and 細項 is read-only: it changes
    // through the window that a double click opens.
    ui::Cells cells{
        Cell("項次", line.sortno).places(4).onEnter([&document] { document.enterLine(); }),
        typeCell(line.etname),
        majorItemCell(line.ekname),
        detailCell(form, document.lines, line.edname, line.etname).onRightClick(declaration.openDetail),
        quantityCell("數量", line.tradeqty),
        unit,
        priceCell("單價", line.saleprice),
        amountCell("總價", line.tradeqty, line.saleprice),
        Cell("細項", line.iqty).places(4).readOnly().tip("點兩下可輸入細項").onDoubleClick(declaration.openSubLines),
        Cell("備註", line.ddesc).places(9).endsLine(),
        Cell::button("附件", "附件", declaration.openAttachments).places(5),
    };
    cells.insert(cells.end(), declaration.lastCells.begin(), declaration.lastCells.end());
    return cells;
}

ui::Grid& lineGrid(ui::FormSet& form, Document& document, const LineGrid& declaration) {
    // The handlers below keep references to `document`, which must therefore outlive the grid.
    ui::Grid& grid = ui::xbrowse(form, document.lines, lineCells(form, document, declaration));
    // Insert, delete and copy go through the document rather than straight to the buffer, so that
    // its own rules for lines apply.
    return grid.onInsert([&document] { document.insertLine(); })
        .onDelete([&document] { document.deleteLine(); })
        .onCopy([&document] { document.copyLine(); })
        .with(sortButton(grid, [&document] { document.sortLines(); }))
        .with(findButton(grid, document))
        .with(ui::remark(form, "　F2：選擇、開啟細項　F3：存檔　F6：到明細"));
}

// Takes any action and depends on no `Document`, so a grid of other rows can have the same button.
// The action is moved into the handler, which also keeps a reference to the grid.
ui::Button& sortButton(ui::Grid& grid, ui::Action sort) {
    return grid.form()
        .button("排序&Q", [&grid, sort = std::move(sort)] { grid.runTool(sort); })
        .picture("view-sort-ascending")
        .whileEditing()
        .noTabStop();
}

} // namespace worklines
