// A waiter orders on the bench's ordering screen by touching its buttons; the order buffer, the boxes, the messages
// and the bytes on the pole display tell what the buttons did.
#include "restaurant.h"
#include "support/terminal.h"

#include "touch/ordering/common.h"

#include "data/st/customers.h"
#include "data/st/goods.h"

#include "platform/core/big5.h"

#include <QInputDialog>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

using touch::opitem_v;

// Fixture for the ordering screen in its menu layout. Screen and tests share the scratch database
// of the base fixture, and the messages the screen raises are collected in `said`.
class Ordering : public test::Restaurant {
protected:
    // The base runs first because it creates the database the screen is built on. The screen is
    // shown because touch() fails on a hidden widget.
    void SetUp() override {
        Restaurant::SetUp();
        screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Menu);
        screen->resize(1200, 720);
        screen->show();
    }
    // The screen goes first, while the message handler and the settings it worked with are still
    // in place; the base then removes the one and restores the others.
    void TearDown() override {
        screen.reset();
        Restaurant::TearDown();
    }
    // Looked up through `screen` at each call, so it follows a test that builds a new screen. A
    // reference kept across such a replacement would dangle.
    touch::OrderingHost& host() { return screen->host; }
    // `index` counts from 0 in buffer order, whereas line_no and pkno start at 1. Tests assert the
    // order's size before they read a line.
    const db::Row& line(int index) { return host().order.lines().at(size_t(index)); }
    std::unique_ptr<bench::OrderingScreen> screen;
};

using test::Terminal;

// One menu press fills two grids: the kinds of the menu and the goods of its first kind, with no
// kind touched yet.
TEST_F(Ordering, MenuPressFillsKindsAndGoodsAndThePagerTurnsThePage) {
    touch(*screen, "mbtn1");
    EXPECT_EQ(host().ptsmenuno, "M01");
    EXPECT_EQ(host().kindctn.pages, 1);
    EXPECT_EQ(host().kindctn[1].caption, "麵食");
    EXPECT_EQ(host().ptskno, 1);
    // Eight goods on eight buttons: seven a page and the pager in the last slot.
    EXPECT_EQ(host().goodctn.pages, 2);
    // Slot 7 holds the last good of the page. Slot 8 is hidden although an eighth good exists,
    // because the pager stands in its place.
    EXPECT_EQ(host().goodctn[7].caption, "乾拌麵");
    EXPECT_FALSE(host().goodctn[8].visible);
    EXPECT_TRUE(host().goodctn.point1.visible);
    EXPECT_EQ(host().goodctn[1].pprice, 130) << "the goods master's price comes before the menu's";
    EXPECT_EQ(host().goodctn[2].pprice, 60);
    EXPECT_EQ(touch::priceText(host().goodctn[1].pprice), "NT$130");

    // Searched inside goodctn because other grids have a point1 of their own; the taste grid's
    // pager carries the same name.
    QWidget* pager = screen->findChild<QWidget*>("goodctn")->findChild<QWidget*>("point1");
    QTest::mouseClick(pager->findChild<QWidget*>("nextbtn"), Qt::LeftButton);
    EXPECT_EQ(host().goodctn.page, 2);
    // Page 2 starts with good 8, the first after the seven of page 1, and has nothing else to
    // show.
    EXPECT_EQ(host().goodctn[1].caption, "什錦湯麵");
    EXPECT_FALSE(host().goodctn[2].visible);
    QTest::mouseClick(pager->findChild<QWidget*>("backbtn"), Qt::LeftButton);
    EXPECT_EQ(host().goodctn.page, 1);
    EXPECT_EQ(host().goodctn[1].caption, "牛肉麵");

    touch(*screen, "kbtn2");
    EXPECT_EQ(host().goodctn.page, 1);
    EXPECT_EQ(host().goodctn[1].caption, "商業套餐");
    EXPECT_EQ(host().goodctn[1].foreColor, 0x0000A0) << "the kind's colour stands behind the goods row's";
}

/// The goods grid as the waiter sees it: the page, the captions shown, and "+" when the pager is there.
QString shownGoods(const touch::OrderingHost& host) {
    // Only visible buttons count, since a slot that is not in use stays in the grid as a hidden
    // button.
    QStringList captions;
    for (const touch::ButtonState& button : host.goodctn.buttons)
        if (button.visible)
            captions << button.caption;
    // Seven goods with a pager give "1 麵1-麵7 +", a single good gives "1 麵1" with no dash, and an
    // empty grid gives "1 " with its trailing blank, which the expected values include.
    return QString::number(host.goodctn.page) + " " +
           (captions.empty() ? QString() : captions.front() + (captions.size() > 1 ? "-" + captions.back() : "")) +
           (host.goodctn.point1.visible ? " +" : "");
}

