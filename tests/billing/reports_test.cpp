/*
 * Prints the billing reports, mostly through their screens and in places straight from the
 * functions that build them, and compares the printed lines with fixed figures. The fixture stores
 * one small set of bills and receipts before each test, and a test adds only what it needs beyond
 * that. Within a test one screen usually serves several prints, so a choice made in one step still
 * holds in the next and the order of the steps matters.
 */
#include "billing/reports/bills.h"
#include "firm.h"
#include "support/office/office.h"
#include "support/print/print.h"

namespace test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using List = QStringList;

/// E1 has a bill of May, of June and of July; E2 a tax-included one of June, which is paid.
class Reports : public testing::Test {
protected:
    // Bills are numbered in the order they are saved, D00001 to D00004, and receipts likewise,
    // R00001 and R00002. The tests name them by these numbers, so another one has to be saved
    // after them. The checks are EXPECT because an ASSERT returns, which a constructor does not
    // allow.
    Reports() {
        foundFirm(office);
        EXPECT_TRUE(Bill().of("E1", 100).instalment("A1").set(debt.tradedate, QDate(2024, 5, 31)).save());
        Bill june;
        // 10,000 less the retention of 1,000 is 9,000, and with 450 tax the bill comes to 9,450.
        june.of("E1", 9000).instalment("A2").set(debt.satamo, 10000).set(debt.saprice, 1000).set(debt.tax, 450);
        june.set(debt.taxmark, 1).set(debt.sename, "完工").set(debt.accno, "B1").line(1, 10, 9000);
        june.lines.set(debtitem.edname, "配管");
        EXPECT_TRUE(june.save());
        EXPECT_TRUE(Bill().of("E1", 700).set(debt.secno, "A3").set(debt.tradedate, QDate(2024, 7, 1)).save());
        EXPECT_TRUE(Bill().of("E2", 105).set(debt.taxmark, 3).save());

        // Cash 60, discount 10 and the cheque of 5,000 make 5,070. The lines place 70 on D00001,
        // which leaves 30 of its 100 open, and 5,000 on D00002, which leaves 4,450.
        Receipt first;
        first.of("E1", 60, 10).pays("D00001", 60, 10).pays("D00002", 5000).cheque("K1", 5000);
        first.cheques.set(egcheckin.cashdate, QDate(2024, 6, 14));
        first.cheques.set(egcheckin.pcashdate, QDate(2024, 6, 17));
        EXPECT_TRUE(first.save());
        // Dated before R00001 although numbered after it, so a list by date and a list by number
        // differ.
        EXPECT_TRUE(Receipt().of("E2", 105).pays("D00004", 105).set(egcashin.datadate, QDate(2024, 6, 1)).save());
    }

    List print(Screen& screen) {
        screen.press("印表列印");
        return printer.lines();
    }

    Office office;
    PdfPrinter printer;
};

TEST_F(Reports, ABillIsPrintedAsStoredInEachFormat) {
    auto screen = office.open("pdebt", {"D00002"});
    EXPECT_THAT(print(screen), IsSupersetOf<QString>({"完工 工程款 外加 10,000", "減：保留款 1,000", "請款合計 9,450",
                                                      "合約總額 21,000 累計已收 5,070 合約未收 15,930"}));
    EXPECT_THAT(printer.text(), HasSubstr("123-45-678901"));
    EXPECT_THAT(print(screen.choose("印收款明細")), Contains("R00001 2024/06/15 60 5,000 10 5,070"));
    EXPECT_THAT(print(screen.choose("印請款明細")), Contains("1 配管 10 9,000"));

    screen.form().release();
    // D00001 was saved without detail lines, so this format has nothing to print.
    office.open("pdebt", {"D00001"}).choose("印請款明細").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"查無資料"});
}

TEST_F(Reports, EverySheetOfALongBillNamesItAndALineWithoutATypeIsNotUnderAnothers) {
    Bill bill("D00001");
    // The last of the 60 lines has no type and follows one of 水電; it must get the heading 其他
    // instead.
    for (int line = 0; line < 60; ++line) {
        bill.line(0, 1, 1).lines.set(debtitem.edname, "配管");
        bill.lines.set(debtitem.etname, line < 59 ? "水電" : "");
    }
    ASSERT_TRUE(bill.save());
    EXPECT_THAT(printedLines(billing::billPrint(office.data(), "D00001", billing::BillFormat::WithLines)),
                IsSupersetOf<QString>({"請款單號：D00001 工程名稱：大安大樓水電", "其他"}));
}

TEST_F(Reports, MergedBillsAreOfOneDateOrOfARangeOfPhases) {
    auto screen = office.open("pdebta");
    screen.press("印表列印");
    EXPECT_EQ(office.messages(), Said{"工程代號未輸入"});
    EXPECT_EQ(screen.type("工程代號", "E1").text("工程名稱"), "大安大樓水電");
    // The date that the screen opens with takes in the June bill alone. With the date emptied and
    // phases from A2 on, July's 700 joins it: 9,700 + 450 = 10,150.
    EXPECT_THAT(print(screen), Contains("合計 9,000 450 9,450"));
    EXPECT_THAT(print(screen.type("請款日期", "").type("期別:從", "A2")), Contains("合計 9,700 450 10,150"));

    ASSERT_TRUE(Receipt().of("E1", 100.5_d).save());
    // The cash is 60 + 100.5 = 160.5, without cheque or discount. Merged bills round it to 161,
    // while a single bill keeps the half.
    EXPECT_EQ(billing::mergedBills(office.data(), "E1", {}, {}).variables.at("nCashpay"), 161);
    EXPECT_EQ(billing::billPrint(office.data(), "D00001", billing::BillFormat::Sheet).variables.at("nCashpay"),
              160.5_d);
}

