/*
 * Runs the purchasing reports over a few slips and compares their rows, variables and printed
 * lines with figures worked out by hand. Purchases mostly go through the real save and so move the
 * stock, while sales are stored as bare rows and do not. Stock as kept and stock counted from the
 * slips therefore differ, and the warehouse report is tested on that difference. Each report takes
 * the database and its criteria and gives back a job holding rows and variables.
 */
#include "data/st/customers.h"
#include "data/st/sales.h"
#include "firm.h"
#include "purchasing/reports/payments.h"
#include "purchasing/reports/purchases.h"
#include "purchasing/reports/stock.h"
#include "support/print/print.h"
#include "trading/writeoffs.h"

namespace test {
namespace {

using List = QStringList;
using namespace purchasing;

/// A field of the report's own rows, by name.
QStringList textsOf(const db::Rows& rows, const QString& field) {
    // The column is looked up in each row's own table, since a report may add columns that no
    // stored table declares. The name must exist, as the result is dereferenced unchecked.
    QStringList texts;
    for (const db::Row& row : rows)
        texts << row.value(*row.table().findColumn(field)).toString().trimmed();
    return texts;
}

// There is no check of the books at the end as in Purchasing, because the unposted sales would not
// agree with the stock.
class Reports : public testing::Test {
protected:
    Reports() { foundTradingFirm(folder); }

    /// A sale stored as it stands, without posting: these reports read the lines alone.
    void sale(const QString& number, QDate day, const QString& goodno, Decimal quantity,
              const QString& warehouse = "W1") const {
        // The warehouse stands on the header alone, so a report by warehouse has to take it from
        // there. Customer K1 has no row of its own, so reports find no name for it.
        folder.store({db::Row(outp)
                          .set(outp.tradeno, number)
                          .set(outp.tradedate, day)
                          .set(outp.stno, warehouse)
                          .set(outp.ctmno, "K1"),
                      db::Row(opitem)
                          .set(opitem.tradeno, number)
                          .set(opitem.tradedate, day)
                          .set(opitem.ctmno, "K1")
                          .set(opitem.goodno, goodno)
                          .set(opitem.tradeqty, quantity)});
    }
    static QString bought(const QString& supplier, QDate day, const QString& goodno, Decimal quantity,
                          const QString& warehouse = "W1", const QString& project = {}) {
        // The slip is really saved, so it draws a number and moves the stock of its warehouse.
        Purchase slip;
        slip.from(supplier, warehouse).set(inp.tradedate, day).set(inp.engeno, project).line(goodno, quantity, 10);
        EXPECT_TRUE(slip.save());
        return slip.number();
    }

