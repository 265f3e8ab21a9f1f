// Sales: what the save of a long sale adds to its bare statements, and whether saving, loading what a customer owes
// and its statement cost more as sales pile up.
// Links: bench_bare test_office test_data sales Qt6::Sql
#include "harness/bare.h"
#include "harness/firm.h"

#include "data/st/counters.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/sales.h"
#include "platform/db/engine/statements.h"
#include "runtime/workstation.h"
#include "sales/receipts.h"
#include "sales/reports/receivables.h"
#include "sales/sales.h"
#include "sales/settings.h"

using namespace st;
using bench::codeOf;

namespace {

constexpr int salesPerCustomer = 50;
constexpr int goodsKept = 500;
constexpr int timesPerTrial = 10;
const QString month = "202406";

QString customerOf(int sale) {
    return codeOf('C', sale / salesPerCustomer).left(10);
}

/// Each old sale has a line and is half paid by a receipt of its own.
void fill(db::Transaction& transaction, int count) {
    for (int i = 0; i < goodsKept; ++i) {
        transaction.insert(db::Row(goods).set(goods.goodno, codeOf('G', i)).set(goods.listprice, 10));
        transaction.insert(db::Row(dgoods).set(dgoods.stno, "W1").set(dgoods.goodno, codeOf('G', i)));
    }
    for (int c = 0; c <= count / salesPerCustomer; ++c)
        transaction.insert(db::Row(ctm).set(ctm.ctmno, customerOf(c * salesPerCustomer)));
    for (int i = 0; i < count; ++i) {
        const QString sale = codeOf('S', i), receipt = codeOf('R', i);
        transaction.insert(db::Row(outp)
                               .set(outp.tradeno, sale)
                               .set(outp.ctmno, customerOf(i))
                               .set(outp.stno, "W1")
                               .set(outp.monthsec, i % 2 ? month : "202405")
                               .set(outp.tamount, 100)
                               .set(outp.moneypay, 50));
        transaction.insert(db::Row(opitem)
                               .set(opitem.tradeno, sale)
                               .set(opitem.ctmno, customerOf(i))
                               .set(opitem.goodno, codeOf('G', i % goodsKept))
                               .set(opitem.tradeqty, 1)
                               .set(opitem.saleprice, 100));
        transaction.insert(db::Row(cashin).set(cashin.cashino, receipt).set(cashin.ctmno, customerOf(i)));
        transaction.insert(
            db::Row(cashtra).set(cashtra.cashino, receipt).set(cashtra.tradeno, sale).set(cashtra.tpay, 50));
    }
}

void expectDone(const rt::Outcome& outcome) {
    if (!outcome)
        throw Error(outcome.message);
}

db::Rows linesOf(int count) {
    db::Rows lines;
    for (int i = 0; i < count; ++i)
        lines.emplace_back(opitem)
            .set(opitem.line_no, i + 1)
            .set(opitem.goodno, codeOf('G', i % goodsKept))
            .set(opitem.tradeqty, 2)
            .set(opitem.saleprice, 33)
            .set(opitem.cost, 20);
    return lines;
}

/// The customer who buys while the benchmark runs; another's sales are loaded and listed.
const QString buyer = customerOf(800);

/// The save of a new sale of `count` lines, from the press of Save until the buffers hold what is stored.
bench::Seconds saveSale(int count) {
    db::Record header(rt::database(), outp_v);
    db::Buffer lines(rt::database(), opitem_v);
    header.startNew();
    header.edit(0, [](db::Row& sale) {
        sale.set(outp.ctmno, buyer).set(outp.stno, "W1").set(outp.taxmark, 1).set(outp.taxrate, 5);
        sale.set(outp.tradedate, rt::today());
    });
    lines.append(linesOf(count));
    return bench::timeOf([&] { expectDone(sales::saveSale(header, lines)); });
}

/// The statements of a save of `count` lines, through the engine's own library: the counter in a transaction of its
/// own, then the header, the lines, each item's stock in all and in the warehouse, and the customer's credit.
bench::Seconds saveBare(int count) {
    static int serial = 0;
    const QString number = QString("B%1").arg(++serial);
    const db::Dialect& dialect = rt::database().connection().dialect();
    bench::BareConnection bare(rt::database().connection().location());

    const std::optional<db::Row> counter = rt::database().first(db::from(stseqno));
    const db::Row before = counter.value_or(db::Row(stseqno));
    const db::Row drawn = db::Row(before).set(stseqno.outseqno, number);
    const db::Sql readCounter = db::selectStatements(dialect, db::from(stseqno).limit(1)).front();
    const db::Sql moveCounter = db::updateStatement(dialect, before, drawn, {stseqno.outseqno}, {stseqno.outseqno});

    db::Rows rows = linesOf(count);
    for (db::Row& line : rows)
        line.set(opitem.tradeno, number);
    const db::Row header = db::Row(outp).set(outp.tradeno, number).set(outp.ctmno, buyer).set(outp.tamount, 100);
    const auto prepared = [&](const db::Sql& sql) {
        return std::pair(bare.prepare(sql.text), bare.values(sql.values));
    };
    std::vector<std::pair<int, bench::BareValues>> statements;
    statements.push_back(prepared(db::insertStatement(dialect, {&header, 1}, db::Identity::New)));
    for (const db::Row& line : rows)
        statements.push_back(prepared(db::insertStatement(dialect, {&line, 1}, db::Identity::New)));
    const auto moveBy = [&](const db::Query& query, const db::Number& quantity) {
        const db::Row read = *rt::database().first(query);
        statements.push_back(prepared(db::selectStatements(dialect, query).front()));
        statements.push_back(
            prepared(db::updateStatement(dialect, read, db::Row(read).add(quantity, -2), {quantity}, {})));
    };
    for (const db::Row& line : rows) {
        moveBy(db::from(goods).where(goods.goodno == line[opitem.goodno]), goods.quantity);
        moveBy(db::from(dgoods).where(dgoods.stno == "W1" && dgoods.goodno == line[opitem.goodno]), dgoods.quantity);
    }
    const db::Query customer = db::from(ctm).where(ctm.ctmno == buyer);
    const db::Row owing = *rt::database().first(customer);
    statements.push_back(prepared(db::selectStatements(dialect, customer).front()));
    statements.push_back(
        prepared(db::updateStatement(dialect, owing, db::Row(owing).add(ctm.usecredit, 100), {ctm.usecredit}, {})));
    const int read = bare.prepare(readCounter.text), move = bare.prepare(moveCounter.text);
    const bench::BareValues readValues = bare.values(readCounter.values);
    const bench::BareValues moveValues = bare.values(moveCounter.values);

    return bench::timeOf([&] {
        bare.begin();
        bare.run(read, readValues);
        bare.run(move, moveValues);
        bare.commit();
        bare.begin();
        for (const auto& [statement, values] : statements)
            bare.run(statement, values);
        bare.commit();
    });
}

db::Rows unpaidSales() {
    db::Rows lines = trading::linesForUnpaidSlips(rt::database(), sales::receipts(), customerOf(700), month, {});
    if (lines.size() != salesPerCustomer)
        throw Error("the customer's unpaid sales were not found");
    return lines;
}

void statement() {
    if (!sales::customerStatement(rt::database(), customerOf(700), month, false))
        throw Error("the customer had no statement");
}

bench::Trial repeating(const std::function<void()>& work) {
    return [work] {
        sales::saleNumbers.modeSetting.set("0");
        return bench::timeOf([&] {
            for (int i = 0; i < timesPerTrial; ++i)
                work();
        });
    };
}

} // namespace

void bench::measure() {
    prepareScreens();
    const Firm small([](db::Transaction& transaction) { fill(transaction, 1'000); });
    compare("sale_save_200_lines_to_bare", 2, small.trial([] { return saveSale(200); }),
            small.trial([] { return saveBare(200); }));

    const Growth firms([](int count) { return Firm([=](db::Transaction& transaction) { fill(transaction, count); }); });
    firms.compare("sale_save", [] {
        sales::saleNumbers.modeSetting.set("0");
        return saveSale(10);
    });
    firms.compare("unpaid_sales", repeating(unpaidSales));
    firms.compare("customer_statement", repeating(statement));
}