TEST_F(Reports, TheScheduleOfAnAddedContractComesOnlyAfterItsMainContracts) {
    // E0 sorts before E1, so an order by project code alone would put the added contract first.
    office.store(
        {db::Row(cont1).set(cont1.engeno, "E0").set(cont1.contype, 1).set(cont1.mengeno, "E1").set(cont1.amount, 80),
         db::Row(citemip).set(citemip.engeno, "E0").set(citemip.secno, "B1").set(citemip.payamt, 80)});
    auto screen = office.open("pcont1ip");
    EXPECT_FALSE(screen.shows("加入追加案"));
    EXPECT_THAT(print(screen.type("工程代號", "E1")),
                IsSupersetOf<QString>({"A1 簽約 工程款 30 6,000 300 6,300 D00001", "總計 20,000 1,000 21,000"}));

    const rt::ReportJob job = billing::paymentSchedule(office.data(), "E1", true);
    EXPECT_EQ(listed(job.rows, {citemip.secno, *job.shape->findColumn(u"tp")}),
              (List{"A2 合約", "A1 合約", "B1 追加"}));
    EXPECT_EQ(job.variables.at("lnAmount2"), 80);
    EXPECT_THAT(printedLines(job), Contains("總計 20,080 1,000 21,080"));
    // Asked for by its own code, an added contract gives no rows.
    EXPECT_TRUE(billing::paymentSchedule(office.data(), "E0", false).rows.empty());
}

TEST_F(Reports, ReceivablesAreSelectedByWhatIsPaidAndCanShowTheIncludedTax) {
    auto screen = office.open("pdaydeb");
    // Billed 100 + 9,450 + 700 + 105 = 10,355, received 60 + 5,000 + 105 = 5,165, discount 10,
    // which leaves 5,180.
    EXPECT_THAT(print(screen), Contains("總計（共 4 筆） 10,355 5,165 10 5,180"));
    EXPECT_THAT(print(screen.choose("客戶+請款日")), Contains("小計 10,250 5,060 10 5,180"));
    // E2's bill alone is fully paid; its 105 includes the tax and is shown as 100 + 5.
    EXPECT_THAT(print(screen.choose("已收").press("列印稅額")), Contains("總計（共 1 筆） 100 5 105 105 0"));
    // 已收 is still chosen, and the A2 bill is only paid in part.
    screen.type("請款期別", "A2").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"查無資料"});
    EXPECT_THAT(print(screen.choose("未收")), Contains("總計（共 1 筆） 9,000 450 9,450 5,000 4,450"));
}

TEST_F(Reports, StatisticsSplitWhatIsOutstandingAroundTheMonthAndLeaveOutWhatIsSettled) {
    auto screen = office.open("pdaydebt");
    // What is open is split into 30 from May, 4,450 from June and 700 from July, 5,180 together.
    EXPECT_THAT(print(screen), Contains("E1 大安大樓水電 30 9,450 5,000 4,450 700 0 5,180"));
    EXPECT_THAT(printer.text(), Not(HasSubstr("信義")));
    EXPECT_THAT(print(screen.choose("依客戶")), Contains("C1 大安建設 30 9,450 5,000 4,450 700 0 5,180"));
    screen.type("工程代號從", "E2").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"無資料"});
}

TEST_F(Reports, AReceiptsAmountsStandOnItsLastDetailRowOnly) {
    ASSERT_TRUE(Receipt().of("E1", 7).save());
    auto screen = office.open("pdayci");
    // Cash is 60 + 105 + 7 = 172. The receipt of 7 has no detail lines, so the detailed list below
    // leaves it out and totals 165.
    EXPECT_THAT(print(screen), Contains("總計（共 3 筆） 172 5,000 10 5,182"));
    EXPECT_THAT(
        print(screen.choose("明細")),
        IsSupersetOf<QString>({"2024/06/01 R00002 請款 D00004 2024/06/15 E2 105 105 105 105",
                               "2024/06/15 R00001 請款 D00001 2024/05/31 E1 100 60",
                               "R00001 票據 K1 2024/06/14 5,000 60 5,000 10 5,070", "總計 5,165 165 5,000 10 5,175"}));
}

TEST_F(Reports, ChequesAreListedByTheChosenDate) {
    auto screen = office.open("pdayckin");
    // The cheque's two dates lie on either side of the range that the screen opens with: the 14th
    // is inside, the 17th is not.
    EXPECT_THAT(print(screen), Contains("2024/06/14 2024/06/17 K1 大安建設 R00001 2024/06/15 5,000"));
    screen.choose("依預估兌現日期").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"查無資料"});
}

} // namespace
} // namespace test