// Runs the pager over goods counts on both sides of a page's end: 7 needs no pager, 8 does, 14
// fills two pages exactly and 15 opens a third.
TEST_F(Ordering, TheGoodsPagerShowsEveryPageOfAKindAndStopsAtItsLast) {
    const auto& lines = touch::menu::tsmmg.local;
    // Replaces the goods of menu M01, kind 1, with the given number of generated rows. The grid
    // shows them only after the next menu press.
    const auto kindWith = [&](int goods) {
        // The old rows go before the new ones are written, so a case does not inherit goods, or
        // their keys, from the case before it.
        test::executeSql(*data, "DELETE FROM tsmmg WHERE tsmno = 'M01' AND kpkno = 1");
        db::Transaction writing(*data);
        for (int n = 1; n <= goods; ++n)
            writing.insert(db::Row(lines)
                               .set(lines.tsmno, "M01")
                               .set(lines.kpkno, 1)
                               .set(lines.pkno, 100 + n)
                               .set(lines.line_no, n)
                               .set(lines.goodno, QString("X%1").arg(n))
                               .set(lines.goodname2, QString("麵%1").arg(n)));
        writing.commit();
    };
    // One pointer serves all the cases because this test keeps the same screen throughout.
    QWidget* pager = screen->findChild<QWidget*>("goodctn")->findChild<QWidget*>("point1");
    // Presses a pager button and returns what the grid shows afterwards.
    const auto turn = [&](const char* button) {
        QTest::mouseClick(pager->findChild<QWidget*>(button), Qt::LeftButton);
        return shownGoods(host());
    };
    // Eight buttons: seven goods a page and the pager on the eighth. Next is pressed until the page stays, then back.
    const std::vector<std::pair<int, QStringList>> cases{
        {0, {"1 "}},
        {1, {"1 麵1"}},
        {7, {"1 麵1-麵7"}},
        {8, {"1 麵1-麵7 +", "2 麵8 +", "2 麵8 +", "1 麵1-麵7 +"}},
        {14, {"1 麵1-麵7 +", "2 麵8-麵14 +", "2 麵8-麵14 +", "1 麵1-麵7 +"}},
        {15, {"1 麵1-麵7 +", "2 麵8-麵14 +", "3 麵15 +", "3 麵15 +", "2 麵8-麵14 +"}},
        {20, {"1 麵1-麵7 +", "2 麵8-麵14 +", "3 麵15-麵20 +", "3 麵15-麵20 +", "2 麵8-麵14 +"}},
    };
    // Each case records the first page, the page after each Next, and the page after one Back.
    // With 15 goods that is pages 1, 2, 3, 3, 2.
    for (const auto& [goods, expected] : cases) {
        kindWith(goods);
        touch(*screen, "mbtn1");
        QStringList seen{shownGoods(host())};
        // Next is pressed until two successive readings are equal, which means the page stayed.
        // With 8 goods the readings are page 1, page 2, page 2, and the loop ends. The limit of 10
        // readings ends it even if the pager never settles.
        while (host().goodctn.point1.visible && seen.size() < 10 &&
               (seen.size() < 2 || seen.last() != seen[seen.size() - 2]))
            seen << turn("nextbtn");
        if (host().goodctn.point1.visible)
            seen << turn("backbtn");
        EXPECT_EQ(seen, expected) << goods << " goods";
    }

    // Goods removed since the page before was shown: the page turned to is empty, and the pager goes with it.
    kindWith(8);
    // Loads the eight goods first, so the grid has its pager before the eighth row is deleted
    // behind its back.
    touch(*screen, "mbtn1");
    test::executeSql(*data, "DELETE FROM tsmmg WHERE tsmno = 'M01' AND kpkno = 1 AND line_no > 7");
    // The page number still advances to 2, but neither captions nor "+" follow it: the goods are
    // read again when the page turns.
    EXPECT_EQ(turn("nextbtn"), "2 ");
}

// Follows one good with a size and seasonings from the choice window to the order line, the total
// boxes and the bytes sent to the pole display.
TEST_F(Ordering, GoodsWithASizeAndSeasoningsReachThePoleDisplay) {
    Terminal terminal;
    // Puts the test terminal behind the pole display whatever number is asked for. It has to be in
    // place before the good is touched, since that touch sends the text.
    host().pole.device = [&](int) { return terminal.device(); };
    set({'3', 91}, "1");
    set({'8', 396}, "0");
    set({'7', 367}, "0");
    set({'8', 397, 2}, "20");
    touch(*screen, "mbtn1");
    // Queued before the touch that opens the window: that touch does not return until the window
    // closes, so the clerk has to run from the window's own event loop.
    inWindow("tsbomadd1", [&](QDialog& window) {
        touch(window, "gbtns2"); // 大碗
        touch(window, "gbtno1"); // 辣度, one choice
        touch(window, "gbtnoi2");
        touch(window, "gbtnoi3"); // 大辣 replaces 小辣
        touch(window, "gbtno2");  // 加料, at most two
        touch(window, "gbtnoi1");
        touch(window, "gbtnoi2");
        touch(window, "gbtnoi3"); // a third is refused
        press(window, "確定");
    });
    touch(*screen, "gbtn1");

    // One message in all: replacing 小辣 by 大辣 is silent, and only the third pick of 加料 is refused.
    EXPECT_EQ(said, QStringList{"S最多只能選2項"});
    ASSERT_EQ(host().order.size(), 1);
    const db::Row& main = line(0);
    EXPECT_EQ(main[opitem_v.line_no], 1);
    EXPECT_EQ(main[opitem_v.pkno], 1);
    EXPECT_EQ(main[opitem_v.saleprice2], 150) << "the size's price";
    EXPECT_EQ(main[opitem_v.saleprice], 185) << "150 + 5 + 20 + 10";
    // The size comes first, then a slash, then the seasonings. A seasoning with a surcharge shows
    // it in brackets.
    EXPECT_EQ(main[opitem_v.rem], "大碗/大辣(+5),加麵(+20),加蛋(+10)");
    // Each pick is a comma, the group's code padded with blanks, and the item's number. 加麵 and 加蛋
    // were touched as buttons 1 and 2 but are stored as 4 and 5, so the number is the item's key
    // and not its slot.
    EXPECT_EQ(main[opitem_v.omemo], ",HOT                          3,ADD                          4"
                                    ",ADD                          5");
    EXPECT_EQ(main[opitem_v.smemo], "         2") << "memos keep their blanks";
    EXPECT_EQ(host().boxes.getkey6, 185);
    // 185 × 1.05 is 194.25, shown as 194 because amounts are set to no decimals. getkey6 keeps the
    // 185 before tax.
    EXPECT_EQ(host().boxes.stextbox3, 194) << "三聯 adds 5% tax, rounded";
    EXPECT_EQ(host().boxes.stextbox8, 1);

    // Both rows come to 20 bytes in Big5, where a Chinese character takes two. Here that is 6 for
    // the name, 1 for X, 5 for the quantity and 8 for the price.
    const QByteArray row1 = big5::encode(u"牛肉麵X    1     185");
    const QByteArray row2 = big5::encode(u"小計:") + QByteArray(12, ' ') + "194";
    // Compares everything the terminal received: one form feed, then the two rows with no line
    // break between them. A second send or a stray byte would fail here.
    EXPECT_EQ(terminal.arrived(), "\f" + row1 + row2);
}