    ProgramFolder folder;
};

TEST_F(Reports, TheLinesOfAPeriodCountEachSlipsTaxOnceByDateAndWhollyByGoods) {
    Purchase first;
    first.from("S1").line("B", 1, 30).line("A", 1, 30).line("C", 1, 30);
    ASSERT_TRUE(first.save()); // tax 5 on 90
    Purchase second;
    second.from("S2").set(inp.engeno, "P1").set(inp.tradedate, tradingDay.addDays(-1)).line("A", 2, 50);
    ASSERT_TRUE(second.save()); // tax 5 on 100
    // The blank lower end sorts before every code, so the span takes in S1 and S2.
    const LineCriteria all{.dates = {tradingDay.addDays(-5), tradingDay}, .suppliers = {"", "S9"}};
    const rt::ReportJob byDate = purchaseLinesByDate(rt::database(), all);
    EXPECT_EQ(listed(byDate.rows, {ipitem.tradeno, ipitem.goodno, ipitem.supno}).join(','),
              "P00002 A S2,P00001 B S1,P00001 A S1,P00001 C S1");
    // By date, a slip's tax stands on its last listed line and the others show 0, so the column
    // adds up to the true 10. By goods, each line shows the whole tax of its slip, so that column
    // is not to be summed.
    EXPECT_EQ(textsOf(byDate.rows, "tax").join(','), "5,0,0,5");
    EXPECT_EQ(textsOf(byDate.rows, "supname").at(1), "大同五金行");

    LineCriteria byGoods = all;
    byGoods.goods = db::Span{"A", "B"};
    const rt::ReportJob goodsFirst = purchaseLinesByGoods(rt::database(), byGoods);
    EXPECT_EQ(listed(goodsFirst.rows, {ipitem.goodno, ipitem.tradeno}).join(','), "A P00002,A P00001,B P00001");
    EXPECT_EQ(textsOf(goodsFirst.rows, "tax").join(','), "5,5,5");

    LineCriteria ofProject = all;
    ofProject.project = "P1";
    EXPECT_EQ(listed(purchaseLinesByDate(rt::database(), ofProject).rows, {ipitem.tradeno}), List{"P00002"});
    LineCriteria none = all;
    // Nothing is both at or after S1 and at or before a blank, so no line passes.
    none.suppliers = {"S1", ""};
    EXPECT_TRUE(purchaseLinesByDate(rt::database(), none).rows.empty()) << "a blank end lets only blanks through";
}

TEST_F(Reports, AnItemsMovementsFollowWhatEarlierSlipsLeft) {
    const QDate start(2024, 6, 1);
    bought("S1", start.addDays(-20), "A", 10);
    sale("O1", start.addDays(-10), "A", 3);
    bought("S2", start.addDays(2), "A", 5, "W2");
    sale("O2", start.addDays(2), "A", 2);
    bought("S1", start.addDays(2), "B", 4);
    const rt::ReportJob job = goodsMovements(rt::database(), "A", {start, start.addDays(29)}, {});
    // The 10 bought and 3 sold before the period are carried as 7, dated the day before it starts.
    // On the same day the purchase comes before the sale, so the balance runs 7, 12, 10.
    EXPECT_EQ(listed(job.rows, {ipitem.tradedate, ipitem.goodno, ipitem.tradeqty}),
              (List{"2024-05-31 上期庫存 7", "2024-06-03 進貨 5", "2024-06-03 銷貨 -2"}));
    EXPECT_EQ(textsOf(job.rows, "balance").join(','), "7,12,10");
    // The purchase shows its supplier's name; the sale's remark is blank because K1 is not stored.
    EXPECT_EQ(textsOf(job.rows, "remark").mid(1).join(','), "建國電料,");
    // W2 had nothing before the period, so no row is carried forward.
    EXPECT_EQ(listed(goodsMovements(rt::database(), "A", {start, start.addDays(29)}, "W2").rows, {ipitem.goodno}),
              List{"進貨"});
    // These days lie before the first slip, and the later ones do not show through.
    EXPECT_TRUE(goodsMovements(rt::database(), "A", {start.addDays(-30), start.addDays(-25)}, {}).rows.empty());
    EXPECT_TRUE(printedLines(job).join('\n').contains("期末結存 10.000"));
}

TEST_F(Reports, AStatementCarriesWhatEarlierMonthsOweAndListsTheMonthsOpenSlips) {
    const auto slip = [&](const QString& number, const QString& month, Decimal total, Decimal paid, Decimal rate) {
        // Stored without posting, so that month, paid amount and rate can be set freely.
        folder.store({db::Row(inp)
                          .set(inp.tradeno, number)
                          .set(inp.supno, "S1")
                          .set(inp.tradedate, tradingDay)
                          .set(inp.monthsec, month)
                          .set(inp.tamount, total)
                          .set(inp.moneypay, paid)
                          .set(inp.exrate, rate),
                      db::Row(ipitem)
                          .set(ipitem.tradeno, number)
                          .set(ipitem.supno, "S1")
                          .set(ipitem.goodno, "A")
                          .set(ipitem.line_no, 1)
                          .set(ipitem.ttradeqty, "3.08")});
    };
    slip("P1", "202405", 100, 0, 30);
    // A blank month counts as earlier than any other, and a rate of 0 is taken as 1, so this slip
    // adds 50.
    slip("P2", "", 50, 0, 0);
    slip("P3", "202406", 200, 50, 1);
    slip("P4", "202406", 80, 80, 1);
    // Overpaid by 20, which lowers the debt carried forward.
    slip("P5", "202404", 40, 60, 1);
    const db::Row supplier = *rt::database().find(sup.supno, "S1");
    const rt::ReportJob job = supplierStatement(rt::database(), supplier, "202406", {"S1", "S1"});
    // P4 is paid in full and left out. The earlier months make one row, 100 x 30 + 50 - 20 = 3030,
    // and with the 150 open on P3 the total due is 3180.
    EXPECT_EQ(listed(job.rows, {ipitem.tradeno}), (List{"上期未付", "P3"}));
    EXPECT_EQ(job.variables.at("lnPredebt").number(), 3000 + 50 - 20);
    EXPECT_EQ(job.variables.at("lnPredent").number(), 150);
    // The quantity 3.08 is split at the point into two numbers, 3 and 8, so the zero is lost.
    EXPECT_EQ(textsOf(job.rows, "Integer").last() + "." + textsOf(job.rows, "Decimal").last(), "3.8");
    const QString printed = printedLines(job).join('\n');
    EXPECT_TRUE(printed.contains("上期未付 3,030")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("應付合計 3,180")) << printed.toStdString();
    const db::Row other = *rt::database().find(sup.supno, "S2");
    // S2 has no slips, so there is not even a row for earlier months.
    EXPECT_TRUE(supplierStatement(rt::database(), other, "202406", {"S1", "S2"}).rows.empty());
}

TEST_F(Reports, StockPerWarehouseIsCountedAgainFromTheSlipsWithoutChangingIt) {
    bought("S1", tradingDay.addDays(-3), "A", 24);
    sale("O1", tradingDay.addDays(-1), "A", 6);
    bought("S1", tradingDay.addDays(5), "A", 100);
    bought("S1", tradingDay, "B", 5, "W2");
    sale("O2", tradingDay, "B", 5, "W2");
    // Counting takes in the last day itself: B's purchase and sale on it cancel to 0. A gives 24 -
    // 6 = 18, since the 100 come five days later.
    WarehouseCriteria counted{.stock = {.goods = {"A", "B"}}, .warehouses = {"W1", "W2"}, .countedUntil = tradingDay};
    const auto job = warehouseStock(rt::database(), counted);
    ASSERT_TRUE(job);
    EXPECT_EQ(textsOf(job->rows, "goodno").join(',') + " " + textsOf(job->rows, "quantity").join(','), "A,B 18,0");
    counted.stock.withZeroes = false;
    counted.stock.unit = StockUnit::Big;
    EXPECT_EQ(textsOf(warehouseStock(rt::database(), counted)->rows, "quantity"), List{"1.5"}) << "18 in boxes of 12";
    // Without a date the report shows the stock as kept, in boxes: 124 / 12 = 10.3333 and 5 / 12 =
    // 0.4167. The counts before it have left those figures alone.
    counted.countedUntil.reset();
    EXPECT_EQ(textsOf(warehouseStock(rt::database(), counted)->rows, "quantity").join(','), "10.3333,0.4167")
        << "as kept: 124 of A in W1, and B, which the sales never took out, in W2";
}

TEST_F(Reports, APaymentPrintsItsSlipsAsRowsOfTextWithTheirTotals) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 1, 1000).save()); // 1050
    // Of the 630 settled, 30 is discount and 600 cash, which leaves 1050 - 630 = 420 open.
    ASSERT_TRUE(Payment().to("S1", 600).settles("P00001", 630, 30).save());
    const rt::ReportJob job = paymentPrint(rt::database(), "K00001");
    const auto cells = [](const db::Row& row) {
        QStringList texts;
        // Cells are read by position from the columns shared with trading, so a change in their
        // order there changes the texts expected here.
        for (const db::Column& field : trading::writeOffCells.columns())
            texts << row.value(field).text().trimmed();
        return texts.join('|');
    };
    // Stops the test before the rows are indexed below if there are fewer than four.
    ASSERT_EQ(job.rows.size(), 4U);
    EXPECT_EQ(cells(job.rows[0]), "進貨資料|||||||01");
    EXPECT_EQ(cells(job.rows[2]), "P00001|" + rt::showDate(tradingDay) + "|1050|420|30|630||");
    EXPECT_EQ(cells(job.rows[3]), "合計||1050|420|30|630||");
    EXPECT_EQ(job.variables.at("csupname").text(), "大同五金行");
    EXPECT_EQ(job.variables.at("csupno").text().trimmed(), "S1");
    EXPECT_EQ(job.variables.at("lcRectot1").integer(), 1);
    EXPECT_EQ(job.variables.at("lnUppay").number(), 420);
    EXPECT_EQ(job.variables.at("lnTpay").number(), 630);
    // The 600 comes from the payment's header, where no discount was entered; the 630 is the sum
    // of its lines.
    EXPECT_EQ(job.variables.at("nTotpay").number(), 600);
    EXPECT_TRUE(paymentPrint(rt::database(), "K00009").rows.empty());
}

} // namespace
} // namespace test
