/*
 * Checks the margin text, the profit of quotations, the goods bought and sold, and the cost of
 * projects against figures worked out by hand. Each report test stores its rows in the office,
 * calls the analysis function on that data and compares the report's rows as plain texts. Three of
 * them also open the report's screen, print, and look for the same figures among the printed
 * lines, which brings in the formatting and the totals. Today's date and the decimals are set
 * before a test starts; a test that needs other decimals sets them before its report is made.
 */
#include "analysis/goodsflow.h"
#include "analysis/jobcost.h"
#include "analysis/profit.h"
#include "data/catalogs.h"
#include "firm.h"
#include "platform/core/big5.h"
#include "platform/db/copier.h"
#include "platform/db/dataset.h"
#include "support/print/print.h"

namespace test {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using List = QStringList;

class ProjectReports : public testing::Test {
protected:
    // The body runs after office and printer are built, so the date and the decimals apply to an
    // office that already exists. The fixed day keeps results from depending on when the tests
    // run.
    ProjectReports() {
        office.setToday({2024, 6, 15});
        setDecimals();
    }

    Office office;
    PdfPrinter printer;
};

TEST(Margin, IsWrittenInFiveCharactersAndAPercentSign) {
    // The number gets two decimals, then as many as five characters allow, and is padded on the
    // left: 5 gives " 5.00", 100 gives "100.0", -1000 keeps none. Six characters without decimals,
    // as in -10000, become asterisks. 99.996 rounds to 100.00 first and so loses a decimal.
    const std::vector<std::pair<Decimal, QString>> cases{
        {20, "20.00%"},    {100, "100.0%"},    {-50, "-50.0%"},      {5, " 5.00%"},     {0, " 0.00%"},
        {-1000, "-1000%"}, {-10000, "*****%"}, {99.996_d, "100.0%"}, {12345, "12345%"}, {-9.999_d, "-10.0%"}};
    for (const auto& [margin, text] : cases)
        EXPECT_EQ(analysis::marginText(margin), text) << margin.toString().toStdString();
}

TEST_F(ProjectReports, AQuotationsProfitIsShownPerWorkLineOrPerMaterial) {
    office.store({quotation("Q1").set(quot.ctmno, "K1"),
                  db::Row(st::ctm).set(st::ctm.ctmno, "K1").set(st::ctm.ctmname, "大同建設"),
                  quotationLine("Q1", 1, "水電", 10, 100).set(qitem.cost, 80).set(qitem.edname, "配管"),
                  quotationLine("Q1", 2, "水電", 1, 1000).set(qitem.edname, "燈具").set(qitem.sortno, 0.5_d),
                  quotationLine("Q1", 3, "水電", 2, 500).set(qitem.cost, 750).set(qitem.edname, "水塔"),
                  db::Row(qitemi)
                      .set(qitemi.quotno, "Q1")
                      .set(qitemi.pkno, 1)
                      .set(qitemi.line_no, 1)
                      .set(qitemi.goodno, "G1")
                      .set(qitemi.tradeqty, 3)
                      .set(qitemi.saleprice, 10)
                      .set(qitemi.cost, 9.5_d),
                  db::Row(qitemi)
                      .set(qitemi.quotno, "Q1")
                      .set(qitemi.pkno, 1)
                      .set(qitemi.line_no, 2)
                      .set(qitemi.goodno, "G2")
                      .set(qitemi.tradeqty, 1)
                      .set(qitemi.saleprice, 0)
                      .set(qitemi.cost, 1)});
    // The blanks around the number do not matter. 燈具 comes first through its sort number 0.5. 配管
    // sells 10 × 100 = 1,000 at a cost of 10 × 80 = 800, so 200 is 20 percent of the sale; 水塔
    // costs 2 × 750 = 1,500 and loses half of its 1,000.
    const auto workLines = analysis::quotationProfit(office.data(), " Q1 ", analysis::ProfitOf::WorkLines);
    EXPECT_EQ(fieldsOf(workLines, {"edname", "tamount", "costamt", "estprofit", "nMargin"}),
              (List{"燈具 1000 0 1000 100.0%", "配管 1000 800 200 20.00%", "水塔 1000 1500 -500 -50.0%"}));
    EXPECT_EQ(workLines.variables.at("cCtmname"), "大同建設");
    const auto materials = analysis::quotationProfit(office.data(), "Q1", analysis::ProfitOf::Materials);
    // G1 sells 3 × 10 = 30 at 3 × 9.5 = 28.5, and 1.5 is 5 percent. G2 sells for nothing, so its
    // margin is written as 0 and not divided by zero. Work lines without materials still get a row
    // of zeros.
    EXPECT_EQ(
        fieldsOf(materials, {"sortno", "edname", "goodno", "tamount", "costamt", "estprofit", "nMargin"}),
        (List{"0.5 燈具 0 0 0 0.00%", "1 配管 G1 30 28.5 1.5 5.00%", "1 配管 G2 0 1 -1 0.00%", "3 水塔 0 0 0 0.00%"}));

    auto screen = office.open("pqprofit");
    screen.press("印表列印");
    EXPECT_EQ(office.messages(), Said{"報價單號未輸入，請確認"});
    screen.type("估價單號", "Q1").press("印表列印");
    // The margin of the total comes from the sums and is no average of the lines: 700 of 3,000 is
    // 23.33 percent.
    EXPECT_THAT(printer.lines(), Contains("合計 3,000.00 2,300.00 700.00 23.33%"));
}

TEST_F(ProjectReports, GoodsBoughtAreSetAgainstGoodsSoldWithPricesAddedUp) {
    const db::Row p1 = purchase("P1", "F1", "E1", 0).set(inp.taxmark, 2), p2 = purchase("P2", "F1", "E2", 0);
    office.store({contract("E1").set(cont1.engename, "大安大樓"), p1, purchaseLine(p1, "G1", 2, 105),
                  purchaseLine(p1, "G1", 1, 12), purchaseLine(p1, "G2", 1, 10), p2, purchaseLine(p2, "G1", 100, 1),
                  db::Row(outp)
                      .set(outp.tradeno, "S1")
                      .set(outp.engeno, "E1")
                      .set(outp.taxmark, 1)
                      .set(outp.tradedate, QDate(2024, 6, 2)),
                  db::Row(opitem)
                      .set(opitem.tradeno, "S1")
                      .set(opitem.goodno, "G3")
                      .set(opitem.tradeqty, 4)
                      .set(opitem.saleprice, 50)
                      .set(opitem.rem, "售出"),
                  db::Row(opitem)
                      .set(opitem.tradeno, "S1")
                      .set(opitem.goodno, "G1")
                      .set(opitem.tradeqty, 1)
                      .set(opitem.saleprice, 200)});
    const db::Span period{QDate(), QDate(2024, 6, 15)};
    const auto names = std::vector<const char*>{"goodno", "tradeqty", "saleprice", "tradeqty2", "salepricep", "rem"};
    // Quantities and unit prices are each summed per item: G1 has 2 + 1 = 3 pieces and 105 + 12 =
    // 117. The 100 pieces of P2 belong to another project. G3 was sold but not bought, and still
    // has its row.
    EXPECT_EQ(fieldsOf(*analysis::goodsBoughtAndSold(office.data(), "E1", period, false), names),
              (List{"G1 3 117 1 200", "G2 1 10 0 0", "G3 0 0 4 50 售出"}));
    // With the last argument true the prices of P1, whose tax option is 2, lose 5 percent tax: 117
    // / 1.05 = 111.4286 and 10 / 1.05 = 9.5238. The sale slip has option 1 and keeps its 200.
    EXPECT_EQ(fieldsOf(*analysis::goodsBoughtAndSold(office.data(), "E1", period, true), names),
              (List{"G1 3 111.4286 1 200", "G2 1 9.5238 0 0", "G3 0 0 4 50 售出"}));
    EXPECT_FALSE(analysis::goodsBoughtAndSold(office.data(), "E9", period, false));
    // A project without a contract yields no report at all, while a known one without slips in the
    // period yields a report without rows. Callers have to tell the two apart.
    EXPECT_TRUE(analysis::goodsBoughtAndSold(office.data(), "E1", {QDate(), QDate(2024, 5, 1)}, false)->rows.empty());

    auto screen = office.open("pengtot2");
    screen.press("印表列印");
    EXPECT_EQ(office.messages(), Said{"工程代號未輸入!"});
    // Starting on 2 June leaves out the purchases of 1 June. What remains are the sales, so the
    // differences are negative and G2, which was just bought, disappears.
    screen.type("工程代號", "E1").type("查詢期間從", "2024/06/02").press("印表列印");
    EXPECT_THAT(printer.lines(),
                IsSupersetOf<QString>({"G1 0.00 0.00 1.00 200.00 -1.00", "G3 0.00 0.00 4.00 50.00 -4.00"}));
    EXPECT_THAT(printer.text(), Not(HasSubstr("G2")));
}

/// The sample firm's 晴川診所 (C00002) has four bills of 497,201 in all, settled whole, one of them with an allowance
/// of 59, and piece-work of 120 × 35 by E002 and 80 × 40 by E003. It gets three purchases and more wages.
TEST_F(ProjectReports, TheCostOfAProjectIsWhatItsSlipsWagesAndBillsSayByHand) {
    // Replaces the office's data with the sample firm, so the slips and wages of this test have to
    // be stored after it.
    db::replaceData(office.data(), data::catalogs(), *db::DataSet::inFolder(rt::shippedPath("SMP")));
    setDecimals(0, 2, 1);
    const db::Row p1 = purchase("P1", "F00002", "C00002", 100000, 5000),
                  p2 = purchase("P2", "F00001", "C00002", 20000, 1000),
                  p3 = purchase("P3", "F00002", "C00002", 3000, 150), p4 = purchase("P4", "F00001", "C00001", 77777);
    // P4 and the wages of 9 × 9,999 = 89,991 belong to C00001. They are there to show that neither
    // finds its way into the cost of C00002.
    office.store({p1, purchaseLine(p1, "G1", 1, 60000), purchaseLine(p1, "G2", 2, 20000), p2,
                  purchaseLine(p2, "G1", 1, 20000), p3, purchaseLine(p3, "G1", 1, 3000), p4,
                  purchaseLine(p4, "G1", 1, 77777), wageLine("E002", "C00002", 2.5_d, 1800),
                  wageLine("E001", "C00002", 3, 1800), wageLine("E002", "C00002", 1, 1800),
                  wageLine("E003", "C00001", 9, 9999)});
    // Purchases 105,000 + 21,000 + 3,150 = 129,150. Wages: E001 3 × 1,800 = 5,400; E002 4,200 + 3.5 × 1,800 = 10,500;
    // E003 3,200; 19,100 in all. Cost 148,250. Settled 497,201 less the cost is 348,951, and 325,275 less the
    // contract's tax of 23,676.
    auto screen = office.open("pengtot");
    screen.type("工程代號", "C00002").press("印表列印");
    const List lines = printer.lines();
    // Slips are listed one by one, even two of the same supplier, while wages are joined per
    // employee: E002 has 120 + 2.5 + 1 = 123.5. The matcher does not check the order of the lines.
    EXPECT_THAT(lines, IsSupersetOf<QString>(
                           {"*進料分析* 廠 商 名 稱 實付金額 稅 金 小 計", "昱泉水電材料有限公司 20000 1000 21000",
                            "晟岳電料行 100000 5000 105000", "晟岳電料行 3000 150 3150", "進料小計: 123000 6150 129150",
                            "林志明 E001 3.0 5400", "吳俊傑 E002 123.5 10500", "蔡文雄 E003 80.0 3200",
                            "人工小計: 206.5 19100", "成本合計 148250", "收款小計: 497201 497201", "成本合計 148,250",
                            "已收款（含折讓） 497,201", "稅前毛利 348,951", "扣除合約稅金後毛利 325,275"}));
    EXPECT_THAT(printer.text(), AllOf(HasSubstr("第四期 驗收尾款"), Not(HasSubstr("77777")), Not(HasSubstr("89991"))));
}

TEST_F(ProjectReports, TheCostSheetSumsBillsRoundedAndGroupsSlipsByCategory) {
    setDecimals(2, 2, 1);
    const db::Row p1 = purchase("P1", "F1", "E1", 100).set(inp.tkindno, "B"), p2 = purchase("P2", "F1", "E1", 50);
    office.store({contract("E1").set(cont1.tamount, 10500).set(cont1.tax, 500), p1, purchaseLine(p1, "G1", 1, 100), p2,
                  purchaseLine(p2, "G1", 1, 50),
                  db::Row(egtkind).set(egtkind.tkindno, "B").set(egtkind.tkindname, "材料"),
                  bill("D1", "E1", 1000, 899.6_d, 100).set(debt.sename, " 第一期 ").set(debt.rem, "一"),
                  bill("D2", "E1", 2000, 2000.5_d).set(debt.rem, QString(60, u'長'))});
    const auto sheet = *analysis::projectCost(office.data(), "E1", {.format = analysis::CostFormat::ByCategory});
    const List rows = fieldsOf(sheet, {"PTYPE", "BB1", "BB2", "XX1", "XX2"});
    // The bill's second figure is money plus allowance, 899.6 + 100 = 999.60, and its date is
    // written in the Republic's years, 2024 - 1911 = 113. The subtotal row rounds 3,000.1 to 3000,
    // while the variables below keep the fraction.
    EXPECT_THAT(rows, IsSupersetOf<QString>({"*成本分析* 單 據 類 別 實付金額 稅 金 小 計", "50.00 0.00 50.00",
                                             "材料 100.00 0.00 100.00", "第一期 113.06.30 1000.00 999.60",
                                             "收款小計: 3000 3000"}));
    // The slip without a category comes before the one in B, as an empty code sorts first.
    EXPECT_LT(rows.indexOf("50.00 0.00 50.00"), rows.indexOf("材料 100.00 0.00 100.00"));
    EXPECT_EQ(sheet.variables.at("lnTotget"), 3000.1_d);
    EXPECT_EQ(sheet.variables.at("lnTmoneypay"), 2900.1_d);
    EXPECT_EQ(sheet.variables.count("lnTotasum"), 0u);
    const auto plain = *analysis::projectCost(office.data(), "E1", {.commas = true});
    // Sixty wide characters take 120 columns in Big5, two each. The row before the last shows 50
    // columns, which is 25 of them.
    EXPECT_EQ(big5::width(plain.rows.at(plain.rows.size() - 2).value(*plain.shape->findColumn(u"BB1")).text()), 50);
    EXPECT_THAT(fieldsOf(plain, {"BB1", "XX1", "XX2"}), Contains("進料小計: 0.00 150.00"));
    EXPECT_FALSE(analysis::projectCost(office.data(), "E9", {}));
}

} // namespace
} // namespace test