// A set meal becomes one main line that carries the whole price, followed by one line for each
// chosen part.
TEST_F(Ordering, ASetMealAddsItsPartsUnderTheMainLine) {
    touch(*screen, "mbtn1");
    touch(*screen, "kbtn2");
    inWindow("tsbomadd2", [&](QDialog& window) {
        touch(window, "gbtnp1"); // 主菜
        touch(window, "gbtnpi1");
        touch(window, "gbtnpi2"); // 雞腿 (+10) replaces 排骨
        touch(window, "gbtnp2");  // 飲料: the quantity is asked
        // The touch on gbtnpi2 below opens a second modal window inside the first and blocks until
        // it closes, so its answer is queued beforehand.
        QTimer::singleShot(0, [] {
            auto* quantity = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(quantity);
            quantity->setIntValue(2);
            quantity->accept();
        });
        touch(window, "gbtnpi2"); // 咖啡 (+15) twice
        press(window, "確定");
    });
    touch(*screen, "gbtn1");

    // The main line, 雞腿 and 咖啡. The replaced 排骨 leaves no line, and two coffees are one line with
    // quantity 2.
    ASSERT_EQ(host().order.size(), 3);
    EXPECT_EQ(line(0)[opitem_v.goodname2], "商業套餐");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 220) << "180 and the drink group's counted add-ons 10 + 15 × 2";
    // The surcharge shown is already multiplied by the quantity: 15 × 2 gives +30.
    EXPECT_EQ(line(0)[opitem_v.pgrem], "雞腿(+10),咖啡(+30)");
    EXPECT_EQ(line(1)[opitem_v.goodname2], "-雞腿");
    EXPECT_EQ(line(2)[opitem_v.goodname2], "-咖啡");
    EXPECT_EQ(line(2)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(2)[opitem_v.okind], "附");
    EXPECT_EQ(line(2)[opitem_v.goodno], "D002");
    // Parts take line and key numbers of their own, while bpkno, equal on all three lines, ties
    // them to the main line.
    EXPECT_EQ(line(1)[opitem_v.line_no], 2);
    EXPECT_EQ(line(2)[opitem_v.line_no], 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line(i)[opitem_v.bpkno], 1);
    EXPECT_EQ(line(1)[opitem_v.pkno], 2);
    EXPECT_EQ(line(2)[opitem_v.pkno], 3);
    EXPECT_EQ(host().boxes.stextbox5, 1) << "part lines are not counted as items";
    EXPECT_EQ(host().boxes.getkey6, 220);
}

// A part is picked before the cancel, so the test also shows that a half-made choice leaves
// nothing in the order.
TEST_F(Ordering, CancellingTheSetMealAddsNothing) {
    touch(*screen, "mbtn1");
    touch(*screen, "kbtn2");
    inWindow("tsbomadd2", [&](QDialog& window) {
        touch(window, "gbtnp1");
        touch(window, "gbtnpi1");
        press(window, "取消");
    });
    touch(*screen, "gbtn1");
    EXPECT_EQ(host().order.size(), 0);
    EXPECT_EQ(host().order.header[touch::outp_v.imaxno], 0) << "no number was drawn";
}

// One clock time decides both rules: at 14:00 the promotion price applies and the timed good is
// refused; at 23:30 that good can be sold.
TEST_F(Ordering, TimedPromotionPricesAndTimedSaleRefusesOutsideItsHours) {
    set({'8', 363}, "1");
    set({'8', 362}, "1");
    // The host asks this function for the time, so the result does not depend on when the test
    // runs.
    host().clock = [] { return QDateTime(QDate(2026, 5, 4), QTime(14, 0)); };
    touch(*screen, "mbtn1");
    touch(*screen, "kbtn3");
    touch(*screen, "gbtn1");
    ASSERT_EQ(host().order.size(), 1);
    EXPECT_EQ(line(0)[opitem_v.saleprice2], 80);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 80);
    EXPECT_EQ(line(0)[opitem_v.okind], "促");

    touch(*screen, "mbtn3");
    touch(*screen, "gbtn1");
    EXPECT_EQ(said, QStringList{"S此商品為限時銷售"});
    EXPECT_EQ(host().order.size(), 1) << "the refused line is gone";
    // The counter went from 1 to 2 for the refused line and is not taken back when the line is
    // removed.
    EXPECT_EQ(host().order.header[touch::outp_v.imaxno], 2) << "the refused touch's numbers are skipped";
    EXPECT_EQ(host().boxes.getkey6, 80);

    // Only the clock changes; the same button on the same grid now sells the good.
    host().clock = [] { return QDateTime(QDate(2026, 5, 4), QTime(23, 30)); };
    touch(*screen, "gbtn1");
    ASSERT_EQ(host().order.size(), 2);
    // The two numbers part here. line_no follows the lines still in the order, 1 + 1 = 2, while
    // pkno follows the header's counter, 2 + 1 = 3.
    EXPECT_EQ(line(1)[opitem_v.line_no], 2);
    EXPECT_EQ(line(1)[opitem_v.pkno], 3);
}

