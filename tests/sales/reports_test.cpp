/*
 * Builds the printed reports from stored sales and receipts and checks the job behind the paper:
 * its layout, variables and rows. Some jobs are also rendered to text, which shows whether a value
 * reaches the page. Columns such as tax or field01 are looked up by name in the shape that the job
 * carries. Settings and user rights change in the middle of a test, so the order of its steps
 * matters.
 */
#include "firm.h"
#include "runtime/reports/runner.h"
#include "runtime/workstation.h"
#include "sales/reports/receivables.h"
#include "sales/reports/slips.h"
#include "support/data/temporary_data.h"
#include "support/print/print.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using List = QStringList;
using testing::Contains;
using testing::HasSubstr;

class Prints : public testing::Test {
protected:
    Prints() { foundSalesFirm(folder); }

    static QString variable(const rt::ReportJob& job, const QString& name) { return job.variables.at(name).toString(); }

    ProgramFolder folder;
};

TEST_F(Prints, ASlipPrintsItsLinesPaddedToAPageAndWithholdsCosts) {
    Sale sale;
    sale.to("C1").set(outp.addresss, "10048台北市中正區忠孝西路一段1號");
    for (int i = 0; i < 12; ++i)
        sale.line("A", 1, 100, 60);
    ASSERT_TRUE(sale.save());
    struct Case {
        char layout;
        int rows;
        QString name;
    };
    // The same twelve lines become 20 rows in layouts 0 and 1, filled up with blank ones, and stay
    // 12 in layouts 2 and 3.
    for (const Case& c : {Case{'0', 20, "rpoutfmt7"}, Case{'1', 20, "rpoutfmta5"}, Case{'2', 12, "rpoutfmts300"},
                          Case{'3', 12, "rpoutfmta4"}}) {
        sales::slipLayout.set(QString(c.layout));
        const rt::ReportJob job = sales::slipPrint(rt::database(), sale.header.current(), sale.lines.rows(), {});
        EXPECT_EQ(job.layout, c.name);
        EXPECT_EQ(static_cast<int>(job.rows.size()), c.rows) << c.layout;
    }
    sales::slipLayout.set("0");
    // Two ways of holding figures back apply to the next job: rights control with a user who may
    // not see costs, and the withoutPrices option. Prices, amounts and costs must all come out as
    // 0.
    rt::setting::rightsControl.set("1");
    rt::user().seesCosts = false;
    const rt::ReportJob plain =
        sales::slipPrint(rt::database(), sale.header.current(), sale.lines.rows(), {.withoutPrices = true});
    // The leading 10048 is split into single digits, of which the first and fifth, 1 and 8, are
    // joined here; cAddr keeps the rest.
    EXPECT_EQ(List({variable(plain, "cAreano1") + variable(plain, "cAreano5"), variable(plain, "cAddr"),
                    variable(plain, "nAmount"), variable(plain, "cCapprice"), variable(plain, "nTcostamt")}),
              (List{"18", "台北市中正區忠孝西路一段1號", "0", "", "0"}));
    EXPECT_EQ(plain.rows.front()[opitem.saleprice].toString() + " " + plain.rows.front()[opitem.cost].toString(),
              "0 0");
    // Index 12 is the thirteenth row, the first of the eight that fill the slip up.
    EXPECT_EQ(plain.rows.at(12)[opitem.goodno], "***以下空白***");
    const QStringList printed = printedLines(plain);
    EXPECT_THAT(printed.join('\n').toStdString(), HasSubstr("***以下空白***"));
    EXPECT_THAT(printed.join('\n').toStdString(), HasSubstr("信義建設"));

    EXPECT_EQ(sales::slipLayoutName({.ownLayout = "udf_outp"}), "udf_outp");
    EXPECT_FALSE(sales::slipLayoutName({.ownLayout = "..\\..\\secret"})) << "only a bare name";
    // Digits after a leading space are not taken, and three digits are too few, so 100台北 stays
    // whole.
    EXPECT_EQ(sales::splitPostalCode(" 10048路").digits, List());
    EXPECT_EQ(sales::splitPostalCode("100台北").rest, "100台北");
}

