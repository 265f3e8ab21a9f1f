/*
 * Drives the wage print screens as a clerk would and compares the text that reaches the printer.
 * The fixture stores the firm and two vouchers through the ordinary save, so they become Q00001
 * and Q00002. Each test then opens a screen by name, narrows its ranges where needed, prints, and
 * checks printed lines, pages or messages.
 */
#include "data/sa/employees.h"
#include "firm.h"
#include "framework/controls/range.h"
#include "support/office/office.h"
#include "support/print/print.h"

#include <QTest>

namespace test {
namespace {

using namespace sa;
using testing::Contains;
using testing::IsSupersetOf;
using List = QStringList;

/// Two vouchers of June: S1 and S2 on E1, and S1 again with a work item that is not on file.
class Prints : public testing::Test {
protected:
    Prints() {
        foundFirm(office);
        Voucher first;
        first.set(qty.tradedate, QDate(2024, 6, 3)).line("S2", "W1", 3, 1200, 216).line("S1", "W2", 2, 1500, 90);
        // line() sets no project, so it is added before the save; the expected rows print it as E1
        // 大安大樓水電.
        first.lines.editAll([](db::Row& line) { line.set(qtitem.engeno, "E1"); });
        EXPECT_TRUE(first.save());
        Voucher second;
        // W9 is the work item missing from the file. S3's line is dated before the day S3 left.
        second.set(qty.tradedate, QDate(2024, 6, 10)).line("S1", "W9", 1, 800).line("S3", "W2", 1, 1500);
        second.lines.editAll([](db::Row& line) { line.set(qtitem.engeno, "E1"); });
        EXPECT_TRUE(second.save());
    }

    /// By the name that its kind and count give it: "pchoice_w1".
    static ui::Range& range(const Screen& screen, const QString& name) {
        auto* range = screen.form().findChild<ui::Range*>(name);
        // Throws because a reference must be returned and there is no range to refer to.
        if (!range)
            throw std::logic_error("no range " + name.toStdString());
        return *range;
    }

    Office office;
    PdfPrinter printer;
};

TEST_F(Prints, PrintsOneReportForEachStaffMemberUntilF4) {
    auto screen = office.open("pqty");
    // The screen opens with ranges taken from the stored lines: first to last voucher date, and S1
    // to S3.
    EXPECT_EQ(screen.text("查詢期間從"), "2024/06/03");
    EXPECT_EQ(range(screen, "pchoice_w1").span().last, "S3");
    EXPECT_EQ(screen.text("員工代號從"), "S1");
    screen.press("印表列印");
    EXPECT_THAT(printer.lines(), Contains("員工：S3 陳志強 計件期間：2024/06/03 至 2024/06/10"));

    QStringList shown;
    // Called for each preview window that opens. F4 goes to the first one alone, so a run that
    // went on would add further titles to `shown`.
    office.otherwise([&](QWidget& preview) {
        shown << preview.windowTitle();
        if (shown.size() == 1)
            QTest::keyClick(&preview, Qt::Key_F4);
        dismiss(preview);
    });
    screen.press("螢幕預視");
    EXPECT_EQ(shown.size(), 1) << "F4 ends the run after the report under way";
    shown.clear();
    // The same run without F4 shows one preview each for S1, S2 and S3.
    office.otherwise([&](QWidget& preview) { shown << preview.windowTitle(), dismiss(preview); });
    screen.press("螢幕預視");
    EXPECT_EQ(shown.size(), 3);
    // The handler holds `shown` by reference, and the office outlives that local, so the handler
    // is taken out.
    office.otherwise({});

    // S2 has one line: 3 x 1,200 = 3,600, less 216 tax leaves 3,384.
    range(screen, "pchoice_w1").initially("S2", "S2");
    screen.press("印表列印");
    EXPECT_THAT(printer.lines(), IsSupersetOf<QString>({"Q00001 2024/06/03 W1 綁鋼筋 3 噸 1,200 3,600 216 3,384",
                                                        "合計（共 1 筆） 3 3,600 216 3,384"}));
    range(screen, "pchoice_x1").initially(QDate(2024, 7, 1), QDate(2024, 7, 31));
    screen.press("印表列印");
    EXPECT_EQ(office.messages(), Said{"無此薪資資料"});
}

TEST_F(Prints, ListsTheLinesOfAPeriodInTheChosenOrderWithTheirTaxAndNetPay) {
    auto screen = office.open("pdqty");
    EXPECT_EQ(screen.text("工作項目從"), "");
    // Quantities 3 + 2 + 1 = 6, incomes 3,600 + 3,000 + 1,500 = 8,100, less 306 tax gives 7,794.
    // S1's 800 for W9 is in neither the subtotal nor the total.
    screen.choose("員工+日期").press("印表列印");
    EXPECT_THAT(printer.lines(), IsSupersetOf<QString>({"員工：S1 王小明",
                                                        "2024/06/03 Q00001 E1 大安大樓水電 點工 2 1,500 3,000 90 2,910",
                                                        "小計 2 3,000 90 2,910", "總計（共 3 筆） 6 8,100 306 7,794"}))
        << "the line of a work item that is not on file is left out";
    range(screen, "pchoice_x1").initially(QDate(2024, 7, 1), QDate(2024, 7, 31));
    screen.press("印表列印");
    EXPECT_EQ(office.messages(), Said{"查無資料!"});
}

TEST_F(Prints, TotalsEachStaffMemberAndListsEachOnAPageOfTheirOwn) {
    auto totals = office.open("pdqtytot");
    totals.press("印表列印");
    // Here the W9 line does count: S1 has 2 + 1 pieces and 3,000 + 800 = 3,800.
    EXPECT_THAT(printer.lines(), IsSupersetOf<QString>({"S1 王小明 3 3,800", "S2 李大同 3 3,600", "S3 陳志強 1 1,500",
                                                        "總計（共 3 人） 7 8,900"}));
    totals.form().release();
    auto perStaff = office.open("psaldqty");
    perStaff.press("印表列印");
    EXPECT_EQ(printer.pages(), 3);
    // The W9 line is listed too, with nothing printed where the work item's name would stand.
    EXPECT_THAT(printer.lines(), Contains("2024/06/10 Q00002 E1 大安大樓水電 1 800 800 0 800"));
}

TEST_F(Prints, ListsTheStaffOfTheRange) {
    auto roster = office.open("psaleslist");
    EXPECT_EQ(roster.text("員工代號從"), "");
    roster.press("印表列印");
    EXPECT_THAT(printer.lines(), Contains("S3 陳志強 C123456789 02-2700S3 2024/06/15"));
    // A range that runs backwards matches nobody, and the roster prints a "no data" line where the
    // wage reports above give a message.
    range(roster, "pchoice_w1").initially("S3", "S1");
    roster.press("印表列印");
    EXPECT_THAT(printer.lines(), Contains("（無資料）"));
}

} // namespace
} // namespace test
