/*
 * Prints contracts and reports and checks the text that comes out. The fixture stores five
 * contracts, each differing in a mark that decides which report takes it up. A test opens a
 * window, makes its choices and calls print, which presses the button and returns the printed
 * text. Choices stay set in a window between prints, so the order of steps within a test matters.
 */
#include "data/eg/billing.h"
#include "data/st/goods.h"
#include "fixture.h"
#include "support/print/print.h"

#include <QImage>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

struct Printing : ContractTest {
    Printing() {
        // A real picture must lie in the office's folder, since the line names it by file name
        // alone. The second remark, 待補照片, has no picture, and the forms with attachments print it
        // nonetheless.
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        photo.save(office.path("a.png"));
        db::Row header = concluded("C1", 1, 1050).set(cont1.amount, 1000).set(cont1.tax, 50).set(cont1.salesno, "S1");
        db::Row pipes = lineRow("C1", 1, "配管", 2, 300).set(citem.etname, "水電").set(citem.ctmno, "K001");
        // C1 is the full example, C2 has dmark 2, C3 is not closed, C4 has contype 1, and C5 is
        // neither concluded nor given lines. The sub-line 孤兒 hangs on key 9, which no line has,
        // and its goods number G2 is not stored either.
        office.store({header.set(cont1.ctmno, "K001").set(cont1.engename, "廠房增建"),
                      pipes.set(citem.atfname1, "a.png").set(citem.atrem1, "施工前").set(citem.atrem2, "待補照片"),
                      lineRow("C1", 2, "燈具", 4, 100).set(citem.etname, "水電"),
                      subLineRow("C1", 1, " 彎頭", 35).set(citemi.goodno, "G1"),
                      subLineRow("C1", 9, "孤兒").set(citemi.goodno, "G2"), concluded("C2", 3, 100).set(cont1.dmark, 2),
                      concluded("C3", 2, 700).set(cont1.clsmark, 0), lineRow("C3", 1, "油漆", 1, 700),
                      concluded("C4", 2, 9).set(cont1.contype, 1), lineRow("C4", 1, "雨遮", 1, 9),
                      subLineRow("C4", 1, "浪板"), headerRow("C5"), db::Row(enge).set(enge.engeno, "C1"),
                      db::Row(enge).set(enge.engeno, "C5"), db::Row(st::goods).set(st::goods.goodno, "G1")});
    }
    // Sets both marks that the reports start from; C3 takes clsmark back to 0. Amount and tax are
    // left unset, so a report has to derive them from the total unless the caller adds them, as
    // for C1.
    static db::Row concluded(const QString& number, int taxOption, Decimal total) {
        db::Row header = headerRow(number).set(cont1.pauseflag, 1).set(cont1.clsmark, 1);
        return header.set(cont1.taxmark, taxOption).set(cont1.tamount, total);
    }
    // The text is that of the latest print, not a running collection: tests check that a later
    // print lacks what an earlier one held.
    std::string print(Screen window) {
        window.press("印表列印");
        return printer.text();
    }

    test::PdfPrinter printer;
};

TEST_F(Printing, EachFormAddsItsPartsToThePricedLines) {
    office.open("cont1").press("列印");
    for (const QString form : {"標準", "標準+細項", "標準+附件", "標準+細項+附件"}) {
        SCOPED_TRACE(form.toStdString());
        const std::string text = print(office.screen("pcont1").choose(form));
        EXPECT_THAT(text, AllOf(HasSubstr("大同建設"), HasSubstr("林業務"), HasSubstr("配管 2.00 300.00 600"),
                                HasSubstr("總計 1,050"), HasSubstr("壹仟伍拾圓整")));
        // Without sub-lines find gives npos, the largest value, so the comparison is false. With
        // them it is true only if 彎頭 stands before the next line, under its own one.
        EXPECT_EQ(text.find("彎頭 1.00 35.00") < text.find("燈具"), form.contains("細項"));
        for (const char* attached : {"施工前", "a.png", "待補照片"})
            EXPECT_EQ(text.find(attached) != std::string::npos, form.contains("附件")) << attached;
    }
}