// The number of a new line must come from the order's largest line_no and not from the current
// line, which does not exist once the view is past the end.
TEST_F(Ordering, NewLinesFollowTheLargestLineNumberWhereverTheViewStands) {
    touch(*screen, "mbtn1");
    touch(*screen, "gbtn2");
    touch(*screen, "gbtn3");
    host().order.goTo(host().order.size()); // past the end
    touch(*screen, "gbtn4");
    ASSERT_EQ(host().order.size(), 3);
    EXPECT_EQ(line(2)[opitem_v.line_no], 3);
}

// `psqlquery` switches the menu reads between the server's tables and the local ones. Losing a
// server table must give a message, and must not harm the local side.
TEST_F(Ordering, ServerModeReadsTheServerTablesAndADroppedOneFailsThePress) {
    host().psqlquery = true;
    touch(*screen, "mbtn1");
    EXPECT_EQ(host().kindctn[1].caption, "麵食");
    // Drops only the server's copy, so the last press can show that local reads still work.
    test::executeSql(*data, "DROP TABLE ts_tsmmk");
    touch(*screen, "mbtn1");
    EXPECT_EQ(said, QStringList{"S無法建立通道,請重新進入系統"});
    // The grid is cleared before the read. A failed read therefore leaves it empty and does not
    // keep the old kinds under the new press.
    EXPECT_FALSE(host().kindctn[1].visible) << "the grid that was cleared stays empty";
    host().psqlquery = false;
    touch(*screen, "mbtn1");
    EXPECT_EQ(host().kindctn[1].caption, "麵食") << "the local tables are untouched";
}

// In the tab layout the kbtn buttons are the menus' tabs and the mbtn buttons are tastes, which
// act on the current order line.
TEST_F(Ordering, TastesOnTheTabLayoutRepriceTheCurrentLine) {
    // This replaces the menu-layout screen made in SetUp, so calls to host() from here on reach
    // the new screen's host.
    screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Tabs);
    screen->show();
    touch(*screen, "kbtn2"); // 飲料甜點
    touch(*screen, "gbtn1"); // 紅茶
    ASSERT_EQ(host().order.size(), 1);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 30);
    touch(*screen, "mbtn4"); // 加珍珠 +10
    touch(*screen, "mbtn1"); // 少冰
    EXPECT_EQ(line(0)[opitem_v.rem], "少冰,加珍珠") << "in taste order, not in the order touched";
    // The taste surcharge is kept apart from the price: 30 for the tea plus 10 gives the 40 on the
    // next line.
    EXPECT_EQ(line(0)[opitem_v.oaddpri], 10);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 40);
    // A second touch takes the taste off again, and its surcharge with it: 40 − 10 = 30.
    touch(*screen, "mbtn4");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 30);
    // Only the key of 少冰 is left, with its padding blanks; the key of 加珍珠 went out together with
    // its price.
    EXPECT_EQ(line(0)[opitem_v.omemo], ",T01       ");
}

} // namespace

namespace {

// Two of the same good earn one companion at a special price, and lines already used for an offer
// cannot earn another.
TEST_F(Ordering, AQuantityPromotionOffersItsCompanionOncePerReach) {
    set({'8', 364}, "1");
    // Records the maximum of every offer, so its size also tells how often an offer was made.
    std::vector<Decimal> maxima;
    // Answers the add-on offer in the clerk's place. It writes to the local `maxima`, so the
    // screen may ask only while this test body runs.
    screen->addOnAnswer = [&](touch::AddOnOffer& offer) {
        maxima.push_back(offer.maximum);
        EXPECT_EQ(offer.companionName, "炸醬麵");
        offer.lnRet_ok = true;
    };
    touch(*screen, "mbtn1");
    touch(*screen, "gbtn2");
    EXPECT_TRUE(maxima.empty()) << "one 陽春麵 does not reach two";
    touch(*screen, "gbtn2");
    ASSERT_EQ(maxima, std::vector<Decimal>{1}) << "two counted for two required earn one companion";
    // Two main lines and the accepted companion.
    ASSERT_EQ(host().order.size(), 3);
    const db::Row& addOn = line(2);
    EXPECT_EQ(addOn[opitem_v.goodname2], "炸醬麵");
    EXPECT_EQ(addOn[opitem_v.saleprice], 10);
    EXPECT_EQ(addOn[opitem_v.okind], "促");
    EXPECT_EQ(addOn[opitem_v.line_no], line(1)[opitem_v.line_no]) << "the add-on carries its main line's number";
    // "Y" marks a line that has served a promotion.
    EXPECT_EQ(line(0)[opitem_v.gnote15], "Y");
    // The third line stands alone: the first two are marked, so the count is one of the two
    // required and no offer is made.
    touch(*screen, "gbtn2");
    EXPECT_EQ(maxima.size(), 1u) << "lines that served a promotion do not count again";
}

// The offered pairing adds two lines at once, the companion at its full price and a separate
// negative line for the discount.
TEST_F(Ordering, APairedPromotionAddsTheItemAndItsDiscountOnTheTabLayout) {
    set({'9', 305}, "1");
    set({'2', 394}, "1");
    screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Tabs);
    screen->show();
    host().order.header.set(touch::outp_v.tradetime, "15:00");
    // Stands in for the choice among the offered promotions: it returns the number of the one
    // taken.
    screen->promotionAnswer = [](const db::Rows& offered) {
        EXPECT_EQ(offered.size(), 1u);
        return QString("P01");
    };
    touch(*screen, "kbtn2");
    touch(*screen, "gbtn1");
    ASSERT_EQ(host().order.size(), 3);
    EXPECT_EQ(line(1)[opitem_v.goodname2], "蛋塔");
    EXPECT_EQ(line(1)[opitem_v.saleprice], 35);
    EXPECT_EQ(line(1)[opitem_v.line_no], 2);
    EXPECT_EQ(line(2)[opitem_v.goodname2], "搭配促銷單品折讓(10元)");
    EXPECT_EQ(line(2)[opitem_v.saleprice], -10);
    EXPECT_EQ(line(2)[opitem_v.okind], "折");
    EXPECT_EQ(line(2)[opitem_v.line_no], Decimal::fromUnits(21, 1));
    EXPECT_EQ(line(2)[opitem_v.pkno], 3);
    EXPECT_EQ(line(1)[opitem_v.bpkno], 2);
    // 30 for 紅茶, 35 for 蛋塔 and −10 for the discount make 55.
    EXPECT_EQ(host().boxes.getkey6, 55);
    EXPECT_EQ(host().boxes.stextbox4, -10);
}

