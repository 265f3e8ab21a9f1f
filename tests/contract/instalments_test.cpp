/*
 * Drives the instalment window from the contract screen and compares the rows that F3 stores. The
 * handler for the window is registered first, since pressing 分期付款 opens it and runs the handler.
 * Edits made there reach the tables with the contract's own F3. Most figures turn on rounding,
 * where a schedule can miss the total by one.
 */
#include "data/eg/billing.h"
#include "fixture.h"

#include <QTableView>
#include <QTest>

namespace {

using eg::paysec;
using Instalments = ContractTest;

const Said doesNotAddUp{"分期明細加總總額不等於單據總計，請檢查或調整"};

TEST_F(Instalments, TheWindowStaysUntilTheScheduleGivesTheTotal) {
    db::Row item = db::Row(paysec).set(paysec.payno, "P1").set(paysec.payname, "工程款");
    office.store(item.set(paysec.payrate, 33.3333_d).set(paysec.paynote, "完工後七日內"));
    Screen screen = office.open("cont1").press("新增").addLine({{"細目", "全部"}, {"數量", "1"}, {"單價", "100000"}});
    office.when("cont1ip", [&](Screen schedule) {
        EXPECT_EQ(schedule.text("總計"), "100,000");
        schedule.type("\n1\n\nP1\n\n");
        // The middle row stays empty. 33.3333% of 100,000 rounds to 33,333 and 66.6664% to 66,666,
        // together 99,999, so Escape is refused.
        schedule.addLine({}).addLine({{"期別代號", "2"}, {"比率%", "66.6664"}});
        EXPECT_EQ(schedule.cell(0, "項目名稱"), "工程款");
        EXPECT_EQ(schedule.column("含稅金額"), (Texts{"33,333", "0", "66,666"}));
        EXPECT_TRUE(schedule.key(Qt::Key_Escape).isOpen());
        EXPECT_EQ(office.messages(), doesNotAddUp);
        // The order matters: the rate typed last does not replace the amount, as 66.7% would give
        // 66,700 and 66,667 is stored.
        schedule.typeCell(2, "未稅金額", "66667").typeCell(2, "比率%", "66.7").press("關閉");
    });
    screen.press("分期付款").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), savedQuestion);
    // The empty row is left out and the third becomes number 2. The note from the payment item is
    // cut to five characters.
    EXPECT_EQ(stored({citemip.engeno, citemip.line_no, citemip.payamt, citemip.rem}),
              (Texts{"C00001 1 33333 完工後七日", "C00001 2 66667"}));
}

// Each instalment's amount and tax are rounded apart: of 118,642 in 30/30/40 both sums are 1 over, and the guide has
// the clerk take 1 off both in the last instalment; taking it off the amount alone leaves the schedule refused.
TEST_F(Instalments, ARoundingDifferenceInBothSumsIsMendedInTheAmountAndTheTaxOfOneInstalment) {
    Screen screen = office.open("cont1").press("新增").addLine({{"細目", "全部"}, {"數量", "1"}, {"單價", "118642"}});
    screen.choose("外加");
    EXPECT_EQ(screen.text("合約總計"), "124,574");
    office.when("cont1ip", [&](Screen schedule) {
        schedule.typeCell(0, "期別代號", "1").typeCell(0, "比率%", "30");
        schedule.addLine({{"期別代號", "2"}, {"比率%", "30"}}).addLine({{"期別代號", "3"}, {"比率%", "40"}});
        EXPECT_EQ(schedule.column("未稅金額"), (Texts{"35,593", "35,593", "47,457"}));
        EXPECT_EQ(schedule.column("稅金"), (Texts{"1,780", "1,780", "2,373"}));
        EXPECT_TRUE(schedule.key(Qt::Key_Escape).isOpen());
        // 5% of 47,456 is 2,372.8, which still rounds to 2,373, so the schedule gives 124,575
        // against 124,574.
        schedule.typeCell(2, "未稅金額", "47456");
        EXPECT_TRUE(schedule.key(Qt::Key_Escape).isOpen());
        EXPECT_EQ(office.messages(), doesNotAddUp + doesNotAddUp);
        schedule.typeCell(2, "稅金", "2372").press("關閉");
    });
    screen.press("分期付款").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), savedQuestion);
    EXPECT_EQ(stored({citemip.payamt, citemip.paytax}), (Texts{"35593 1780", "35593 1780", "47456 2372"}));
}

TEST_F(Instalments, AClickStartsTheScheduleAgainAfterItsLastRowWasDeleted) {
    office.when("cont1ip", [](Screen schedule) {
        // Both stored instalments go, leaving a table without a row to click, so the click has to
        // land on the empty viewport.
        ASSERT_EQ(schedule.press("刪除一行").press("刪除一行").rowCount(), 0);
        QWidget* area = schedule.form().findChild<QTableView*>()->viewport();
        QTest::mouseClick(area, Qt::LeftButton);
        EXPECT_EQ(schedule.column("項次"), Texts{"1"});
        schedule.press("關閉");
    });
    editContract().press("分期付款");
}

TEST_F(Instalments, AnotherTaxOptionPricesEveryRowAgain) {
    // 10 × 61 + 400 is 1,010, and its tax of 50.5 rounds to 51. The instalments become 303 and 707
    // with taxes of 15.15 and 35.35, rounded down to 15 and 35.
    Screen screen = editContract().typeCell(0, "單價", "61").choose("外加");
    EXPECT_EQ(screen.text("合約總計"), "1,061");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(stored({citemip.payamt, citemip.paytax}), (Texts{"303 15", "707 35"}));

    // It is one short of the total, which does not hold up someone who only looks.
    office.when("cont1ip", [](Screen schedule) { schedule.press("關閉"); });
    screen.press("分期付款");
}

TEST_F(Instalments, ACopyOfABilledOneIsNotBilledAndARateOfZeroClearsIt) {
    office.store({headerRow("C1"), instalmentRow("C1", 1, 30, 300).set(citemip.secno, {}).set(citemip.debtno, "D1")});
    office.when("cont1ip", [](Screen schedule) {
        // The copy starts with the amount 300 but without the bill number D1. The rate 0 then sets
        // its amount to 0, and the row is stored all the same, unlike a row left wholly empty.
        schedule.press("覆製一行").typeCell(1, "期別代號", "2").typeCell(1, "比率%", "0");
        EXPECT_EQ(schedule.column("請款單號"), (Texts{"D1", ""}));
        schedule.press("關閉");
    });
    office.open("cont1").press("修改").press("分期付款").key(Qt::Key_F3);
    EXPECT_EQ(stored({citemip.payamt, citemip.debtno}), (Texts{"300 D1", "0"}));
}

} // namespace
