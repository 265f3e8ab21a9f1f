/*
 * Checks the rankings of contract types, quotation types, owners, salespeople and goods against
 * small sets of rows whose sums can be worked out by hand. Each test stores its rows in the
 * office's database, runs a ranking on them and compares chosen fields, joined to one text per
 * group, in the order of rank. The last test goes through the screen instead and reads what it
 * prints. Whether amounts count with tax is a setting outside the fixture, so a test that switches
 * it must do so before the ranking that depends on it.
 */
#include "analysis/ranking.h"
#include "firm.h"
#include "support/data/temporary_data.h"
#include "support/print/print.h"

namespace test {
namespace {

using analysis::Ranked;
using analysis::RankingSelection;
using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using List = QStringList;

const QDate june(2024, 6, 1);

// The date is fixed at 2024-06-15, so that no result depends on the day of the run. The members
// are built before the constructor's body, which is why the body can already use the office.
class Rankings : public testing::Test {
protected:
    Rankings() {
        office.setToday({2024, 6, 15});
        setDecimals();
    }

    // Reads the database and the tax setting when it is called, so the rows must be stored and the
    // setting made before.
    rt::ReportJob job(Ranked which, const RankingSelection& selection = {}) {
        return analysis::ranking(office.data(), which, selection);
    }

    /// Each group as the texts of those fields of the member's rows.
    List ranked(Ranked which, const std::vector<const char*>& names, const RankingSelection& selection = {}) {
        // An empty field leaves no gap in the text: rank 2 with a blank type, one line and 400
        // reads "2 1 400".
        return fieldsOf(job(which, selection), names);
    }

