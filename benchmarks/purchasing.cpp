// Buying and paying: what the purchase screen's save adds to the statements that it sends, and
// whether opening, saving and loading a supplier's unpaid slips cost more as the purchases pile up.
// Links: bench_bare test_office test_data purchasing Qt6::Sql
#include "harness/bare.h"
#include "harness/firm.h"

#include "data/st/counters.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "purchasing/settings.h"

using bench::codeOf;
using bench::show;
using namespace st;

namespace {

constexpr int goodsKept = 200;
constexpr int unpaidOfS1 = 20;
const QString warehouse = "W1";

/// 200 goods, each with its stock in the warehouse, and the counter of purchases.
void fillGoods(db::Transaction& transaction) {
    transaction.insert(db::Row(sup).set(sup.supno, "S1").set(sup.supname, "大同五金行"));
    transaction.insert(db::Row(sup).set(sup.supno, "S2").set(sup.supname, "建國電料"));
    transaction.insert(db::Row(stock).set(stock.stno, warehouse));
    transaction.insert(db::Row(stseqno).set(stseqno.inpseqno, "P00000"));
    for (int i = 0; i < goodsKept; ++i) {
        transaction.insert(
            db::Row(goods).set(goods.goodno, codeOf('G', i)).set(goods.quantity, 10).set(goods.cost, 100));
        transaction.insert(
            db::Row(dgoods).set(dgoods.stno, warehouse).set(dgoods.goodno, codeOf('G', i)).set(dgoods.quantity, 10));
    }
}

/// Old purchases of one line each: those of S1 unpaid, all others paid.
void fillPurchases(db::Transaction& transaction, int count) {
    fillGoods(transaction);
    for (int i = 0; i < count; ++i) {
        const QString number = codeOf('A', i);
        const bool unpaid = i % (count / unpaidOfS1) == 0;
        transaction.insert(db::Row(inp)
                               .set(inp.tradeno, number)
                               .set(inp.supno, unpaid ? "S1" : "S2")
                               .set(inp.stno, warehouse)
                               .set(inp.monthsec, "202406")
                               .set(inp.tradedate, QDate(2024, 6, 1).addDays(i % 300))
                               .set(inp.amount, 100)
                               .set(inp.tamount, 100)
                               .set(inp.moneypay, unpaid ? 0 : 100)
                               .set(inp.clsmark, unpaid ? "N" : "Y"));
        transaction.insert(db::Row(ipitem)
                               .set(ipitem.tradeno, number)
                               .set(ipitem.supno, unpaid ? "S1" : "S2")
                               .set(ipitem.line_no, 1)
                               .set(ipitem.goodno, codeOf('G', i % goodsKept))
                               .set(ipitem.tradeqty, 1)
                               .set(ipitem.saleprice, 100));
    }
}

db::Rows linesOf(int count) {
    db::Rows lines;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(ipitem)
            .set(ipitem.line_no, i + 1)
            .set(ipitem.goodno, codeOf('G', i % goodsKept))
            .set(ipitem.tradeqty, 3)
            .set(ipitem.saleprice, 120);
    return lines;
}

void expectPurchaseStored(db::Database& database, const QString& number, int lines) {
    bench::expectStored(database, db::from(inp).where(inp.tradeno == number), 1, "the purchase " + number);
    bench::expectStored(database, db::from(ipitem).where(ipitem.tradeno == number), lines, "the lines of " + number);
}

/// From the press of F3 until the screen shows what it stored. Gives the time and the purchase's number.
std::pair<bench::Seconds, QString> savedOnScreen(int lines) {
    test::Screen screen = show("input").press("新增");
    db::Buffer& header = *screen.form().bufferOf(inp);
    header.setValue(0, inp.supno, "S1");
    header.setValue(0, inp.stno, warehouse);
    header.setValue(0, inp.taxmark, 1);
    screen.form().bufferOf(ipitem)->append(linesOf(lines));
    QCoreApplication::processEvents();
    const bench::Seconds time = bench::timeOf([&] { screen.key(Qt::Key_F3); });
    if (screen.mode() != ui::Mode::Browse)
        throw Error("The purchase was not saved");
    const QString number = header[inp.tradeno];
    return {time, number};
}

bench::Seconds saveOnScreen(int lines) {
    const auto [time, number] = savedOnScreen(lines);
    expectPurchaseStored(rt::database(), number, lines);
    return time;
}

/// From the press of F3 on the purchase `number`, stored with `lines` lines, after a line was inserted below the tenth,
/// the fifth given a number that puts it below the seventh, and the first line's quantity changed: the save lays this
/// entry onto the purchase as stored and merges the two orders of its lines.
bench::Seconds editedOnScreen(const QString& number, int lines) {
    test::Screen screen = show("input").press("尾筆");
    db::Buffer& header = *screen.form().bufferOf(inp);
    if (header[inp.tradeno] != number)
        throw Error("The purchase to edit was not shown");
    screen.press("修改");
    db::Buffer& slipLines = *screen.form().bufferOf(ipitem);
    slipLines.insert(10, linesOf(1).front().set(ipitem.line_no, Decimal::parse(u"10.5").value()));
    slipLines.setValue(4, ipitem.line_no, Decimal::parse(u"7.5").value());
    slipLines.markPlaced(4);
    slipLines.setValue(0, ipitem.tradeqty, 5);
    QCoreApplication::processEvents();
    const bench::Seconds time = bench::timeOf([&] { screen.key(Qt::Key_F3); });
    if (screen.mode() != ui::Mode::Browse)
        throw Error("The edited purchase was not saved");
    expectPurchaseStored(rt::database(), number, lines + 1);
    return time;
}

bench::Seconds editOnScreen(int lines) {
    return editedOnScreen(savedOnScreen(lines).second, lines);
}

bench::Seconds editBare(int lines) {
    const QString number = savedOnScreen(lines).second;
    return bench::replayedSave(
        rt::database(), [&] { editedOnScreen(number, lines); },
        [&](db::Database& data) { expectPurchaseStored(data, number, lines + 1); });
}

/// The statements of the same save, sent again through the engine's own library.
bench::Seconds saveBare(int lines) {
    QString number;
    return bench::replayedSave(
        rt::database(), [&] { number = savedOnScreen(lines).second; },
        [&](db::Database& data) { expectPurchaseStored(data, number, lines); });
}

/// From the press of the load button until the payment's lines list the supplier's unpaid slips of the month.
bench::Seconds loadUnpaid() {
    test::Screen screen = show("cashout").press("新增");
    db::Buffer& header = *screen.form().bufferOf(cashout);
    header.setValue(0, cashout.supno, "S1");
    header.setValue(0, cashout.monthsec, "202406");
    QCoreApplication::processEvents();
    const bench::Seconds time = bench::timeOf([&] { screen.press("代入帳款"); });
    if (screen.form().bufferOf(cashotra)->size() != unpaidOfS1)
        throw Error("The supplier's unpaid slips were not found");
    return time;
}

void chooseSettings() {
    purchasing::purchaseNumbers.modeSetting.set("0");
    purchasing::costRestored.set("1");
}

bench::Trial withSettings(const bench::Trial& work) {
    return [work] {
        chooseSettings();
        return work();
    };
}

} // namespace

void bench::measure() {
    prepareScreens("存檔完成,是否繼續");
    const Firm saving([](db::Transaction& transaction) { fillGoods(transaction); });
    // Only SQLite shows the statements that the program sends.
    if (!test::onPostgres()) {
        compare("purchase_save_200_lines_to_bare", 2,
                saving.trial(withSettings([] { return saveOnScreen(goodsKept); })),
                saving.trial(withSettings([] { return saveBare(goodsKept); })));
        compare("purchase_edit_200_lines_to_bare", 2,
                saving.trial(withSettings([] { return editOnScreen(goodsKept); })),
                saving.trial(withSettings([] { return editBare(goodsKept); })));
    }

    const Growth purchases(
        [](int count) { return Firm([=](db::Transaction& transaction) { fillPurchases(transaction, count); }); });
    purchases.compareFirst("purchase_open", timed([] { show("input"); }));
    purchases.compare("purchase_save", withSettings([] { return saveOnScreen(10); }));
    purchases.compare("payment_load_unpaid", loadUnpaid);
}