/// The choice routines on grids of two buttons, one item a page, to see limits that hold across pages.
class Choices : public test::Restaurant {
protected:
    // Opens the choices of the first good of menu M01, kind 1, with no window. A grid of two
    // buttons leaves one for an item once the pager takes the other. If the opening fails, the
    // test body does not run.
    void SetUp() override {
        Restaurant::SetUp();
        host.emplace(*data, memos);
        host->ptsmenuno = "M01";
        host->ptskno = 1;
        host->ptsgno = 1;
        host->menuctn = touch::Grid(4);
        host->menuctno = touch::Grid(4);
        host->menuctnoi = touch::Grid(2);
        ASSERT_TRUE(touch::openSizeAndSeasoning(*host));
    }
    void TearDown() override {
        host.reset();
        Restaurant::TearDown();
    }
    // The host is built on these memos and the tests read the picks from them. They are declared
    // before the host, so they outlive it.
    touch::ChoiceMemos memos;
    std::optional<touch::ChoiceHost> host;
};

// With 加肉 nameless, three items fill only two pages of one, so three presses of Next must stop at
// page 2.
TEST_F(Choices, AnItemWithoutANameIsShownButFillsNoPage) {
    test::executeSql(*data, "UPDATE tststm SET tstname = '' WHERE tstname = '加肉'");
    ASSERT_TRUE(touch::pressSeasoningGroup(*host, (*host).menuctno[2])); // 加料: 加麵, 加蛋 and the nameless one
    for (int turn = 0; turn < 3; ++turn)
        touch::pageSeasonings(*host, 3, touch::PageStep::Next);
    EXPECT_EQ(host->menuctnoi.page, 2);
    EXPECT_EQ(host->menuctnoi[1].caption, "加蛋");
}

// The limits must be checked against the memos and not against the visible buttons, because with
// one item a page the earlier picks are always out of sight.
TEST_F(Choices, LimitsOfAGroupHoldForPicksOnOtherPages) {
    ASSERT_TRUE(touch::pressSeasoningGroup(*host, (*host).menuctno[2])); // 加料, at most two
    EXPECT_TRUE(host->menuctnoi.point1.visible) << "three items, one a page";
    EXPECT_TRUE(touch::pickSeasoning(*host, 1)); // 加麵
    touch::pageSeasonings(*host, 3, touch::PageStep::Next);
    EXPECT_TRUE(touch::pickSeasoning(*host, 1)); // 加蛋
    touch::pageSeasonings(*host, 3, touch::PageStep::Next);
    EXPECT_EQ(host->menuctnoi.page, 3);
    EXPECT_FALSE(touch::pickSeasoning(*host, 1)) << "加肉 would be the third of the group";
    EXPECT_EQ(said, QStringList{"S最多只能選2項"});
    // 20 for 加麵 and 10 for 加蛋; the refused 加肉 adds nothing.
    EXPECT_EQ(memos.lnOaddprice, 30);

    // Going to another group keeps the picks of the first, as the text at the end shows.
    ASSERT_TRUE(touch::pressSeasoningGroup(*host, (*host).menuctno[1])); // 辣度, one choice
    EXPECT_TRUE(touch::pickSeasoning(*host, 1));                         // 不辣
    touch::pageSeasonings(*host, 3, touch::PageStep::Next);
    EXPECT_TRUE(touch::pickSeasoning(*host, 1)); // 小辣 replaces it, though on another page
    // A group of one choice swaps where a group of two refuses: the key of 不辣 is gone and that of
    // 小辣 has taken its place.
    EXPECT_FALSE(memos.lcOmemo.contains(touch::choiceKey("HOT", 1)));
    EXPECT_TRUE(memos.lcOmemo.contains(touch::choiceKey("HOT", 2)));
    touch::pageSeasonings(*host, 3, touch::PageStep::Back);
    EXPECT_FALSE(host->menuctnoi[1].pselect) << "page 1 shows 不辣 unpicked";
    // 小辣 stands first although it was picked last, so the text follows the order of the groups and
    // not that of the touches.
    EXPECT_EQ(memos.lcOmemon, "小辣,加麵(+20),加蛋(+10)");
}

} // namespace

