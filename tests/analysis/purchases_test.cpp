/*
 * Checks the reports on purchases: cost lines by category, contract materials against what was
 * bought, purchases before and within a period, and project totals by category. Each test stores
 * slips and their lines with the builders from firm.h, asks the analysis function for a report and
 * compares chosen fields as text. Amounts come from the slip in the project totals and from
 * quantity times price in the purchases around a period, so a slip's amount may be 0 where just
 * its lines count. Bounds differ between the reports: an empty end is open for the cost lines but
 * finds nothing in the contract status and the project totals.
 */
#include "analysis/purchases.h"
#include "analysis/totals.h"
#include "firm.h"
#include "support/print/print.h"

namespace test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using List = QStringList;

class Purchases : public testing::Test {
protected:
    Purchases() {
        office.setToday({2024, 6, 15});
        setDecimals(2, 2, 2);
    }

    Office office;
    PdfPrinter printer;
};

TEST_F(Purchases, CostLinesGoByProjectCategoryAndSupplierAndAnEndBoundTakesTheCodesThatBeginWithIt) {
    const db::Row a = purchase("P1", "F2", "E05", 0).set(inp.tkindno, "B"),
                  b = purchase("P2", "F1", "E051", 0).set(inp.tkindno, "B"), c = purchase("P3", "F1", "E05", 0),
                  d = purchase("P4", "F1", "", 0), e = purchase("P5", "F1", "E06", 0).set(inp.ctmno, "K1");
    office.store({a, purchaseLine(a, "G1", 1, 1), purchaseLine(a, "G2", 1, 1), purchaseLine(a, "G3", 1, 1), b,
                  purchaseLine(b, "G1", 1, 1), c, purchaseLine(c, "G1", 1, 1), d, purchaseLine(d, "G1", 1, 1), e,
                  purchaseLine(e, "G1", 1, 1)});
    const auto lines = [&](const analysis::CostLinesWanted& wanted) {
        return fieldsOf(analysis::costLinesByCategory(office.data(), wanted),
                        {"engeno", "tkindno", "tradeno", "goodno"});
    };
    // The end loses its trailing blank and takes every code that begins with it, so E051 is in and
    // E06 is out. The empty start lets in P4, which has no project. Within E05 the slip without a
    // category precedes the one in B.
    EXPECT_EQ(lines({.projects = {"", "E05 "}}),
              (List{"P4 G1", "E05 P3 G1", "E05 B P1 G1", "E05 B P1 G2", "E05 B P1 G3", "E051 B P2 G1"}));
    EXPECT_EQ(lines({.projects = {"E06", ""}}), List{"E06 P5 G1"});
    EXPECT_EQ(lines({.customers = {"K1", "K1"}}), List{"E06 P5 G1"});
    // The start of the category range is A, so P3 with its empty category drops out although its
    // project fits.
    EXPECT_EQ(lines({.projects = {"E05", "E05"}, .categories = {"A", "B"}}),
              (List{"E05 B P1 G1", "E05 B P1 G2", "E05 B P1 G3", "E051 B P2 G1"}));
    EXPECT_TRUE(lines({.dates = {QDate(2024, 6, 2), {}}}).empty());

    auto screen = office.open("pdaytkcost");
    // Both fields are emptied so that the range is open at either end. The seven lines stored
    // above, at 1 each, then make the total of 7.00.
    screen.type("工程代號從", "").type("至", "");
    screen.press("印表列印");
    EXPECT_THAT(printer.lines(), Contains("總計（共 7 筆） 7.00 7.00"));
}