TEST_F(Prints, TheCustomerSalesDetailKeepsEachSalesTaxOnItsLastLine) {
    // 3 x 12.5 + 100 = 137.5, and 5% of that is 6.875, rounded to 7. The report shows the 7 on the
    // sale's last line and 0 before it, so adding up the column counts the tax once.
    ASSERT_TRUE(Sale().to("C2").line("A", 3, 12.5_d).line("B", 1, 100).save());
    ASSERT_TRUE(Sale().to("C1").line("A", 1, 1000).save());
    const rt::ReportJob byDate =
        sales::customerSalesDetail(rt::database(), {QDate(2024, 1, 1), salesDay}, {"", "C9"}, 0, 0, false);
    List taxes;
    for (const db::Row& row : byDate.rows)
        taxes << row[opitem.tradeno] + " " + row.value(*byDate.shape->findColumn(u"tax")).toString() + " " +
                     row.value(*byDate.shape->findColumn(u"iamount")).toString();
    EXPECT_EQ(taxes, (List{"S00001 0 37.5", "S00001 7 100", "S00002 50 1000"}));
    const rt::ReportJob large =
        sales::customerSalesDetail(rt::database(), {QDate(2024, 1, 1), salesDay}, {"", "C9"}, 1000, 0, true);
    EXPECT_EQ(large.rows.size(), 1u);
    EXPECT_THAT(printedLines(byDate).join('\n').toStdString(), HasSubstr("大安水電行"));
}

TEST_F(Prints, AStatementCarriesWhatEarlierMonthsOweAndListsTheMonthsOpenLines) {
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202405").line("A", 1, 100).save()); // 105 carried
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202406").set(outp.taxmark, 2).line("A", 1, -1050).save());
    Sale paid;
    ASSERT_TRUE(paid.to("C1").set(outp.monthsec, "202406").line("B", 2, 50).save()); // 105, paid
    ASSERT_TRUE(sales::collectCash(paid.number(), 105));
    // The month's figures include the paid sale: -1000 + 100 = -900 and -50 + 5 = -45. Taking off
    // the 105 received gives -945 - 105 = -1050, while the 105 of May stands apart in lnPredebt.
    const auto job = sales::customerStatement(rt::database(), "C1", "202406", false);
    ASSERT_TRUE(job);
    EXPECT_EQ(List({variable(*job, "lnPredebt"), variable(*job, "lnPredent"), variable(*job, "lnAmount"),
                    variable(*job, "lnTax"), variable(*job, "lnTotpay")}),
              (List{"105", "-1050", "-900", "-45", "105"}))
        << "−1050 with the tax in it is −1000 and −50";
    // One row carries the earlier months and the other is June's open line; the paid sale counts
    // in the figures without a row.
    EXPECT_EQ(job->rows.size(), 2u);
    EXPECT_EQ(job->rows.front()[opitem.tradeno], "上期未收");
    // The tax is taken out of a total that contains it: 1050 x 5 / 105 = 50, and 100 gives 4.76,
    // rounded to 5.
    EXPECT_EQ(sales::includedTax(1050).toString() + " " + sales::includedTax(100).toString(), "50 5");
    // C2 has bought nothing yet and gets no statement at all, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(sales::customerStatement(rt::database(), "C2", "202406", false));
    EXPECT_EQ(sales::customersWithSales(rt::database(), {"", "C9"}), List{"C1"});
    EXPECT_THAT(printedLines(*job).join('\n').toStdString(), HasSubstr("上期未收"));

    Sale three;
    ASSERT_TRUE(three.to("C2").set(outp.monthsec, "202406").line("A", 1, 1).line("A", 1, 2).line("B", 1, 3).save());
    auto exported = *sales::customerStatement(rt::database(), "C2", "202406", false);
    // Changes the job in place. The sale's total, 1 + 2 + 3 = 6 with a tax of 0.3 rounded away, is
    // left on its last row alone, so a sum over the exported rows is right.
    sales::totalsOnLastRows(exported);
    List totals;
    for (const db::Row& row : exported.rows)
        totals << row.value(*exported.shape->findColumn(u"tamount")).toString();
    EXPECT_EQ(totals, (List{"0", "0", "6"})) << "on the third line only";
}