TEST_F(Printing, EveryFormPrintsTheInstalmentScheduleUnderTheLinesAndOnlyWhereThereIsOne) {
    const auto instalment = [](int place, const char* phase, const char* name, const char* item, int rate) {
        // With a contract of 1,000, one per cent is 10, and the tax of 5% is half the rate: 30
        // gives 300 and 15, 70 gives 700 and 35. Both rates are even, so the integer division
        // loses nothing.
        return db::Row(citemip)
            .set(citemip.engeno, "C1")
            .set(citemip.line_no, place)
            .set(citemip.secno, phase)
            .set(citemip.sename, name)
            .set(citemip.payno, item)
            .set(citemip.payrate, rate)
            .set(citemip.payamt, rate * 10)
            .set(citemip.paytax, rate / 2);
    };
    // Stored in reverse to show that the print sorts by place. P9 has no payment item, so its code
    // is printed in place of a name, and without a date its row ends at the tax. The year 2024
    // prints as 113, counted from 1911.
    office.store({instalment(2, "02", "完工", "P9", 70),
                  instalment(1, "01", "訂金", "P1", 30).set(citemip.ppaydate, QDate(2024, 6, 1)),
                  db::Row(eg::paysec).set(eg::paysec.payno, "P1").set(eg::paysec.payname, "簽約款")});
    Screen screen = office.open("cont1").press("列印");
    for (const QString form : {"標準", "標準+細項", "標準+附件", "標準+細項+附件"}) {
        SCOPED_TRACE(form.toStdString());
        const std::string text = print(office.screen("pcont1").choose(form));
        EXPECT_THAT(text,
                    AllOf(HasSubstr("分期付款明細\n期別 請款項目 比率% 未稅金額 稅金 預計請款日\n"
                                    "01 訂金 簽約款 30 300 15 113.06.01\n02 完工 P9 70 700 35\n合計 100 1,000 50"),
                          HasSubstr("總計 1,050")));
        EXPECT_LT(text.find("燈具"), text.find("分期付款明細"));
    }
    // The next contract is C3, which has a line but no instalments; C2 is passed over.
    screen.press("下筆");
    EXPECT_THAT(print(office.screen("pcont1").choose("標準")), AllOf(HasSubstr("油漆"), Not(HasSubstr("分期付款"))));
}

TEST_F(Printing, EveryPageOfALongContractBearsItsNumber) {
    // Eighty more lines carry the contract over one page. Their keys start at 10, clear of the
    // keys 1, 2 and 9 in use.
    for (int key = 10; key < 90; ++key)
        office.store(lineRow("C1", key, "插座"));
    office.open("cont1").press("列印");
    for (const QString form : {"標準", "標準+附件", "標準+細項+附件"}) {
        const QString text = QString::fromStdString(print(office.screen("pcont1").choose(form)));
        // The number must stand once on each page and nowhere else for the counts to agree.
        EXPECT_EQ(text.count("C1"), printer.pages());
        EXPECT_GT(printer.pages(), 1);
    }
}

TEST_F(Printing, ThePrintWindowFollowsItsScreenAndClosesWithIt) {
    Screen screen = office.open("cont1").press("列印");
    Screen window = office.screen("pcont1");
    screen.press("下筆");
    EXPECT_THAT(print(window), HasSubstr("油漆"));
    // The field keeps the code it opened with, although the print already shows the contract the
    // screen moved to.
    EXPECT_EQ(window.text("工程代號"), "C1");
    // The last contract, C5, has no lines, so there is nothing to print.
    screen.press("尾筆");
    window.press("印表列印");
    EXPECT_EQ(office.messages(), Said{"查無資料"});
    screen.press("離開");
    EXPECT_FALSE(window.isOpen());
}

TEST_F(Printing, TheLineReportsStartWithWhatIsConcludedAndClosed) {
    Screen lines = office.open("pcont1i");
    EXPECT_THAT(print(lines), AllOf(HasSubstr("大同建設"), HasSubstr("總計 1,000")));
    // 孤兒 is listed though its line is missing, while 浪板 belongs to C4 and is left to the report on
    // additions.
    EXPECT_THAT(print(lines.choose("細項表")),
                AllOf(HasSubstr("配管 G1 彎頭"), HasSubstr("孤兒"), Not(HasSubstr("浪板"))));
    EXPECT_THAT(print(lines.choose("大項表").choose("未結案")), HasSubstr("總計 700"));
    // 未結案 is still chosen, which leaves C3, and C3 has no salesman. S1 therefore finds nothing,
    // although C1 is his.
    lines.type("業務代號", "S1").press("印表列印");
    EXPECT_EQ(office.messages(), Said{"無此期間資料"});

    Screen added = office.open("pcont1iadd");
    EXPECT_THAT(print(added), AllOf(HasSubstr("雨遮"), HasSubstr("總計 9")));
    EXPECT_THAT(print(added.choose("細項表")), HasSubstr("浪板"));
    Screen goods = office.open("pgcont1i");
    EXPECT_THAT(print(goods), AllOf(HasSubstr("彎頭"), Not(HasSubstr("孤兒"))));
    // This report prints a page saying that there is no data, where the line report above gives a
    // message.
    EXPECT_THAT(print(goods.type("工程名稱", "沒有")), HasSubstr("無資料"));
}

TEST_F(Printing, TheTotalsAreSplitIntoNetAndTax) {
    Screen totals = office.open("ptcont1");
    // C1 brings its stored 1,000 and 50. C2 has a total of 100 with the tax inside: 100 / 1.05 is
    // 95.24, so 95 and 5. C3 is not closed and is missing from the sum.
    EXPECT_THAT(print(totals), AllOf(HasSubstr("1,000 50 1,050"), HasSubstr("95 5 100"), HasSubstr("1,095 55 1,150")));
    // C2 has no salesman, and its group comes before that of 林業務.
    EXPECT_THAT(print(totals.choose("依業務+日期")), testing::ContainsRegex("95 5 100.*林業務.*1,000 50 1,050"));
    EXPECT_THAT(print(totals.choose("未結案")), AllOf(HasSubstr("結案狀態：未結案"), HasSubstr("700 0 700")));
}

} // namespace