TEST_F(Purchases, TheContractsMaterialsAreSetAgainstWhatWasBoughtForTheProject) {
    const db::Row first = purchase("P2", "F1", "E1", 0), second = purchase("P1", "F2", "E1", 0),
                  other = purchase("P3", "F1", "E2", 0), outside = purchase("P4", "F1", "E1", 0).set(inp.tkindno, "Z");
    office.store({db::Row(st::sup).set(st::sup.supno, "F1").set(st::sup.supname, QString(30, u'甲')),
                  workLine("E1", "水電工程", 1, 1).set(citem.pkno, 1), workLine("E1", "水電", 1, 1).set(citem.pkno, 2),
                  workLine("E2", "油漆", 1, 1).set(citem.pkno, 1), material("E1", 1, "G1", 60, 1),
                  material("E1", 2, "G1", 40, 1), material("E1", 1, "G2", 5, 1), material("E1", 1, "G3", 0, 1),
                  material("E2", 1, "G1", 7, 1), first, purchaseLine(first, "G1", 100, 1), second,
                  purchaseLine(second, "G1", 20, 1), other, purchaseLine(other, "G1", 3, 1), outside,
                  purchaseLine(outside, "G1", 1000, 1), purchaseLine(first, "G3", 2, 1)});
    const analysis::PurchaseStatusWanted all{.projects = {"", "E9"}, .categories = {"", "Y"}, .goods = {"", "G9"}};
    // G1 of E1 is wanted 60 + 40 = 100 times on two work lines and was bought 100 + 20 = 120
    // times, hence -20 open and 120 percent. The 1,000 of category Z lie beyond the end Y. G3 has
    // a contract quantity of 0, so its percentage stays 0. Supplier names are cut to ten wide
    // characters.
    EXPECT_EQ(fieldsOf(analysis::contractPurchaseStatus(office.data(), all),
                       {"line_no", "engeno", "goodno", "tradeqty", "inpqty", "unqty", "persent", "supname", "etname"}),
              (List{"1 E1 G1 100 120 -20 120 " + QString(10, u'甲') + " 水電工程", "2 E1 G2 5 0 5 0 水電工程",
                    "3 E1 G3 0 2 -2 0 " + QString(10, u'甲') + " 水電工程",
                    "4 E2 G1 7 3 4 42.8571 " + QString(10, u'甲') + " 油漆"}));
    analysis::PurchaseStatusWanted typed = all;
    // G2 and G3 hang on the work line 水電工程 alone, so finding them shows that 水電 also takes longer
    // types that begin with it. The material of 油漆 is left out.
    typed.type = "水電";
    EXPECT_EQ(fieldsOf(analysis::contractPurchaseStatus(office.data(), typed), {"goodno"}), (List{"G1", "G2", "G3"}));
    analysis::PurchaseStatusWanted cleared = all;
    cleared.projects.last = "";
    // Here an empty end does not mean "to the last": no code is accepted, unlike in the cost lines
    // by category.
    EXPECT_TRUE(analysis::contractPurchaseStatus(office.data(), cleared).rows.empty());
    cleared = all;
    cleared.goods = {"", "G1"};
    EXPECT_EQ(fieldsOf(analysis::contractPurchaseStatus(office.data(), cleared), {"goodno"}), (List{"G1", "G1"}));
}

TEST_F(Purchases, AProjectsPurchasesAreSplitAroundThePeriod) {
    const auto on = [](const QString& number, QDate date) {
        return purchase(number, "F1", "E1", 0).set(inp.tradedate, date);
    };
    const db::Row early = on("P1", {2024, 5, 1}), earlier = on("P2", {2024, 4, 1}), within = on("P3", {2024, 6, 10}),
                  later = on("P4", {2024, 7, 1});
    office.store({contract("E1").set(cont1.engename, "大安大樓"),
                  material("E1", 1, "G2", 1, 1).set(citemi.goodname, "水管").set(citemi.unit, "支"),
                  material("E1", 1, "G1", 1, 1).set(citemi.goodname, "電線"), material("E1", 1, "G9", 1, 1), early,
                  purchaseLine(early, "G1", 4, 50), within, purchaseLine(within, "G1", 10, 55), earlier,
                  purchaseLine(earlier, "G2", 4, 50), purchaseLine(early, "G2", 6, 60), later,
                  purchaseLine(later, "G5", 1, 9)});
    const auto names = std::vector<const char*>{"line_no", "goodno", "goodname", "qty1", "amt1",
                                                "qty2",    "amt2",   "tqty",     "tamt", "saleprice"};
    // G1 was bought for 4 × 50 = 200 before June and for 10 × 55 = 550 in June, and its price is
    // June's average, 55. G2 has nothing in June, so its earlier average is shown: (200 + 360) /
    // 10 = 56. G5 comes after the period and is missing; G9 was not bought but stands in the
    // contract.
    EXPECT_EQ(
        fieldsOf(analysis::purchasesAroundPeriod(office.data(), "E1", {QDate(2024, 6, 1), QDate(2024, 6, 30)}), names),
        (List{"1 G1 電線 4 200 10 550 14 750 55", "2 G2 水管 10 560 0 0 10 560 56", "3 G9 0 0 0 0 0 0 0"}));
    // Without a start nothing lies before the period, so everything counts as within it, and G1
    // averages 750 / 14 = 53.57. The last day belongs to the period, which brings in G5.
    EXPECT_EQ(fieldsOf(analysis::purchasesAroundPeriod(office.data(), "E1", {QDate(), QDate(2024, 7, 1)}), names),
              (List{"1 G1 電線 0 0 14 750 14 750 53.57", "2 G2 水管 0 0 10 560 10 560 56", "3 G5 0 0 1 9 1 9 9",
                    "4 G9 0 0 0 0 0 0 0"}));
    // With a start later than the end, what was bought up to the end still counts, but as bought
    // before the period.
    EXPECT_EQ(fieldsOf(analysis::purchasesAroundPeriod(office.data(), "E1", {QDate(2024, 8, 1), QDate(2024, 7, 1)}),
                       {"goodno", "qty1", "qty2"}),
              (List{"G1 14 0", "G2 10 0", "G5 1 0", "G9 0 0"}));

    auto screen = office.open("ptegio");
    screen.press("印表列印");
    EXPECT_EQ(office.messages(), Said{"請輸入工程代號"});
    EXPECT_EQ(screen.type("工程代號", "E1").text("工程名稱"), "大安大樓");
    screen.type("進貨期間從", "2024/06/01").press("印表列印");
    EXPECT_THAT(printer.lines(), Contains("1 G1 電線 4.00 200.00 10.00 550.00 14.00 750.00 55.00"));
}