TEST_F(Prints, TheStatisticsDropSalesOfOtherPaymentKindsAndOfUnknownCustomers) {
    executeSql(rt::database(), "UPDATE ctm SET paytrem = '現金' WHERE ctmno = 'C1'");
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202406").line("A", 1, 100).save());
    ASSERT_TRUE(Sale().to("C2").set(outp.monthsec, "202406").line("A", 1, 100).save());
    ASSERT_TRUE(Sale().to("GONE").set(outp.monthsec, "202406").line("A", 1, 100).save());
    const auto kinds = [](const QString& kind) {
        List sales_;
        for (const db::Row& row :
             sales::receivableStatistics(rt::database(), {"202406", "202406"}, {"", "Z"}, kind).rows)
            sales_ << row[outp.ctmno] + ":" + row[outp.recpno].trimmed();
        return sales_;
    };
    // GONE has no customer record. Its sale counts while no kind is asked for, but with a kind
    // there is nothing to match, so it drops out. Blanks around the kind are ignored.
    EXPECT_EQ(kinds(""), (List{"C1:", "C2:", "GONE:"}));
    EXPECT_EQ(kinds(" 現金 "), (List{"C1:"}));
    const rt::ReportJob one = sales::receivableStatistics(rt::database(), {"", "202412"}, {"C1", "C1"}, "");
    EXPECT_EQ(one.layout, "rptctmde3");
    EXPECT_EQ(variable(one, "lcCtmname"), "信義建設");
}

TEST_F(Prints, AReceiptPrintsItsLinesAsWholeNumbersAndAddsWhatTheyShow) {
    rt::Setting{'1', 250, 3}.set("322");
    ASSERT_TRUE(Sale().to("C1").line("A", 1, 333.81_d).save()); // 350.50
    sales::Collected collected;
    ASSERT_TRUE(sales::collectCash("S00001", 350.5_d, &collected));
    Receipt receipt(collected.receipt);
    // This line settles a sale that is not stored. The receipt still saves, and the print leaves
    // the sale's columns blank and shows the 10.
    receipt.settles("GONE", 10);
    ASSERT_TRUE(receipt.save());
    const rt::ReportJob job = sales::receiptPrint(rt::database(), collected.receipt);
    List rows;
    for (const db::Row& row : job.rows) {
        QStringList cells;
        for (const char* name : {"field01", "field03", "field04", "field06"})
            cells << row.value(*job.shape->findColumn(QString(name))).toString().trimmed();
        rows << cells.join('|');
    }
    // The headings travel as rows too. 350.5 prints as 351, and the total agrees with the lines
    // above it, 351 + 10 = 361.
    EXPECT_EQ(rows, (List{"銷貨資料|||", "銷貨單號|銷貨金額|未收款金額|沖帳總額(含折讓)", "S00001|351|0|351",
                          "GONE|||10", "合計|351|0|361"}));
    EXPECT_TRUE(sales::receiptPrint(rt::database(), "NONE").rows.empty());
    EXPECT_THAT(printedLines(job).join('\n').toStdString(), HasSubstr("S00001"));
    const rt::ReportJob list =
        sales::receiptList(rt::database(), {QDate(2024, 1, 1), salesDay}, {"", "C9"}, sales::ReceiptListing::Cheques);
    EXPECT_EQ(list.layout, "rpdaycck");
    EXPECT_EQ(list.rows.size(), 1u);
    EXPECT_THAT(printedLines(list).join('\n').toStdString(), HasSubstr("信義建設"));
}

} // namespace
} // namespace test