namespace {

// Clicks the middle of the button, where the caption lies, because touch() aims near the lower
// left corner and would miss this case.
TEST_F(Ordering, ATouchOnAMenusCaptionChoosesItAloneAndShowsItsKinds) {
    for (const char* menu : {"mbtn1", "mbtn2"}) {
        QWidget* button = screen->findChild<QWidget*>(menu);
        // Lets pending layout and paint events run, so that the button's rectangle is the final
        // one when its centre is taken.
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    EXPECT_EQ(host().kindctn[1].caption, "茶飲");
    EXPECT_EQ(host().goodctn[1].caption, "紅茶");
    // 1 marks the chosen button and 0 the others, so choosing the second menu must have released
    // the first.
    EXPECT_EQ(std::pair(host().menuctn[1].specialEffect, host().menuctn[2].specialEffect), std::pair(0, 1));
}

} // namespace

namespace {

// The clerk ticks companions in a list of offers; a ticked one joins the order at its promotion
// price.
TEST_F(Ordering, ACombinationPromotionAddsTheTickedCompanions) {
    set({'8', 366}, "1");
    // The rows are passed by reference, and the screen reads the clerk's ticks and quantities from
    // them afterwards.
    screen->combinationAnswer = [](db::Rows& offered) {
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[0][touch::combination.goodname2], "紅茶");
        EXPECT_EQ(offered[0][touch::combination.promprice], 15) << "half of 紅茶's 30";
        // Two of the first offer. The second row stays unticked, which is why the order ends with
        // two lines and not three.
        offered[0].set(touch::combination.chkmark, 1).set(touch::combination.selqty, 2);
    };
    touch(*screen, "mbtn1");
    touch(*screen, "gbtn5"); // 麻醬麵
    ASSERT_EQ(host().order.size(), 2);
    EXPECT_EQ(line(1)[opitem_v.goodname2], "紅茶");
    EXPECT_EQ(line(1)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(1)[opitem_v.saleprice], 15);
    EXPECT_EQ(line(1)[opitem_v.bpkno], 2) << "a group of its own";
    EXPECT_EQ(line(1)[opitem_v.tsmno], "M02");
    EXPECT_EQ(line(0)[opitem_v.gnote15], "Y") << "the promoted line has served";
    EXPECT_EQ(line(1)[opitem_v.gnote15], "") << "the companion itself is not marked";
    // The two teas make 2 × 15 = 30; the other 70 is the main line.
    EXPECT_EQ(host().boxes.getkey6, 100);
}

} // namespace

namespace {

// Fixture for the tab layout, where menuctn holds tastes in place of menus.
class TastePad : public Ordering {
protected:
    // Ordering::SetUp has already built a menu-layout screen; it is replaced here, before a test
    // touches anything.
    void SetUp() override {
        Ordering::SetUp();
        screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Tabs);
        screen->resize(1200, 720);
        screen->show();
    }
    // Searched inside menuctn and dereferenced unchecked, so `n` must be a button the grid has.
    QWidget& tasteButton(int n) {
        return *screen->findChild<QWidget*>("menuctn")->findChild<QWidget*>("mbtn" + QString::number(n));
    }
};

TEST_F(TastePad, ATabPressRefreshesTheTabsAndGoodsButNotTheTastes) {
    // Tests compare this counter before and after a touch to tell a refresh of the whole screen
    // from one of a single grid.
    const int refreshes = screen->screenRefreshes;
    touch(*screen, "kbtn2");
    EXPECT_EQ(host().goodctn[1].caption, "紅茶");
    EXPECT_TRUE(screen->findChild<QWidget*>("goodctn")->findChild<QWidget*>("gbtn1")->isVisible());
    EXPECT_EQ(screen->screenRefreshes, refreshes);
    EXPECT_EQ(host().goodctn.page, 1);
}

