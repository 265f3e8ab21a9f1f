// Buying and paying: what the purchase screen's save adds to the bare statements that write the same rows, and
// whether opening, saving and loading a supplier's unpaid slips cost more as the purchases pile up.
// Links: bench_bare test_office test_data purchasing Qt6::Sql
#include "harness/bare.h"
#include "harness/firm.h"

#include "data/st/counters.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/suppliers.h"
#include "platform/db/engine/statements.h"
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

/// From the press of F3 until the screen shows what it stored.
bench::Seconds saveOnScreen(int lines) {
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
    return time;
}

/// The same rows through the engine's own library: the counter in a transaction of its own; then the header, the
/// lines, and each item's stock and cost, in total and in the warehouse.
bench::Seconds saveBare(int count) {
    static int serial = 0;
    const QString number = QString("B%1").arg(++serial);
    const db::Dialect& dialect = rt::database().connection().dialect();
    bench::BareConnection bare(rt::database().connection().location());

    const std::optional<db::Row> counter = rt::database().first(db::from(stseqno));
    if (!counter)
        throw Error("The purchases' counter is missing");
    const db::Row drawn = db::Row(*counter).set(stseqno.inpseqno, number);
    const db::Sql readCounter = db::selectStatements(dialect, db::from(stseqno).limit(1)).front();
    const db::Sql moveCounter = db::updateStatement(dialect, *counter, drawn, {stseqno.inpseqno}, {stseqno.inpseqno});
    const int read = bare.prepare(readCounter.text), move = bare.prepare(moveCounter.text);

    std::vector<std::pair<int, bench::BareValues>> writes;
    const auto add = [&](const db::Sql& sql) { writes.emplace_back(bare.prepare(sql.text), bare.values(sql.values)); };
    const db::Row header = db::Row(inp).set(inp.tradeno, number).set(inp.supno, "S1").set(inp.stno, warehouse);
    add(db::insertStatement(dialect, {&header, 1}, db::Identity::New));
    for (db::Row line : linesOf(count)) {
        line.set(ipitem.tradeno, number);
        add(db::insertStatement(dialect, {&line, 1}, db::Identity::New));
    }
    for (const db::Row& item : rt::database().rows(db::from(goods).limit(count))) {
        const db::Row moved = db::Row(item).add(goods.quantity, 3).set(goods.cost, 110);
        add(db::updateStatement(dialect, item, moved, {goods.quantity, goods.cost}, {}));
    }
    for (const db::Row& held : rt::database().rows(db::from(dgoods).limit(count))) {
        const db::Row moved = db::Row(held).add(dgoods.quantity, 3);
        add(db::updateStatement(dialect, held, moved, {dgoods.quantity}, {}));
    }
    const bench::BareValues readValues = bare.values(readCounter.values);
    const bench::BareValues moveValues = bare.values(moveCounter.values);

    const bench::Seconds time = bench::timeOf([&] {
        bare.begin();
        bare.run(read, readValues);
        bare.run(move, moveValues);
        bare.commit();
        bare.begin();
        for (const auto& [statement, values] : writes)
            bare.run(statement, values);
        bare.commit();
    });
    const db::Sql giveBack = db::updateStatement(dialect, drawn, *counter, {stseqno.inpseqno}, {});
    bare.begin();
    bare.run(bare.prepare(giveBack.text), bare.values(giveBack.values));
    bare.commit();
    return time;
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
    compare("purchase_save_200_lines_to_bare", 2, saving.trial(withSettings([] { return saveOnScreen(goodsKept); })),
            saving.trial(withSettings([] { return saveBare(goodsKept); })));

    const Growth purchases(
        [](int count) { return Firm([=](db::Transaction& transaction) { fillPurchases(transaction, count); }); });
    purchases.compareFirst("purchase_open", timed([] { show("input"); }));
    purchases.compare("purchase_save", withSettings([] { return saveOnScreen(10); }));
    purchases.compare("payment_load_unpaid", loadUnpaid);
}
