/*
 * Runs three modal windows on behalf of a calling form and hands back what the user settled on as
 * an optional. Rows are fetched or passed in, put into a grid, and changed or picked by handlers
 * that capture the function's locals by reference. That works because `exec()` holds the function
 * until the window closes. The instalment window reports through a local that its handler fills,
 * the other two through the result of `exec()`.
 */
#include "billing/screens/loaders.h"

#include "billing/loading.h"
#include "billing/screens/projectentry.h"
#include "data/eg/billing.h"
#include "data/eg/contract.h"
#include "framework/grid/grid.h"
#include "framework/grid/showgrid.h"
#include "runtime/messages.h"
#include "worklines/screens/cells.h"

namespace billing {
namespace {

using namespace eg;
using namespace ui;

Cells instalmentCells() {
    const int decimals = rt::decimals().amount;
    // The figure with tax is added up from the row when the cell is shown: 1000 with a tax of 50
    // gives 1050.
    const auto withTax = [](const db::Row& row) { return row[citemip.payamt] + row[citemip.paytax]; };
    return {Cell("期別代號", citemip.secno).places(8),
            Cell("期別名稱", citemip.sename).places(18),
            Cell("項目代號", citemip.payno).places(8),
            Cell("項目名稱", paysec.payname).places(14),
            Cell("比率%", citemip.payrate).places(6),
            Cell("未稅金額", citemip.payamt).decimals(decimals),
            Cell("稅金", citemip.paytax).decimals(decimals).places(10),
            {"含稅金額", amountFormat(), withTax},
            {"預計請款日", citemip.ppaydate},
            {"說明", citemip.rem},
            {"請款單號", citemip.debtno}};
}

Item contractOf(FormSet& window, const db::Rows& instalments) {
    // The contract's particulars are read from the first instalment, so the instalment rows must
    // carry the `cont1` columns too. With no instalments the boxes start from a bare `cont1` row,
    // and no contract is looked up here.
    const db::Row contract = instalments.empty() ? db::Row(cont1) : instalments.front();
    const auto shown = [&](const QString& caption, const db::Column& field) -> Box& {
        return window.shown(caption, field).initially(contract.value(field));
    };
    const int decimals = rt::decimals().amount;
    return fields({{shown("工程案號", cont1.engeno), shown("工程名稱", cont1.engename).span(3)},
                   {window.opkey("稅別", {"外加", "零稅", "內含"}).initially(contract[cont1.taxmark]).locked(),
                    shown("工程地址", cont1.address).span(3)},
                   {{},
                    shown("未稅金額", cont1.amount).decimals(decimals),
                    shown("稅　　金", cont1.tax).decimals(decimals),
                    shown("總　　計", cont1.tamount).decimals(decimals)}});
}

/// The item number has put the lines in order, and now holds the tick.
const db::Number& tick = citem.sortno;

Cells workLineCells() {
    Cells cells{Cell("合約序", citem.pkno),
                Cell("工程種類", citem.etname).places(12),
                Cell("大項", citem.ekname).places(12),
                Cell("細目", citem.edname).places(30),
                worklines::quantityCell("數量", citem.tradeqty),
                Cell("單位", citem.unitname),
                worklines::priceCell("單價", citem.saleprice),
                worklines::amountCell("總價", citem.tradeqty, citem.saleprice),
                worklines::quantityCell("已請數", citem.shipqty)};
    for (Cell& cell : cells)
        cell.readOnly();
    // Inserted after the loop, because the loop makes every cell it meets read-only and the tick
    // has to stay editable.
    cells.insert(cells.begin(), Cell("選擇", tick).tick());
    return cells;
}

} // namespace

std::optional<db::Row> chooseInstalment(FormSet& opener, const QString& project) {
    const db::Rows instalments = instalmentsOf(opener.database(), project);
    std::optional<db::Row> chosen;

    FormSet window(opener.child("getsecadd", {project}), "合約付款明細選擇視窗", Mode::Edit);
    ShowGrid& grid = showgrid(window, instalmentCells());
    // The one place that sets `chosen`, so leaving the window by any other way returns nothing. On
    // an empty grid it closes the window without a choice.
    const auto choose = [&] {
        if (grid.current())
            chosen = *grid.current();
        // An instalment that already carries a bill number is only announced. It is still
        // returned.
        if (chosen && !(*chosen)[citemip.debtno].isEmpty())
            rt::inform("此筆資料已帶過請購單");
        window.release();
    };
    // Enter chooses only in the first column. From column 3 the first Enter goes back to column 0
    // and the second one chooses.
    grid.onEnterKey([&](int column) { column == 0 ? choose() : grid.goToColumn(0); })
        .onDoubleClick([&](int) { choose(); })
        .list(instalments);
    Button& quit = window.quitButton();
    quit.setCaption("結束");
    window.form({contractOf(window, instalments), grown(grid), row({stretch(), window.sureButton(choose), quit})});
    window.exec();
    return chosen;
}

std::optional<db::Rows> chooseWorkLines(FormSet& opener, db::Rows workLines) {
    db::Buffer lines(citem, std::move(workLines));
    const auto tickAll = [&](int ticked) {
        lines.editAll([ticked](db::Row& line) { line.set(tick, ticked); });
        lines.setCurrentIndex(0);
    };
    // The tick shares its column with the item number, so the old numbers must be cleared first,
    // or every numbered line would open as ticked.
    tickAll(0);

    FormSet window(opener.child("cont1add"), "合約工程明細選擇視窗", Mode::Edit);
    Grid& grid = xbrowse(window, lines, workLineCells()).fixedLines();
    // The current line decides for all: if it is unticked, all become ticked, otherwise all are
    // cleared. With only the current line of three ticked, the first press clears it and the
    // second ticks all three.
    Button& toggle = window.button("全選/全不選&A", [&] { tickAll(lines[tick].isZero() ? 1 : 0); }).noTabStop();
    Button& sure = window.sureButton([&] { window.answer({}); });
    Button& quit = window.quitButton();
    quit.setCaption("結束");
    window.form({grown(grid), row({toggle, stretch(), sure, quit})});
    if (!window.exec())
        return std::nullopt;
    // The rows that go back hold the tick in `sortno`, no longer their item number.
    lines.removeIf([](const db::Row& line) { return line[tick].isZero(); });
    return lines.rows();
}

std::optional<Decimal> askPercentage(FormSet& opener) {
    FormSet window(opener.child("debtdis"), "計算保留款額", opener.mode());
    Box& percent = window.getkey("請款折數", Format::number(2, 3)).places(7).with(window.slabel("%"));
    Button& sure = window.sureButton([&] { window.answer({}); });
    window.form({group({}, {percent}), row({stretch(), sure, window.quitButton()})});
    // The number goes back as typed, so 90 is returned as 90 and not as 0.9.
    return window.exec() && !percent.number().isZero() ? std::optional(percent.number()) : std::nullopt;
}

} // namespace billing
