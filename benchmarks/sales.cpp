// Sales: what the save of a long sale adds to the statements that it sends, and whether saving, loading what a
// customer owes and its statement cost more as sales pile up.
// Links: bench_bare test_office test_data sales Qt6::Sql
#include "harness/bare.h"
#include "harness/firm.h"

#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/sales.h"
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

void expectSaleStored(db::Database& database, const QString& number, int lines) {
    bench::expectStored(database, db::from(outp).where(outp.tradeno == number), 1, "the sale " + number);
    bench::expectStored(database, db::from(opitem).where(opitem.tradeno == number), lines, "the lines of " + number);
}

/// The save of a new sale of `count` lines, from the press of Save until the buffers hold what is stored. Gives the
/// time and the sale's number.
std::pair<bench::Seconds, QString> savedSale(int count) {
    db::Record header(rt::database(), outp_v);
    db::Buffer lines(rt::database(), opitem_v);
    header.startNew();
    header.edit(0, [](db::Row& sale) {
        sale.set(outp.ctmno, buyer).set(outp.stno, "W1").set(outp.taxmark, 1).set(outp.taxrate, 5);
        sale.set(outp.tradedate, rt::today());
    });
    lines.append(linesOf(count));
    const bench::Seconds time = bench::timeOf([&] { expectDone(sales::saveSale(header, lines)); });
    const QString number = header.current()[outp.tradeno];
    return {time, number};
}

bench::Seconds saveSale(int count) {
    const auto [time, number] = savedSale(count);
    expectSaleStored(rt::database(), number, count);
    return time;
}

/// The statements of the same save, sent again through the engine's own library.
bench::Seconds saveBare(int count) {
    QString number;
    return bench::replayedSave(
        rt::database(), [&] { number = savedSale(count).second; },
        [&](db::Database& data) { expectSaleStored(data, number, count); });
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
    // Only SQLite shows the statements that the program sends.
    if (!test::onPostgres()) {
        compare("sale_save_200_lines_to_bare", 2, small.trial([] { return saveSale(200); }),
                small.trial([] { return saveBare(200); }));
    }

    const Growth firms([](int count) { return Firm([=](db::Transaction& transaction) { fill(transaction, count); }); });
    firms.compare("sale_save", [] {
        sales::saleNumbers.modeSetting.set("0");
        return saveSale(10);
    });
    firms.compare("unpaid_sales", repeating(unpaidSales));
    firms.compare("customer_statement", repeating(statement));
}
