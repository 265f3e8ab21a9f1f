// A month of wages from an empty firm: two employees, a day's wages and a piece of work with a flat withholding tax
// and a bulk load, and the four wage prints.
#include "data/sa/wages.h"
#include "support/office/office.h"
#include "support/print/print.h"

using test::Screen;
using testing::IsSupersetOf;

namespace {

// Enters a small firm's wages through its screens and compares the prints with sums that can be
// done by hand. The test is one chain, in which later steps use what earlier ones saved: work
// items, employees, a voucher by the day, a voucher by the piece, then the prints. The date is
// fixed at 26 December 2026, which the prints show as 115.12.26, the year less 1911.
struct Wages : testing::Test {
    Wages() {
        office.setToday({2026, 12, 26});
        rt::Setting{'5', 100, 6}.set("0P6   "); // serial numbers P00001 on, and 6% withheld
    }

    QStringList print(Screen screen) {
        screen.press("印表列印");
        screen.form().release();
        return printer.lines();
    }

    test::Office office;
    test::PdfPrinter printer;
};

TEST_F(Wages, PaysTwoEmployeesByTheDayAndByThePieceAndPrintsWhatTheyEarned) {
    office.run("worktype", {}, [](Screen items) {
        items.press("修改").type("d01\n點工\nP01\n綁鋼筋").key(Qt::Key_F3);
        items.press("離開");
    });
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});

    Screen staff = office.open("sales").press("新增");
    // The Yes is for the question after E01 is saved, so that E02 can be typed without pressing 新增
    // again.
    office.answer(rt::Answer::Yes);
    staff.type("E01\n王小明\nWang\nA123456789\n").key(Qt::Key_F3);
    staff.type("E02\n李大同\n").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), (Said{"存檔完畢!是否繼續", "存檔完畢!是否繼續"}));
    staff.press("離開");

    Screen voucher = office.open("qty").press("新增");
    EXPECT_EQ(voucher.text("單號"), "P00001");
    voucher.key(Qt::Key_F6).type("E01\n\n1\n2200\n\nD01\n地下室清運\nE02\n\n1\n2000\n\nD01\n");
    // Set before the key that opens the rate window. One pass through it from row 0 fills the tax
    // of both rows: 6% of 2,200 is 132, and of 2,000 is 120.
    office.when("gettaxh", [](Screen rate) { rate.key(Qt::Key_F3); });
    voucher.clickCell(0, "稅額").key(Qt::Key_Menu, Qt::ControlModifier);
    EXPECT_EQ(voucher.column("稅額"), (QStringList{"132", "120"}));
    EXPECT_EQ(voucher.column("淨額"), (QStringList{"2,068", "1,880"}));
    voucher.key(Qt::Key_F3);

    voucher.press("新增");
    office.when("getallqty", [](Screen load) { load.type("加工項目", "P01").type("單價", "35").key(Qt::Key_F3); });
    voucher.press("帶入資料");
    // The load brings both employees with the item and its price, so just the quantities are
    // typed: 120 × 35 = 4,200 and 80 × 35 = 2,800.
    voucher.typeCell(0, "數量", "120").typeCell(1, "數量", "80");
    office.when("gettaxh", [](Screen rate) { rate.key(Qt::Key_F3); });
    voucher.clickCell(0, "稅額").key(Qt::Key_Menu, Qt::ControlModifier).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), (Said{"存檔完畢!是否繼續", "存檔完畢!是否繼續"}));
    EXPECT_EQ(voucher.text("單號"), "P00002");
    EXPECT_EQ(voucher.column("所得額"), (QStringList{"4,200", "2,800"}));
    EXPECT_EQ(voucher.column("稅額"), (QStringList{"252", "168"}));

    voucher.press("列印");
    EXPECT_THAT(print(office.screen("pqty")),
                IsSupersetOf<QString>({"員工：E02 李大同 計件期間：115.12.26 至 115.12.26",
                                       "P00002 115.12.26 P01 綁鋼筋 80.00 35.00 2,800 168 2,632",
                                       "合計（共 2 筆） 81.00 4,800 288 4,512"}));
    // The total adds up both vouchers: 2,200 + 2,000 + 4,200 + 2,800 = 11,200, less 672 tax leaves
    // 10,528.
    EXPECT_THAT(print(office.open("pdqty").choose("員工+日期")),
                IsSupersetOf<QString>({"員工：E01 王小明", "115.12.26 P00001 點工 1.00 2,200.00 2,200 132 2,068",
                                       "小計 121.00 6,400 384 6,016", "總計（共 4 筆） 202.00 11,200 672 10,528"}));
    EXPECT_THAT(
        print(office.open("pdqtytot")),
        IsSupersetOf<QString>({"E01 王小明 121.00 6,400", "E02 李大同 81.00 4,800", "總計（共 2 人） 202.00 11,200"}));
    EXPECT_THAT(print(office.open("psaldqty")),
                IsSupersetOf<QString>({"115.12.26 P00002 綁鋼筋 120.00 35.00 4,200 252 3,948",
                                       "王小明 小計 121.00 6,400 384 6,016", "李大同 小計 81.00 4,800 288 4,512"}));
}

} // namespace