TEST_F(Purchases, ProjectTotalsCountEachSlipOnceInEveryColumnThatNamesItsCategory) {
    const db::Row pipes = purchase("P1", "F1", "E1", 100, 5).set(inp.tkindno, "01"),
                  paint = purchase("P2", "F1", "E1", 200).set(inp.tkindno, "02"), none = purchase("P3", "F1", "E1", 40),
                  gone = purchase("P4", "F1", "E3", 7).set(inp.tkindno, "09");
    office.store({db::Row(st::tkind).set(st::tkind.tkindno, "01").set(st::tkind.tkindname, "水電材料"),
                  db::Row(st::tkind).set(st::tkind.tkindno, "02").set(st::tkind.tkindname, "油漆"),
                  contract("E1").set(cont1.tamount, 1000000).set(cont1.engename, "大安大樓").set(cont1.contact, "王"),
                  contract("E2").set(cont1.tamount, 500), pipes, purchaseLine(pipes, "G1", 1.005_d, 1),
                  purchaseLine(pipes, "G2", 2, 1), purchaseLine(pipes, "G3", 3, 1), paint,
                  purchaseLine(paint, "G1", 1, 1), none, purchaseLine(none, "G1", 1, 1), gone,
                  purchaseLine(gone, "G1", 1, 1), bill("D1", "E1", 600000, 0), bill("D2", "E3", 50, 0)});
    analysis::CategoryColumns columns;
    columns.names[3] = "水電材料";  // ptkind31: qty3
    columns.names[6] = " 水電材料"; // ptkind61: amount4
    columns.names[7] = "水電材料";  // ptkind62: amount4 again, counted once
    columns.names[10] = "油漆";     // ptkind71: amount5
    const rt::ReportJob job = analysis::projectTotals(office.data(), {"", "E5"}, columns);
    // Spending in E1 is 105 + 200 + 40 = 345: the slip of 105 counts once despite its three lines
    // and two columns, and P3 without a category goes to amount8. Of 600,000 billed 599,655
    // remain, 0.60 of the contract. The quantity 6.005 rounds to 6.01. E3 has no contract, so its
    // share stays 0, and its category 09, which no column names, also lands in amount8.
    EXPECT_EQ(fieldsOf(job, {"engeno", "engename", "contact", "qty3", "amount2", "amount3", "amount4", "amount5",
                             "amount8", "amount9", "amount10", "persent"}),
              (List{"E1 大安大樓 王 6.01 1000000 600000 105 200 40 345 599655 0.6", "E2 0 500 0 0 0 0 0 0 0",
                    "E3 0 0 50 0 0 7 7 43 0"}));
    EXPECT_EQ(job.variables.at("lcPtkind31"), "水電材料");
    EXPECT_TRUE(analysis::projectTotals(office.data(), {"", ""}, columns).rows.empty());
}

TEST_F(Purchases, TheTotalsScreenTakesItsCategoriesFromItsScriptAndExportsThem) {
    const db::Row pipes = purchase("P1", "F1", "E1", 100).set(inp.tkindno, "01");
    office.store({db::Row(st::tkind).set(st::tkind.tkindno, "01").set(st::tkind.tkindname, "水電材料"),
                  db::Row(enge).set(enge.engeno, "E1"), contract("E1").set(cont1.tamount, 1000), pipes,
                  purchaseLine(pipes, "G1", 4, 25)});
    // Both scripts are in place before the screen is opened. The first fills the category names,
    // and the second uses them as headings under the names lcPtkind11 and lcPtkind61.
    office.write("prg/scr_ptcontexl.js", "ooKey.ptkind11 = '水電材料'; ooKey.ptkind61 = '水電材料';");
    office.write("prg/ex_ptcontexl.js", "copytocsv('totals.csv', ['engeno', 'qty1', 'amount4', 'amount9'], "
                                        "['工程', lcPtkind11, lcPtkind61, '支出合計']);");
    auto screen = office.open("ptcontexl");
    screen.press("匯出");
    EXPECT_THAT(office.read("totals.csv").toStdString(), HasSubstr("水電材料"));
    EXPECT_THAT(office.read("totals.csv").toStdString(), HasSubstr("\"E1\",4,100,100"));
    screen.press("印表列印");
    // Nothing was billed, so the 100 spent leave -100, and -100 / 1,000 of the contract is -0.10.
    EXPECT_THAT(printer.lines(), Contains("E1 1,000.00 4.00 0.00 100.00 -100.00 -0.10"));
}

} // namespace
} // namespace test