TEST_F(TastePad, OneTabIsChosenAtATimeByItsCaptionAndShowsItsGoods) {
    for (const char* tab : {"kbtn1", "kbtn2"}) {
        QWidget* button = screen->findChild<QWidget*>("kindctn")->findChild<QWidget*>(tab);
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    EXPECT_EQ(host().goodctn[1].caption, "紅茶");
    EXPECT_TRUE(screen->findChild<QWidget*>("goodctn")->findChild<QWidget*>("gbtn1")->isVisible());
    EXPECT_EQ(std::pair(host().kindctn[1].specialEffect, host().kindctn[2].specialEffect), std::pair(0, 1));
}

// No good has been ordered, so the touch picks nothing, and the button must not stay pressed in.
TEST_F(TastePad, ATouchOnATasteCaptionLeavesItAsItsPickShowsIt) {
    QWidget& taste = tasteButton(1);
    QApplication::processEvents();
    QTest::mouseClick(&taste, Qt::LeftButton, {}, taste.rect().center());
    EXPECT_EQ(host().menuctn[1].specialEffect, 0) << "its Refresh raises it again: it is not picked";
    EXPECT_FALSE(host().menuctn[1].pselect);
}

TEST_F(TastePad, ATastePressWithNoCurrentLineDoesNothing) {
    // An empty order has no current line. The test rests on this, so it is checked before the
    // touch.
    ASSERT_TRUE(host().order.pastEnd());
    const int refreshes = screen->screenRefreshes;
    touch(*screen, "mbtn4");
    EXPECT_EQ(host().order.size(), 0);
    EXPECT_FALSE(host().menuctn[4].pselect) << "nothing is picked on no line";
    EXPECT_TRUE(said.isEmpty());
    EXPECT_EQ(host().boxes.getkey6, 0);
    EXPECT_EQ(screen->screenRefreshes, refreshes);
}

// The two directions differ: Next refreshes the taste buttons alone, Back refreshes the whole
// screen once. In both cases the picks of the order line must survive.
TEST_F(TastePad, TheNextPageRefreshesOnlyTheTasteButtonsAndKeepsTheLinesPicks) {
    touch(*screen, "kbtn2"); // 飲料甜點
    touch(*screen, "gbtn1"); // 紅茶
    touch(*screen, "mbtn1"); // 少冰
    ASSERT_EQ(host().menuctn.pages, 2) << "five tastes, four a page";
    QWidget* pager = screen->findChild<QWidget*>("menuctn")->findChild<QWidget*>("point1");
    const int refreshes = screen->screenRefreshes;
    QTest::mouseClick(pager->findChild<QWidget*>("nextbtn"), Qt::LeftButton);
    EXPECT_EQ(host().menuctn.page, 2);
    EXPECT_EQ(host().menuctn[1].caption, "加椰果");
    EXPECT_TRUE(tasteButton(1).isVisible());
    // Page 2 holds only the fifth taste, so the second button has to disappear from the widget as
    // well as from the host's state.
    EXPECT_FALSE(tasteButton(2).isVisible()) << "the taste buttons themselves were refreshed";
    EXPECT_EQ(screen->screenRefreshes, refreshes) << "the rest of the screen is left as it stands";
    QTest::mouseClick(pager->findChild<QWidget*>("backbtn"), Qt::LeftButton);
    EXPECT_EQ(screen->screenRefreshes, refreshes + 1) << "the previous page refreshes the screen";
    EXPECT_TRUE(host().menuctn[1].pselect) << "少冰 is on the line";
    EXPECT_TRUE(tasteButton(2).isVisible());
}

// Two flags steer the pictures on a button: pselmk lets the selection picture follow the pick, and
// pimgmk brings up image1.
TEST_F(TastePad, TheSelectionPictureFollowsThePickOnlyWhereAskedAndThePictureStaysShown) {
    touch(*screen, "kbtn2");
    touch(*screen, "gbtn1");
    ASSERT_TRUE(host().menuctn[1].pselmk) << "the bench's tastes show their picks";
    // The flags are changed only after the good is ordered, so the taste touches below are the
    // first to act on them.
    host().menuctn[3].pselmk = false;
    host().menuctn[2].pimgmk = true;
    touch(*screen, "mbtn1");
    touch(*screen, "mbtn3");
    EXPECT_TRUE(host().menuctn[1].selimgShown);
    EXPECT_FALSE(host().menuctn[3].selimgShown) << "a button without pselmk keeps selimg as it was";
    EXPECT_TRUE(host().menuctn[2].image1Shown);
    touch(*screen, "mbtn1");
    EXPECT_FALSE(host().menuctn[1].selimgShown);
    // Clearing the flag and refreshing everything leaves image1 shown: the flag can turn the
    // picture on but not off.
    host().menuctn[2].pimgmk = false;
    screen->refreshAll();
    EXPECT_TRUE(host().menuctn[2].image1Shown) << "Refresh never hides the picture again";

    // The flavour window's selection picture shows exactly while its flavour is picked.
    touch::FlavourHost flavours(*data);
    // A flavour button built directly on its host, without a window, so refreshFace() can be
    // watched alone.
    flavours.buttons[1] = touch::ButtonState{.visible = true, .caption = "少冰", .pselect = true};
    touch::gflavbtn button(flavours, flavours.buttons, 1);
    button.refreshFace();
    EXPECT_TRUE(flavours.buttons[1].selimgShown);
    flavours.buttons[1].pselect = false;
    button.refreshFace();
    EXPECT_FALSE(flavours.buttons[1].selimgShown);
}

TEST_F(Ordering, TheScratchGoodsAndCustomersAreTheProductsTables) {
    // The product's own declarations read the bench's rows, locally and on the server.
    EXPECT_EQ(data->lookUp(st::goods.listprice, st::goods.goodno, "N001"), 130);
    EXPECT_EQ(data->lookUp(st::ctm.ctmname, st::ctm.ctmno, "C001"), "王小明");
    // The server table is reached by column name, since the local column objects belong to another
    // table.
    const db::Table& server = bench::goodsMaster().server;
    const auto row = data->first(db::from(server).where(*server.findColumn(u"goodno") == "S001"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(*server.findColumn(u"cost")).number(), 60);
    // Checks every local goods column against the server table by name, so a field missing from
    // one side is reported with its name.
    for (const db::Column& column : st::goods.columns())
        EXPECT_TRUE(server.findColumn(column.name())) << column.name().toStdString();
}

} // namespace

namespace {

// The contents of a set come in without a choice window, each as a line at price 0 under the main
// line, which carries the 60.
TEST_F(TastePad, ASetOfTheTabLayoutAddsItsContentsUnderTheMainLine) {
    touch(*screen, "kbtn2"); // 飲料甜點
    touch(*screen, "gbtn3"); // 下午茶組
    ASSERT_EQ(host().order.size(), 4);
    EXPECT_EQ(line(0)[opitem_v.goodname2], bench::menu::teaSet);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 60);
    struct Content {
        QString name;
        QString goodno;
        int goodsKey;
    };
    // 紙巾 has no goods number, and its key 14 is the key of the set's own line, as the second half
    // of the test shows.
    const std::vector<Content> contents{{"-紅茶", "D001", 11}, {"-蛋塔", "D003", 13}, {"-紙巾", "", 14}};
    for (int i = 0; i < 3; ++i) {
        const db::Row& content = line(i + 1);
        SCOPED_TRACE(contents[size_t(i)].name.toStdString());
        EXPECT_EQ(content[opitem_v.goodname2], contents[size_t(i)].name);
        EXPECT_EQ(content[opitem_v.goodno], contents[size_t(i)].goodno) << "the goods of its own line in the menu";
        EXPECT_EQ(content[opitem_v.tsgno], contents[size_t(i)].goodsKey);
        EXPECT_EQ(content[opitem_v.okind], "附");
        EXPECT_EQ(content[opitem_v.line_no], i + 2);
        EXPECT_EQ(content[opitem_v.bpkno], line(0)[opitem_v.bpkno]);
        EXPECT_EQ(content[opitem_v.saleprice], 0);
        // The contents' keys follow the main line's directly, so with the main line at n they are
        // n + 1, n + 2 and n + 3.
        EXPECT_EQ(content[opitem_v.pkno], line(0)[opitem_v.pkno] + i + 1);
    }
    EXPECT_EQ(host().boxes.stextbox5, 1) << "the contents are not counted as items";
    EXPECT_EQ(host().boxes.getkey6, 60);

    // A contents table that does not link its contents to goods lines: each stands for the set's own line.
    dropFields(*data, "tststg", {"gtsmno", "igpkno"});
    // The set is added again after its four lines, so its main line is line(4) and its first
    // content line(5).
    touch(*screen, "gbtn3");
    ASSERT_EQ(host().order.size(), 8);
    EXPECT_EQ(line(5)[opitem_v.goodname2], "-紅茶");
    EXPECT_EQ(line(5)[opitem_v.goodno], "");
    // With the link fields gone, 紅茶 gets key 14, the set's, where it had 11, and an empty goods
    // number.
    EXPECT_EQ(line(5)[opitem_v.tsgno], 14);
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
}

} // namespace

