/*
 * Checks the ways to reach a stored quotation: the query window, the list of its hits and the
 * browse window. What a user does in a window is registered with office.when before the key or
 * button that opens it. The three quotations are stored anew for each test and differ in date,
 * telephone and fax number, so that each criterion singles one out.
 */
#include "fixture.h"

namespace {

struct Finding : QuotationTest {
    Finding() {
        // Q3 is dated 2023, not the fixture's today, and Q2 has no fax number, which puts it
        // before Q1 in the hit list.
        office.store(
            {headerRow("Q1").set(quot.engename, "甲廠房").set(quot.tel1, "02-1").set(quot.fax1, "9"),
             headerRow("Q2", 1).set(quot.engename, "乙廠房").set(quot.tel1, "03-02").set(quot.ctmno, "K001"),
             headerRow("Q3").set(quot.engename, "丙廠房").set(quot.tradedate, {2023, 1, 2}).set(quot.taxmark, 2),
             lineRow("Q2", 1, "配管")});
    }
};

TEST_F(Finding, TheQuerySearchesTodayByOneCriterion) {
    const auto answerTo = [&](const QString& caption, const QString& text) {
        return office.run("quotsfmt", {}, [&](Screen query) { query.type(caption, text).press("確定"); });
    };
    // 02 finds 02-1 but not 03-02, so a telephone number has to match from its start.
    EXPECT_EQ(answerTo("電話", "02"), "Q1");
    EXPECT_EQ(answerTo("客戶業主", "K001"), "Q2");
    // 丙 is in the name of Q3, which is of another day, so nothing is found. A number ignores the
    // date, and even the unstored Q9 comes back as typed.
    EXPECT_EQ(answerTo("工程名稱", "丙"), "");
    EXPECT_EQ(answerTo("估價單號", "Q3"), "Q3");
    EXPECT_EQ(answerTo("估價單號", "Q9"), "Q9");
    EXPECT_EQ(office.messages(), (Said{"此資料不在檔內", "資料不在檔內"}));
}

TEST_F(Finding, TheScreenMovesToAHitStaysOnQuitAndStartsOverOnNothing) {
    Screen screen = office.open("quot");
    office.when("quotsfmt", [](Screen query) { query.press("確定"); });
    office.when("lookquot", [](Screen list) {
        EXPECT_EQ(list.column("估價單號"), (Texts{"Q2", "Q1"})); // by fax number
        list.key(Qt::Key_Return);
    });
    EXPECT_EQ(screen.press("查詢").column("細目"), Texts{"配管"});
    office.when("quotsfmt", [](Screen query) { query.key(Qt::Key_Escape); });
    EXPECT_EQ(screen.press("查詢").text("估價單號"), "Q2");
    office.when("quotsfmt", [](Screen query) { query.type("工程名稱", "沒有").press("確定"); });
    EXPECT_EQ(screen.press("查詢").text("估價單號"), "Q1");
}

TEST_F(Finding, TheBrowseWindowOpensOnTheQuotationShown) {
    Screen screen = office.open("quot");
    office.when("lookquotbrs", [](Screen list) {
        EXPECT_EQ(list.column("業主名稱"), (Texts{"", "大同建設", ""}));
        EXPECT_EQ(list.column("稅別"), (Texts{"內含", "內含", "零稅"}));
        // 下筆 has moved to Q2, so one Down reaches Q3. A list that opened on Q1 would end on Q2.
        list.key(Qt::Key_Down).key(Qt::Key_Return);
    });
    EXPECT_EQ(screen.press("下筆").press("瀏灠").text("估價單號"), "Q3");
}

TEST_F(Finding, TheBrowseWindowIsOpenedAndLeftByKeysAndTheirsDoNotReachTheScreenBelow) {
    Screen screen = office.open("quot");
    office.when("lookquotbrs", [](Screen list) {
        list.key(Qt::Key_Escape).key(Qt::Key_Down); // a browse window answers no Escape
        EXPECT_TRUE(list.isOpen());
        list.key(Qt::Key_C, Qt::AltModifier);
        EXPECT_FALSE(list.isOpen());
    });
    screen.key(Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(screen.isOpen()) << "Alt+C closed only the window";
    EXPECT_EQ(screen.text("估價單號"), "Q1");
}

} // namespace