    Office office;
    PdfPrinter printer;
};

TEST_F(Rankings, TypesCountLinesAndRankByAmountWithTheSmallerNameFirstOnATie) {
    // 水電 makes 1 × 100 + 2 × 100 + 1 × 100 = 400 over three lines. The line of GONE would lead
    // with 99999, but no contract of that number is stored, so it must not appear.
    office.store({contract("E1"), workLine("E1", "水電", 1, 100), workLine("E1", "水電", 2, 100),
                  workLine("E1", "水電", 1, 100), workLine("E1", "油漆", 4, 100), workLine("E1", "", 1, 400),
                  workLine("E1", "拆除", 1, -50), contract("E2"), workLine("E2", "木作", 1, 900),
                  workLine("GONE", "泥作", 1, 99999)});
    // The blank type ties with 水電 and 油漆 at 400 and, as the smallest name, comes first of them.
    EXPECT_EQ(ranked(Ranked::ContractTypes, {"sline", "etname", "member", "tamount1"}),
              (List{"1 木作 1 900", "2 1 400", "3 水電 3 400", "4 油漆 1 400", "5 拆除 1 -50"}));
}

TEST_F(Rankings, AGroupShowsTheFirstLineThatPassesTheFiltersAndItsContract) {
    office.store({contract("E1", "K1").set(cont1.salesno, "S1").set(cont1.deptno, "D1"),
                  contract("E2", "K2").set(cont1.salesno, "S2").set(cont1.deptno, "D2").set(cont1.tradedate, june),
                  workLine("E1", "水電", 1, 100), workLine("E2", "水電", 2, 100), workLine("E1", "水電", 4, 100),
                  workLine("E2", "油漆", 8, 10)});
    // Changed since, the first line lies last in the server's table, and first only by its identity.
    test::executeSql(office.data(),
                     "UPDATE citem SET ddesc = 'changed' WHERE row_id = (SELECT min(row_id) FROM citem)");
    const std::vector<const char*> shown{"etname", "tradedate", "ctmno", "salesno", "deptno", "tradeqty", "member"};
    // The quantity is that of the first line, 1, and not the sum of 7, while member counts all
    // three lines.
    EXPECT_EQ(ranked(Ranked::ContractTypes, shown),
              (List{"水電 2024-05-01 K1 S1 D1 1 3", "油漆 2024-06-01 K2 S2 D2 8 1"}));
    // Contract E1 is dated 2024-05-01, so June alone drops its lines. The first line of 水電 that
    // passes is then the one of E2, with quantity 2 and that contract's fields.
    EXPECT_EQ(ranked(Ranked::ContractTypes, shown, {.dates = {june, june}}),
              (List{"水電 2024-06-01 K2 S2 D2 2 1", "油漆 2024-06-01 K2 S2 D2 8 1"}));
}

TEST_F(Rankings, ManyGroupsEachKeepTheirOwnFirstContract) {
    db::Rows contracts;
    for (int i = 0; i < 1203; ++i) {
        const QString number = QString::number(i);
        contracts.push_back(contract("E" + number, "K" + number).set(cont1.amount, i).set(cont1.tamount, i));
    }
    // K7 now has two contracts and must still show E7, the one stored earlier.
    contracts.push_back(contract("F1", "K7")); // adds nothing to the amount
    office.store(contracts);
    const List owners = ranked(Ranked::Owners, {"ctmno", "engeno", "member"});
    ASSERT_EQ(owners.size(), 1203);
    for (int i = 0; i < 1203; ++i) {
        // The amount of each owner is its own number, so owner 1202 stands at index 0 and owner 0,
        // with nothing, at index 1202.
        const int owner = 1202 - i;
        EXPECT_EQ(owners[i], QString("K%1 E%1 %2").arg(owner).arg(owner == 7 ? 2 : 1));
    }
}

TEST_F(Rankings, EachLineIsTaxedAndRoundedOnItsOwn) {
    struct Case {
        const char* project;
        int taxOption;
        const char* withTax;
        const char* amount;
    };
    // The lines come to 3 × 1000 = 3000. Option 3 holds the tax already, so without tax it gives
    // 3000 / 1.05 = 2857.14; option 1 adds it, so with tax it gives 3000 × 1.05 = 3150; option 2
    // gives 3000 either way.
    const std::vector<Case> cases{{"E1", 3, "0", "2857.14"}, {"E2", 1, "1", "3150"}, {"E3", 1, "0", "3000"},
                                  {"E4", 2, "1", "3000"},    {"E5", 2, "0", "3000"}, {"E6", 3, "1", "3000"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.project);
        office.store({contract(each.project, "K1", each.taxOption), workLine(each.project, "水電", 3, 1000)});
        analysis::statisticsWithTax.set(each.withTax);
        // The rows of earlier cases stay stored, so the filter by project is what keeps them out
        // of the sum.
        EXPECT_EQ(ranked(Ranked::ContractTypes, {"tamount1"}, {.project = each.project}), List{each.amount});
    }
    // Three lines of 1 × 0.005 are 0.01 each, not 0.02 together.
    office.store({contract("E7"), workLine("E7", "弱電", 1, 0.005_d), workLine("E7", "弱電", 1, 0.005_d),
                  workLine("E7", "弱電", 1, 0.005_d)});
    // The last case left the setting at "1".
    analysis::statisticsWithTax.set("0");
    EXPECT_EQ(ranked(Ranked::ContractTypes, {"etname", "tamount1"}, {.project = "E7"}), List{"弱電 0.03"});
}

TEST_F(Rankings, QuotationsAreFilteredByStateAndClosingAndAnEmptiedEndSetsNoBound) {
    office.store({quotation("Q1").set(quot.ctmno, "K1"), quotationLine("Q1", 1, "水電", 1, 100),
                  quotation("Q2").set(quot.egflag, 2).set(quot.clsmark, 1).set(quot.ctmno, "K9"),
                  quotationLine("Q2", 1, "水電", 1, 20), quotation("Q3").set(quot.tradedate, QDate()),
                  quotationLine("Q3", 1, "油漆", 1, 5), quotation("Q4").set(quot.tradedate, QDate(2024, 7, 1)),
                  quotationLine("Q4", 1, "油漆", 1, 1000)});
    // With the start left open, Q3, which has no date, still passes; Q4 of 1 July does not.
    const db::Span untilToday{QDate(), QDate(2024, 6, 15)};
    EXPECT_EQ(ranked(Ranked::QuotationTypes, {"etname", "member", "tamount1"}, {.dates = untilToday}),
              (List{"水電 2 120", "油漆 1 5"}));
    EXPECT_EQ(ranked(Ranked::QuotationTypes, {"etname", "tamount1"}, {.dates = {}}), (List{"油漆 1005", "水電 120"}));
    EXPECT_EQ(ranked(Ranked::QuotationTypes, {"etname", "tamount1"}, {.dates = untilToday, .progress = 2}),
              List{"水電 20"});
    EXPECT_EQ(ranked(Ranked::QuotationTypes, {"etname", "tamount1"}, {.dates = untilToday, .closing = 0}),
              (List{"水電 100", "油漆 5"}));
    // From K2 with an open end lets K9 of Q2 through and keeps K1 of Q1 out. The ends of a range
    // count as inside it, as the next check on types shows.
    EXPECT_EQ(ranked(Ranked::QuotationTypes, {"etname"}, {.owners = {"K2", ""}}), List{"水電"});
    EXPECT_EQ(ranked(Ranked::QuotationTypes, {"etname"}, {.types = {"水", "水電"}}), List{"水電"});
    // A start after the end finds nothing and is no error.
    EXPECT_TRUE(job(Ranked::QuotationTypes, {.dates = {QDate(2024, 7, 2), QDate(2024, 7, 1)}}).rows.empty());
}

TEST_F(Rankings, OwnersAndSalespeopleCountEveryContractAndTheirTotalHoldsTheAmount) {
    office.store({contract("E1", "K1", 1).set(cont1.amount, 1000).set(cont1.tamount, 1050).set(cont1.salesno, "S1"),
                  contract("E2", "K1", 3).set(cont1.amount, 2100).set(cont1.tamount, 2100).set(cont1.pauseflag, 2),
                  contract("E3", "K2").set(cont1.amount, 3000).set(cont1.tamount, 3000).set(cont1.clsmark, 1),
                  contract("E4", "").set(cont1.amount, 5).set(cont1.tamount, 5).set(cont1.contype, 1)});
    // Without tax, E2 counts 2100 / 1.05 = 2000, so K1 has 1000 + 2000 = 3000 and ties with K2.
    // Neither the pause flag, the closing mark nor the contract type keeps a contract out.
    EXPECT_EQ(ranked(Ranked::Owners, {"sline", "ctmno", "member", "tamount", "engeno"}),
              (List{"1 K1 2 3000 E1", "2 K2 1 3000 E3", "3 1 5 E4"}));
    analysis::statisticsWithTax.set("1");
    // The contracts without a salesperson form a group of their own: 2100 + 3000 + 5 = 5105 with
    // tax.
    EXPECT_EQ(ranked(Ranked::Salespeople, {"sline", "salesno", "member", "tamount"}),
              (List{"1 3 5105", "2 S1 1 1050"}));
    EXPECT_EQ(ranked(Ranked::Salespeople, {"salesno"}, {.salespeople = {"S1", "S1"}}), List{"S1"});
}

TEST_F(Rankings, GoodsAddUpQuantitiesAndPricesAndGiveAnAverage) {
    office.store({contract("E1").set(cont1.deptno, "D1").set(cont1.salesno, "S1"), material("E1", 1, "G1", 3, 10),
                  material("E1", 2, "G1", 4, 12.5_d), material("E1", 1, "G2", 0, 99), material("E1", 1, "G3", 1, 7),
                  material("E1", 1, "G3", -1, 7), contract("E2").set(cont1.deptno, "D2"),
                  material("E2", 1, "G2", 1, 80)});
    // G1 averages (3 × 10 + 4 × 12.5) / 7 = 11.43, by quantity and not by line, while saleprice
    // merely adds 10 and 12.5. The quantities of G3 cancel to 0, and its average is then 0 instead
    // of a division by zero.
    EXPECT_EQ(ranked(Ranked::Goods, {"no", "goodno", "tradeqty", "nTamount", "saleprice", "saleprice2", "salesno"}),
              (List{"1 G1 7 80 22.5 11.43 S1", "2 G2 1 80 179 80 S1", "3 G3 0 0 14 0 S1"}));
    EXPECT_EQ(ranked(Ranked::Goods, {"goodno", "deptno"}, {.department = "D2"}), List{"G2 D2"});
}

TEST_F(Rankings, TheScreenPrintsTheRanksOrSaysThatNothingIsFound) {
    office.store({db::Row(st::ctm).set(st::ctm.ctmno, "K1").set(st::ctm.ctmname, "大同建設"),
                  db::Row(st::ctm).set(st::ctm.ctmno, "K2").set(st::ctm.ctmname, "信義開發"),
                  contract("E1").set(cont1.amount, 12000).set(cont1.tamount, 12000),
                  contract("E2", "K2").set(cont1.amount, 4000).set(cont1.tamount, 4000)});
    auto screen = office.open("pctmtotc");
    screen.press("印表列印");
    // The shares are of the grand total, 12,000 / 16,000 = 75%. Other printed lines, such as
    // headings, are allowed beside these.
    EXPECT_THAT(printer.lines(),
                IsSupersetOf<QString>({"1 K1 大同建設 1 12,000.00 75.00%", "2 K2 信義開發 1 4,000.00 25.00%",
                                       "總計（共 2 位） 2 16,000.00 100.00%"}));
    // Both contracts are dated 2024-05-01, one day before this start.
    screen.type("簽約日期從", "2024/05/02").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"查無資料"});
}

} // namespace
} // namespace test