namespace {

// The look fields of the taste table may be absent. Each read of the tastes, at opening and at
// page turns, must then fall back to the defaults without a message.
TEST_F(TastePad, ATasteTableWithoutItsLookFieldsGivesTheDefaultLook) {
    for (int position : {136, 137, 138})
        set({'8', position}, "1");
    test::executeSql(*data, "UPDATE taste SET tstbcolor = 65535 WHERE tasteno = 'T01'");
    // The screen is built again because the colour was changed after the first one had loaded its
    // tastes.
    screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Tabs);
    EXPECT_EQ(host().menuctn[1].backColor, 65535) << "the row's own back colour, where the table has it";

    dropFields(*data, "taste", {"tstfont", "tstcolor", "tstbcolor"});
    screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Tabs);
    screen->show();
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
    EXPECT_EQ(host().menuctn[1].caption, "少冰");
    EXPECT_EQ(host().menuctn[1].backColor, host().defaults.lnTmbtn_default_color);
    // Turning forward and back makes the grid read its pages from the reduced table too, not only
    // at opening.
    QWidget* pager = screen->findChild<QWidget*>("menuctn")->findChild<QWidget*>("point1");
    QTest::mouseClick(pager->findChild<QWidget*>("nextbtn"), Qt::LeftButton);
    EXPECT_EQ(host().menuctn[1].caption, "加椰果");
    QTest::mouseClick(pager->findChild<QWidget*>("backbtn"), Qt::LeftButton);
    touch(*screen, "kbtn2");
    touch(*screen, "gbtn1");
    touch(*screen, "mbtn1");
    EXPECT_EQ(line(0)[opitem_v.rem], "少冰");
    EXPECT_TRUE(said.isEmpty());
}

} // namespace

namespace {

// First the goods table has its optional fields and they are used; then they are dropped under the
// open screen, and the same good takes the default look and the ordinary price.
TEST_F(TastePad, TabGoodsReadTheFieldsTheirTableHasAndDoWithoutTheRest) {
    set({'8', 398}, "!");
    for (int position : {136, 137, 138})
        set({'8', position}, "1");
    {
        const auto& items = touch::menu::tsmenui.local;
        db::Transaction writing(*data);
        // Changes only 紅茶, D001: a delivery price of 25 beside its ordinary 30, and a back colour
        // of its own.
        writing.updateAll(items, items.goodno == "D001",
                          [&](db::Row& item) { item.set(items.olistprice, 25).set(items.tsgbcolor, 65535); });
        writing.commit();
    }
    host().order.header.set(touch::outp_v.sendtype, "外送");
    touch(*screen, "kbtn2"); // 飲料甜點
    EXPECT_EQ(host().goodctn[1].backColor, 65535);
    touch(*screen, "gbtn1"); // 紅茶, delivered
    ASSERT_EQ(host().order.size(), 1);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 25) << "the delivery price";

    dropFields(*data, "tsmenui", {"tsgcolor", "tsgfont", "tsgbcolor", "weightmk", "mebprice", "olistprice"});
    // Leaving the tab and coming back loads the goods again, now from the table without the
    // dropped fields.
    touch(*screen, "kbtn1"); // 中式餐點, and back
    touch(*screen, "kbtn2");
    EXPECT_EQ(host().goodctn[1].caption, "紅茶");
    EXPECT_EQ(host().goodctn[1].backColor, host().defaults.lnTgbtn_default_color);
    touch(*screen, "gbtn1");
    ASSERT_EQ(host().order.size(), 2);
    EXPECT_EQ(line(1)[opitem_v.saleprice], 30) << "no delivery price where the table has none";
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
}

// The tabs take their colours from the menu table. The test compares the look with those fields
// and without them, then orders a good to show that the tabs still work.
TEST_F(TastePad, TabsWithoutTheMenusLookTakeTheDefaultLook) {
    for (int position : {136, 137, 138})
        set({'8', position}, "1");
    screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Tabs);
    EXPECT_EQ(host().kindctn[1].foreColor, 0x204080) << "中式餐點's own colour, where the table has it";
    dropFields(*data, "tsmenu", {"tsmcolor", "tsmfont", "tsmbcolor"});
    screen = std::make_unique<bench::OrderingScreen>(*data, bench::OrderingScreen::Layout::Tabs);
    screen->show();
    EXPECT_EQ(host().kindctn[1].caption, "中式餐點");
    // The text falls back to colour 0, while the back colour comes from the host's defaults.
    EXPECT_EQ(host().kindctn[1].foreColor, 0);
    EXPECT_EQ(host().kindctn[1].backColor, host().defaults.lnTkbtn_default_color);
    touch(*screen, "kbtn2");
    touch(*screen, "gbtn1");
    EXPECT_EQ(host().order.size(), 1);
    EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
}

} // namespace
