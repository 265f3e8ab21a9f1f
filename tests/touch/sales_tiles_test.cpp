// A cashier sells on the bench's touch sales screen by touching its tiles; the sale's lines, the boxes, the messages
// and the bytes on the pole display tell what the tiles did. The rules under the tiles are tried on their own first.
#include "restaurant.h"
#include "support/log.h"
#include "support/terminal.h"
#include "touchbench/sales.h"
#include "touchbench/shop.h"

#include "touch/ordering/common.h"
#include "touch/tiles/rules.h"

#include "framework/form/formset.h"
#include "framework/form/registry.h"
#include "masterdata/screens.h"
#include "platform/core/big5.h"
#include "platform/db/builder.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "support/data/temporary_data.h"
#include "support/folder/folder.h"
#include "support/testing.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

using namespace touch::tiles;
namespace wares = bench::wares;

// A raw literal operator: the compiler hands over the digits as they are spelled, so 1.234_n is
// parsed from the text "1.234" and never passes through a double. A minus sign stands outside the
// literal: -0.175_n is the parsed 0.175 negated.
Decimal operator""_n(const char* text) {
    return Decimal::parse(QString::fromLatin1(text)).value();
}

// ---- the rules, without a widget ----

TEST(SalesRules, PriceRulesByDealerLevelAndDiscounts) {
    // The dealer prices count from level 1, so level 2 takes the 90 and level 3 the 0. Discounts
    // are the percentage that is still paid: 85 means 85% of the price, not 85% off.
    PriceTerms terms{.listprice = 100, .dealer = {95, 90, 0, 80, 75}, .goodsDiscount = 85, .customerDiscount = 0};
    struct Case {
        int level;
        char rule;
        bool noDiscount;
        Decimal customerDiscount;
        Decimal wanted;
        const char* why;
    };
    // Each row gives level, rule, discount ban, customer discount and wanted price. Rule 2 starts
    // from the dealer price where the level has one: 90 times 85% is 76.5, while level 0 starts
    // from the list price and gets 85.
    const std::vector<Case> cases{
        {2, '1', false, 0, 90, "the dealer price of level 2"},
        {3, '1', false, 0, 100, "a dealer price of 0 falls back to the list price"},
        {7, '1', false, 0, 100, "a level outside 1 to 5 takes the list price"},
        {-1, '1', false, 0, 100, "so does a negative level"},
        {0, '2', false, 0, 85, "the list price times the goods' 85%"},
        {2, '2', false, 0, 76.5_n, "level 2's 90 times 85%"},
        {0, '3', false, 90, 90, "the customer's 90% of the list price"},
        {0, '3', false, 0, 100, "no customer discount is a factor of 1"},
        {2, '2', true, 0, 100, "goods that may not be discounted keep the list price under rule 2"},
        {2, '3', true, 90, 100, "and under rule 3"},
        {2, '1', true, 0, 90, "but take the dealer price under rule 1"},
        {2, '9', false, 0, 100, "an unknown rule is the list price"},
    };
    // Each case works on a copy of the terms, so a level or a ban set for one row can't leak into
    // the next.
    for (const Case& c : cases) {
        PriceTerms t = terms;
        t.level = c.level;
        t.noDiscount = c.noDiscount;
        t.customerDiscount = c.customerDiscount;
        EXPECT_EQ(ruledPrice(t, QChar(c.rule), 2), c.wanted) << c.why;
    }
    // A discount of 0 means that none is set, a factor of 1. Read as a percentage it would make
    // the goods free instead of leaving level 1's 95.
    terms.goodsDiscount = 0;
    terms.level = 1;
    EXPECT_EQ(ruledPrice(terms, u'2', 0), 95) << "no goods discount leaves the dealer price";
}

TEST(SalesRules, ScaleAnswersInCattiesAndTaels) {
    // The scale's text holds the weight before the comma and catties, taels and tenths of a tael
    // after it. A zero catty part is left out of the remark: 0.3.2 becomes 3兩2, but 4.1.3 becomes
    // 4斤1兩3.
    const CattyTaelAnswer small = cattyTaelAnswer("1.234,0.3.2");
    EXPECT_EQ(small.weight, 1.234_n);
    EXPECT_EQ(small.remark, "3兩2");
    EXPECT_EQ(cattyTaelAnswer("2.5,4.1.3").remark, "4斤1兩3");
    // Both halves must be whole. "1.5" and "1.5,2.3" begin with a readable weight, yet count as 0
    // because the part after the comma is absent or lacks its third number.
    for (const char* malformed : {"", "abc", "1.5", "1.5,2.3", "x,1.2.3"})
        EXPECT_TRUE(cattyTaelAnswer(malformed).weight.isZero()) << malformed;
    // Blanks around the number are allowed, but anything else beside the digits spoils the whole
    // answer; a leading "1" isn't salvaged from "1,25kg".
    EXPECT_EQ(numberAnswer(" 1.25 "), 1.25_n);
    EXPECT_TRUE(numberAnswer("1,25kg").isZero()) << "malformed text reads as 0";
}

TEST(SalesRules, GramsBecomeCattiesAndTaels) {
    struct Case {
        Decimal grams;
        Decimal tare;
        Decimal catties;
        const char* remark;
    };
    // A catty is 600 grams and 16 taels. 1409 grams are 2.3483 catties, rounded to 2.348; the
    // remark cuts instead of rounding, as 0.3483 catty is 5.57 taels and reads 5兩5. The tenths
    // digit is left off when the taels come out even, as with 562.5 grams, but 565 grams still
    // show a 0.
    const std::vector<Case> cases{
        {1409, 0, 2.348_n, "2斤5兩5"},
        {565, 0, 0.942_n, "15兩0"},
        {600, 0, 1, "1斤0兩"},
        {562.5_n, 0, 0.938_n, "15兩"},
        {1409, 0.3_n, 2.048_n, "2斤0兩7"},
        {75, 0.3_n, -0.175_n, "-2兩8"}, // a tare heavier than the load gives a negative quantity
    };
    for (const Case& c : cases) {
        // The load comes in grams but the tare in catties. 1409 grams with a tare of 0.3 are
        // 2.3483 - 0.3 = 2.048 catties, and the remark is made from what is left after the tare:
        // 0.0483 catty is 0.77 tael, so 0兩7.
        const CattyTaelWeight w = gramsToCatties(c.grams, c.tare);
        EXPECT_EQ(w.catties, c.catties) << c.grams.toString().toStdString();
        EXPECT_EQ(w.remark, c.remark) << c.grams.toString().toStdString();
    }
}

TEST(SalesRules, PoleDisplayShowsAsterisksForNumbersTooWideAndABlankForAHalfCharacter) {
    const touch::Places places{.quantity = 0, .price = 0, .amount = 0};
    const touch::ShownLine huge{.name = "米", .quantity = 123456, .price = 100, .total = 12345678};
    // The row keeps five places for the quantity and seven for the amount, and each number that
    // outgrows its places turns into asterisks by itself. 米 takes two bytes of Big5, the X follows
    // it at once, and blanks fill the row to 20 at its end.
    const touch::PoleRows rows = touch::twoRows(huge, places, 20);
    EXPECT_EQ(rows[0], big5::encode(u"米X***** *******    ")) << "never the cut digits of 123456 or 12345600";
    // The figure after PRICE: is the quantity times the price, not the unit price: 100 would fit
    // into seven places, but 12345600 has eight digits.
    const touch::PoleRows wide = touch::priceAndTotal(huge, places, 20);
    EXPECT_EQ(wide[0], QByteArray("PRICE:       *******"));
    // Seven bytes for the name: 牛肉麵 and half of 加, which becomes a blank so that the X keeps its column.
    const touch::ShownLine cut{.name = "牛肉麵加大", .quantity = 1, .price = 90, .total = 90};
    EXPECT_EQ(touch::twoRows(cut, places, 21)[0], big5::encode(u"牛肉麵 X    1      90"));
}

// The picture stays 13 characters wide whatever the decimals: 13 nines without a point, 10 + 1 + 2
// with two decimals and 8 + 1 + 4 with four.
TEST(SalesRules, PricePictureFollowsThePriceDecimals) {
    EXPECT_EQ(pricePicture(0), "9999999999999");
    EXPECT_EQ(pricePicture(2), "9999999999.99");
    EXPECT_EQ(pricePicture(4), "99999999.9999");
}

// ---- the tiles on the bench ----

using test::Terminal;

/// The bench's sales screen over a shop of its own, beside the restaurant of the ordering tests.
class Shop : public test::Restaurant {
protected:
    // The order counts. The base sets up first, then the shop's database is made and filled, then
    // the settings are written, and the screen comes last, because its tiles take their faces when
    // they are built and change them later only on a refresh.
    void SetUp() override {
        Restaurant::SetUp();
        shopData.emplace(shopPlace.location(), db::Database::IfMissing::Create);
        bench::makeShop(*shopData);
        set(rt::setting::quantityDecimals, "3");
        set(rt::setting::priceDecimals, "2");
        set(rt::setting::amountDecimals, "2");
        // Each test starts with these switches at "0" and turns on just those it is about, with
        // "1" or, for some, "!". A test that relies on one of them must set it itself, before the
        // touch.
        for (const rt::Setting off : {rt::Setting{'0', 97}, rt::Setting{'0', 172}, rt::Setting{'6', 41},
                                      rt::Setting{'6', 33}, rt::Setting{'1', 300}, rt::Setting{'6', 84},
                                      rt::Setting{'5', 123}, rt::Setting{'7', 66}, rt::Setting{'1', 399}})
            set(off, "0");
        screen = std::make_unique<bench::SalesScreen>(*shopData);
        screen->resize(1200, 720);
        screen->show();
    }
    // The screen works on the shop's database and must go first, while everything that the base
    // clears away still stands.
    void TearDown() override {
        screen.reset();
        Restaurant::TearDown();
    }
    /// Types the number into a small window and confirms it.
    static void answer(QDialog& window, const QString& number) {
        window.findChild<QLineEdit*>("number")->setText(number);
        press(window, "確定");
    }
    // The host lives inside the screen, so flags, boxes and callbacks that a test changes here are
    // the ones the next touch works with.
    SalesHost& host() { return screen->host; }
    // Counts from 0 in the order the lines were added, and is looked up anew at each call, so an
    // expectation after a touch reads the row as it is then. A test checks lines() first, since
    // the index has to exist.
    const db::Row& line(int index) { return host().sale.lines().at(size_t(index)); }
    int lines() { return host().sale.size(); }

    // The order of these three matters: members are destroyed from the last to the first, so the
    // screen goes before the database it uses, and the database closes before its temporary place
    // is removed.
    test::TemporaryData shopPlace;
    std::optional<db::Database> shopData;
    std::unique_ptr<bench::SalesScreen> screen;
};

TEST_F(Shop, ADealerPricedSaleEndsWithAnUnknownCode) {
    Terminal terminal;
    // Whatever port the pole display asks for leads to the terminal, and terminal.arrived() hands
    // out the bytes received since it was last called. The callback refers to a local, so the
    // touches have to happen within this test.
    host().pole.device = [&](int) { return terminal.device(); };
    set({'6', 32}, "1"); // dealer prices
    set({'6', 34}, "1"); // a repeated goods adds to its line
    set({'1', 300}, "1");
    set({'1', 387}, "1"); // price and total
    // The customer code is read when a tile is touched, so it has to stand in the field before the
    // first touch. D03 is a dealer of level 3.
    screen->findChild<QLineEdit*>("fgetkey2")->setText("D03");

    // Two touches make one line of 2 at 85, which is 170; the tax of 5% is 8.50 and the total
    // 178.50, the figures that the boxes and the pole display must agree on.
    touch(*screen, "thobjp1");
    touch(*screen, "thobjp1");
    ASSERT_EQ(lines(), 1) << "the second touch adds to the first line";
    EXPECT_EQ(line(0)[opitem_v.goodno], wares::rice);
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 85) << "level 3's dealer price";
    EXPECT_EQ(line(0)[opitem_v.wtradeqty], 2);
    EXPECT_EQ(line(0)[opitem_v.pkno], 1);
    EXPECT_EQ(host().boxes.stextbox1, "池上白米");
    EXPECT_EQ(host().boxes.getkey6, 170);
    EXPECT_EQ(host().boxes.getkey7, 8.5_n) << "三聯 adds 5%";
    EXPECT_EQ(host().boxes.stextbox3, "178.50");
    // Each touch sends a page of its own that begins with a form feed. Two pages have arrived by
    // now, so only the end is compared: two rows of 20 characters, the amounts set to the right.
    const QByteArray second = terminal.arrived();
    EXPECT_TRUE(second.endsWith(QByteArray("\fPRICE:        170.00TOTAL:        178.50"))) << second.toStdString();

    touch(*screen, "thobjp3"); // a code that no goods has
    EXPECT_EQ(said, QStringList{"S無此貨品,請重新輸入"});
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(host().sale.header[outp_v.imaxno], 1) << "no key is drawn for goods that do not exist";
    EXPECT_EQ(host().boxes.stextbox3, "178.50");
    // A refused code leaves the sale and its boxes as they were; the line count still reads 1.
    EXPECT_EQ(host().boxes.stextbox8, "1");
    EXPECT_EQ(screen->lineGrid()->rowCount(), 1);
    EXPECT_EQ(terminal.arrived(), QByteArray("\fPRICE:        170.00TOTAL:        178.50"))
        << "the display shows the current line again";

    touch(*screen, "thobjp4"); // an empty tile does nothing
    EXPECT_EQ(said.size(), 1);
    EXPECT_TRUE(terminal.arrived().isEmpty());
}

TEST_F(Shop, APairedPromotionAcceptedAndDeclined) {
    set({'9', 130}, "1");
    set({'6', 12, 20}, "DISC");
    set({'7', 310}, "1"); // the stock warning
    // The promotion is judged by the date and time of the sale's header, so both are set here and
    // the outcome doesn't hang on the day the test runs.
    host().sale.header.set(outp_v.tradedate, QDate(2026, 6, 1)).set(outp_v.tradetime, "10:30");
    int focused = 0;
    // The callback fires once the promotion step is over, whether the cashier accepted or
    // declined, which makes the counter tell that the step was reached.
    host().focusScmdbtn28 = [&] { ++focused; };

    // The answer has to be arranged before the touch, since the window opens and closes within it.
    // The same holds for each inWindow below.
    inWindow("getpromo", [&](QDialog& window) {
        EXPECT_EQ(window.findChild<QListWidget*>("list")->count(), 1);
        press(window, "確定");
    });
    touch(*screen, "thobjpst1");
    ASSERT_EQ(lines(), 3);
    // One accepted promotion makes three lines: the goods at 180, its companion at 80 and a
    // discount line of -15, together 245.
    EXPECT_EQ(line(0)[opitem_v.goodno], wares::pork);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 180);
    EXPECT_EQ(line(1)[opitem_v.goodno], wares::sauce);
    EXPECT_EQ(line(1)[opitem_v.saleprice], 80);
    EXPECT_EQ(line(1)[opitem_v.line_no], 2);
    EXPECT_EQ(line(2)[opitem_v.okind], "折");
    EXPECT_EQ(line(2)[opitem_v.saleprice], -15);
    EXPECT_EQ(line(2)[opitem_v.line_no], 2.1_n);
    EXPECT_EQ(line(2)[opitem_v.goodno], "DISC");
    EXPECT_EQ(line(2)[opitem_v.rem], "搭配促銷單品折讓(15.00元)");
    EXPECT_EQ(line(2)[opitem_v.pkno], 3);
    EXPECT_EQ(host().sale.header[outp_v.imaxno], 3);
    EXPECT_EQ(host().boxes.getkey6, 245);
    EXPECT_EQ(host().boxes.stextbox1, "五花肉") << "the main line stays current";
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(said.isEmpty()) << "9 left of 10 is not below 5: " << said.join(' ').toStdString();

    // Declining adds just the touched goods, with neither companion nor discount line. The amount
    // grows by the rice's 100, from 245 to 345.
    inWindow("getpromo", [&](QDialog& window) { press(window, "取消"); });
    touch(*screen, "thobjpst2"); // rice, whose promotion is declined
    ASSERT_EQ(lines(), 4);
    EXPECT_EQ(line(3)[opitem_v.goodno], wares::rice);
    EXPECT_EQ(line(3)[opitem_v.line_no], 3.1_n) << "one above the discount line's 2.1";
    EXPECT_EQ(host().sale.header[outp_v.imaxno], 4);
    EXPECT_EQ(host().boxes.getkey6, 345);
    EXPECT_EQ(focused, 2);
}

TEST_F(Shop, APromotionOutsideItsHoursOffersNothingAndTheServerLooksNoneUp) {
    set({'9', 130}, "1");
    int focused = 0;
    host().focusScmdbtn28 = [&] { ++focused; };
    shopData->ensureTable(shop::promo);
    db::Transaction writing(*shopData);
    // The hours of PR02 move to the evening, while its dates stay as they are. The sale's 10:30
    // then lies outside for its time alone.
    writing.updateAll(shop::promo, shop::promo.promono == "PR02",
                      [](db::Row& row) { row.set(shop::promo.pbtime, "18:00").set(shop::promo.petime, "20:00"); });
    writing.commit();
    host().sale.header.set(outp_v.tradedate, QDate(2026, 6, 1)).set(outp_v.tradetime, "10:30");
    touch(*screen, "thobjpst2");
    EXPECT_EQ(lines(), 1) << "no window opened, so no paired line";
    EXPECT_EQ(focused, 1);
    // psqlquery switches the host to server mode. The line is still added there, but the promotion
    // step and the callback that ends it are passed over.
    host().psqlquery = true;
    touch(*screen, "thobjpst3");
    EXPECT_EQ(focused, 1) << "in server mode no promotion is looked up";
    EXPECT_EQ(lines(), 2);
}

TEST_F(Shop, GoodsThatMayNotBeDiscountedKeepTheListPriceAndTheStockWarns) {
    set({'6', 32}, "3");
    set({'7', 310}, "1");
    screen->findChild<QLineEdit*>("fgetkey2")->setText("D03");
    // The ban outweighs both reductions: the sauce stays at 80, where level 3 would give 70 and
    // the customer's 80% would take off still more.
    touch(*screen, "thobjpst3"); // sauce, marked not to discount
    EXPECT_EQ(line(0)[opitem_v.saleprice], 80) << "neither level 3's 70 nor 80%";
    // Under this rule the customer's percentage works on the dealer price and not on the list
    // price: 85 times 80% is 68, where 100 times 80% would give 80.
    touch(*screen, "thobjpst2"); // rice: level 3's 85 times 80%
    EXPECT_EQ(line(1)[opitem_v.saleprice], 68);
    shopData->ensureTable(shop::goods.local);
    db::Transaction writing(*shopData);
    // The figures tell the line's quantity from that of the touch. Stock 10 less the line's 2
    // leaves 8, below the level of 9, and warns; less the touch's 1 it would leave 9, which isn't
    // below it, and nothing would be said.
    writing.updateAll(shop::goods.local, shop::goods.local.goodno == wares::rice,
                      [](db::Row& row) { row.set(shop::goods.local.quantity, 10).set(shop::goods.local.safeqty, 9); });
    writing.commit();
    set({'6', 34}, "1");
    touch(*screen, "thobjpst2");
    EXPECT_EQ(said, QStringList{"S注意!銷售後庫存量: 8.000 將小於安全庫存"}) << "the accumulated 2 leaves 8";
}

TEST_F(Shop, AWeighedSaleByCattyAndTaelWithItsTare) {
    Terminal terminal;
    os::SerialPort eightDigit;
    // The test opens this port and keeps it; the host only gets a pointer, so the port has to stay
    // open as long as touches write to it.
    ASSERT_TRUE(eightDigit.open(terminal.device()));
    host().pole.zqmscom2 = &eightDigit;
    set({'0', 172}, "1");
    set({'0', 173}, "0");
    set({'0', 174, 2}, "03");
    set({'0', 177, 2}, "04");
    set({'0', 184}, "1");
    set({'0', 192}, "1"); // ask the tare of goods so marked
    set({'0', 193}, "1"); // and write it down
    set({'5', 1}, "1");
    set({'5', 60}, "1");
    set({'0', 171}, "1"); // the total on the eight digits
    // With this mark the counter works out the 5% and fills the tax box. Without it the box keeps
    // what it held, as the test of the dated prices shows.
    host().sale.header.set(outp_v.taxmark, 1);

    // "0" and an empty answer both count as no weight and use up a try each. The third answer is
    // in grams and ends the tries, though a fourth was allowed.
    screen->scale.answers = {"0", "", "1409"};
    inWindow("gettare", [&](QDialog& window) { answer(window, "0.3"); });
    touch(*screen, "mnobjps1");
    EXPECT_EQ(screen->scale.ports, (std::vector<int>{3, 3, 3})) << "three tries until a weight comes";
    ASSERT_EQ(lines(), 1);
    // 1409 grams are 37.57 taels and the tare of 0.3 catty is 4.8; the 32.77 left make 2.048
    // catties. The remark appends the tare in whole taels, 4.8 rounded to 5.
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 2.048_n) << "37.57 taels less 4.8 of tare, in catties";
    EXPECT_EQ(line(0)[opitem_v.rem], "2斤0兩7載具重:5兩");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 1600);
    // 2.048 catties at 1600 are 3276.80, the tax of 5% is 163.84 and the sum 3440.64, which is
    // also what goes to the eight digits.
    EXPECT_EQ(host().boxes.stextbox1, "3276.80");
    EXPECT_EQ(host().boxes.stextbox2, "163.84");
    EXPECT_EQ(host().boxes.stextbox3, "3440.64");
    EXPECT_EQ(terminal.arrived(), touch::eightDigit("3440.64", '2'));

    // A scale that answers nothing four times: one message, no line.
    inWindow("gettare", [&](QDialog& window) { answer(window, "0.3"); });
    // The tare is asked for again although no weight will come. The four empty tries bring the
    // ports asked from 3 to 7.
    touch(*screen, "mnobjps1");
    EXPECT_EQ(said, QStringList{"S讀取重量為0,請重試!"});
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(screen->scale.ports.size(), 7u);

    // The sales tile takes the scale's own catty-and-tael text, less the goods' tare.
    said.clear();
    // The number before the comma gives the quantity: 1.450 less the pork's tare of 0.2 is 1.25.
    // The remark keeps the scale's own 1斤7兩2, which is the load with its tray, so here the remark
    // and the quantity differ on purpose.
    screen->scale.answers = {"1.450,1.7.2"};
    touch(*screen, "thobjp5"); // the pork's barcode
    ASSERT_EQ(lines(), 2);
    EXPECT_EQ(line(1)[opitem_v.goodno], wares::pork);
    EXPECT_EQ(line(1)[opitem_v.tradeqty], 1.25_n);
    EXPECT_EQ(line(1)[opitem_v.rem], "1斤7兩2");
    EXPECT_EQ(line(1)[opitem_v.saleprice], 180);
    // The amount is the sum over both lines: the tea's 3276.80 and 1.25 times 180, which is 225.
    EXPECT_EQ(host().boxes.getkey6, 3276.8_n + 225);
}

TEST_F(Shop, AnAnswerThatIsNoNumberBelowZeroOrThatNoQuantityHoldsIsNoReading) {
    set({'0', 172}, "1");
    set({'0', 173}, "0");
    set({'0', 183}, "0");
    set({'0', 184}, "0"); // the weight as a number
    set({'0', 174, 2}, "03");
    set({'0', 177, 2}, "03");
    // With three tries allowed, a number too large to hold and one with a unit behind it cost a
    // try each but don't end the weighing. The third answer is taken: 1.45 less the tare of 0.2 is
    // 1.25.
    screen->scale.answers = {"99999999999999999999999", "12.5kg", "1.45"};
    touch(*screen, "thobjp5"); // the pork's barcode
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 1.25_n) << "the third answer, less the pork's tare";
    // A negative number, an exponent and a lone sign are no readings either. All three tries are
    // spent, the message comes once, and the ports asked grow from 3 to 6.
    screen->scale.answers = {"-1.5", "1e3", "-"};
    touch(*screen, "thobjp5");
    EXPECT_EQ(said, QStringList{"S讀取重量為0,請重試!"});
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(screen->scale.ports.size(), 6u);
}

TEST_F(Shop, ALoadNoHeavierThanItsTrayIsNoReadingAndAddsNothing) {
    {
        const touch::tiles::Goods& g = touch::tiles::shop::goods.local;
        db::Transaction writing(*shopData);
        // The water is made a weighed goods with a tare of 0.5, so that the goods tile can be
        // tried with a light load as well as the sales tile and the counter.
        writing.updateAll(g, g.goodno == wares::water,
                          [&](db::Row& water) { water.set(g.weightmk, 1).set(g.wgw, 0.5_n); });
        writing.commit();
    }
    set({'0', 172}, "1");
    set({'0', 173}, "0");
    set({'0', 183}, "0");
    set({'0', 192}, "0"); // the tea's tare is its own 0.3
    struct Case {
        const char* tile;
        const char* reading;
        char catties; // '1': the scale answers in its catty-and-tael text, or in grams at the counter
    };
    // In each case the load less the tare is zero or below: 0.2 - 0.2 for the pork, 0.3 - 0.5 for
    // the water, and 10 grams, which are 0.017 catty, less 0.3 for the tea. A net weight of
    // exactly 0 is refused like a negative one.
    const std::vector<Case> cases{
        {"thobjp5", "0.1", '0'},         // pork 0.1 in its tray of 0.2
        {"thobjp5", "0.2", '0'},         // as heavy as the tray
        {"thobjp5", "0.150,0.2.4", '1'}, // the same in the scale's own text
        {"thobj1", "0.3", '0'},          // a goods tile at 0.3 over 0.5
        {"mnobjps1", "0.2", '0'},        // the counter's tea, 0.2 over 0.3
        {"mnobjps1", "10", '1'},         // 10 grams over 0.3 catty
    };
    for (const Case& c : cases) {
        // The trace names the tile and the reading in each failure; otherwise the shared
        // expectations wouldn't tell which case broke.
        SCOPED_TRACE(std::string(c.tile) + " " + c.reading);
        set({'0', 184}, QString(QChar(c.catties)));
        said.clear();
        screen->scale.answers = {c.reading};
        touch(*screen, c.tile);
        EXPECT_EQ(said, QStringList{"S讀取重量為0,請重試!"});
        EXPECT_EQ(lines(), 0);
        EXPECT_EQ(host().boxes.getkey6, 0) << "no minus amount";
    }

    // A line that a light load would add to keeps its quantity.
    set({'0', 184}, "0");
    set({'9', 393}, "1");
    // 0.8 less the water's tare of 0.5 makes a line of 0.3. The 0.4 that follows would count as
    // -0.1 and pull the line down to 0.2 if it were added.
    screen->scale.answers = {"0.8"};
    touch(*screen, "thobj1");
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 0.3_n);
    said.clear();
    screen->scale.answers = {"0.4"};
    touch(*screen, "thobj1");
    EXPECT_EQ(said, QStringList{"S讀取重量為0,請重試!"});
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 0.3_n);
}

TEST_F(Shop, AllTheTriesOfAWeighingWaitNoLongerThanTheHostAllowsAndTheLogSaysSo) {
    Terminal terminal; // a scale that says nothing
    SerialWeighingScale scale;
    // The scale reads from the terminal, and nothing is written to it in this first part, so each
    // try runs into its deadline.
    scale.device = [&](int) { return terminal.device(); };
    scale.limits.deadlineMs = 200;
    host().zqmscomqty = &scale;
    // Two limits work together: a try may take 200 ms and all tries of one weighing 1000 ms. The
    // 99 tries set below would last nearly 20 seconds without the second limit.
    host().scaleWaitMs = 1000;
    set({'0', 172}, "1");
    set({'0', 173}, "0");
    set({'0', 183}, "0");
    set({'0', 184}, "0");
    set({'0', 177, 2}, "99");
    // Made just before the touch, so that the log lines looked at below are those of this
    // weighing. However many tries fail, one line sums them up.
    const test::Log log;
    QElapsedTimer clock;
    clock.start();
    touch(*screen, "thobjp5");
    EXPECT_LT(clock.elapsed(), 3000) << "not 99 tries of 200 ms";
    EXPECT_EQ(said, QStringList{"S讀取重量為0,請重試!"});
    EXPECT_EQ(lines(), 0);
    EXPECT_EQ(log.lines().filter("磅秤").size(), 1) << log.lines().join(" / ").toStdString();
    EXPECT_TRUE(log.lines().filter("磅秤").value(0).startsWith("磅秤在 1 秒內沒有讀到重量"));

    // One that answers while the tries run is read.
    said.clear();
    // The answer comes after 500 ms, when tries of 200 ms have already failed but the 1000 ms for
    // the whole weighing still run. The thread is declared after the terminal and so is joined
    // before the terminal goes.
    const std::jthread weighing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        terminal.answer("1.45\r\n");
    });
    touch(*screen, "thobjp5");
    ASSERT_EQ(lines(), 1) << said.join(" / ").toStdString();
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 1.25_n);
}

TEST_F(Shop, TheServerPutsThePeopleCountOnTheLineItAddedTo) {
    host().psqlquery = true;
    host().pole.device = [](int) { return QString("/nonexistent/tty"); };
    set({'1', 300}, "1"); // a pole display whose port will not open is passed over without a word
    set({'6', 33}, "1");
    set({'5', 123}, "1");
    set({'6', 34}, "1");
    // The ticket asks for a number of people at each touch and the rice doesn't. The rice is sold
    // in between so that the ticket's line is no longer the last one when the second answer
    // arrives.
    inWindow("peopleadd", [&](QDialog& window) { answer(window, "3"); });
    touch(*screen, "thobjp2");
    touch(*screen, "thobjp1");
    inWindow("peopleadd", [&](QDialog& window) { answer(window, "5"); });
    touch(*screen, "thobjp2");
    ASSERT_EQ(lines(), 2);
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 2);
    // The new count replaces the old one: 5 and not 3 + 5, although the quantity of the same line
    // adds up to 2.
    EXPECT_EQ(line(0)[opitem_v.peopleqty], 5) << "on the ticket's line, not the rice that came last";
    EXPECT_EQ(line(1)[opitem_v.peopleqty], 0);
    EXPECT_EQ(line(0)[opitem_v.gamount], 500);
    EXPECT_TRUE(said.isEmpty());
    EXPECT_EQ(screen->followUps, 3) << "shape9 after every touch";
}

TEST_F(Shop, TimedGoodsAddALineEachTouchAndCountTheTime) {
    touch(*screen, "thobjmt1");
    touch(*screen, "thobjmt1");
    ASSERT_EQ(lines(), 2);
    EXPECT_EQ(line(1)[opitem_v.tunitqty], 30);
    // Two lines of 30 minutes give 60 in one box and the same time as hours, 1.00, in the other.
    // The tax of 40 is 5% of the 800 that the two lines come to.
    EXPECT_EQ(host().boxes.stextbox9, "60.000");
    EXPECT_EQ(host().boxes.stextbox11, "(1.00)");
    EXPECT_EQ(host().boxes.getkey7, 40) << "三聯 at the sale's 5%";
    auto* tile = screen->tile("thobjmt1");
    EXPECT_EQ(tile->look().timeText, "30");

    shopData->ensureTable(shop::goods.local);
    db::Transaction writing(*shopData);
    // The mark is written after the tile was built and sold twice, so the refusal shows that a
    // touch reads the goods afresh instead of trusting what the tile holds.
    writing.updateAll(shop::goods.local, shop::goods.local.goodno == wares::massage,
                      [](db::Row& row) { row.set(shop::goods.local.stopmark, 1); });
    writing.commit();
    touch(*screen, "thobjmt1");
    EXPECT_EQ(said, QStringList{"S此品項目前停用狀態,請選擇其它品項"});
    EXPECT_EQ(lines(), 2);
}

TEST_F(Shop, TheTileFaceFollowsTheHostsFlagsOnlyOnRefresh) {
    touch::TileFace* rice = screen->tile("thobjp1");
    touch::TileFace* blank = screen->tile("thobjp4");
    EXPECT_TRUE(rice->look().label);
    EXPECT_TRUE(rice->look().price);
    EXPECT_EQ(rice->look().priceText, "100.00");
    EXPECT_FALSE(blank->look().price) << "an empty tile shows no price";
    EXPECT_TRUE(blank->look().label && blank->look().labelText.isEmpty()) << "but its blank name label";
    EXPECT_TRUE(blank->look().shape1);
    // With pictures on, a tile gives up its label for the picture and a name box. The flag alone
    // changes nothing until refreshTile works the look out again.
    host().pshowpic = true;
    EXPECT_TRUE(rice->look().label) << "nothing changes before the refresh";
    rice->properties.ppath = "/nonexistent/rice.png";
    rice->refreshTile();
    blank->refreshTile();
    EXPECT_FALSE(rice->look().label);
    EXPECT_FALSE(rice->look().image) << "a missing picture is not shown";
    EXPECT_TRUE(rice->look().name);
    EXPECT_TRUE(blank->look().name && blank->look().shape2) << "the blank name box shows with pictures on";
}

TEST_F(Shop, TheLabelTilePrintsItsLabelToPdf) {
    const QTemporaryDir folder;
    bench::LabelScreen labels(*shopData, folder.filePath("label.pdf"));
    labels.show();
    set({'0', 172}, "1");
    set({'0', 177, 2}, "05");
    set({'2', 339}, "1");
    // The box holds the date from which the validity counts; the goods' three days are added to
    // it, so March 1 becomes March 4.
    labels.host.getkey6 = QDate(2026, 3, 1);
    // Five tries are allowed and the third brings the weight. The label takes the 1.25 as it is,
    // without the pork's tare coming off.
    labels.scale.answers = {"0", "0", "1.25"};
    touch(labels, "thobjpl1");
    // The goods number is filled up with blanks to 20 bytes of Big5, so a comparison with the bare
    // number would fail.
    EXPECT_EQ(labels.host.getkey1, big5::padRight(wares::pork, 20));
    EXPECT_EQ(labels.host.stextbox1, "五花肉");
    EXPECT_EQ(labels.host.getkey2, 1.25_n);
    EXPECT_EQ(labels.host.getkey3, 180);
    EXPECT_EQ(labels.host.getkey5, QDate(2026, 3, 4)) << "three days valid";
    EXPECT_EQ(labels.host.printchotype, "1");
    EXPECT_EQ(labels.printed, 1);
    QFile pdf(folder.filePath("label.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_TRUE(said.isEmpty());
    EXPECT_TRUE(labels.findChild<QLabel*>("fields")->text().contains("五花肉")) << "the screen shows the goods";
    // The picture folder is optional, and the test's result doesn't depend on the copy.
    // QFile::copy never overwrites, so an older touch-label.pdf in that folder stays as it is.
    if (const QString pictures = qEnvironmentVariable("QUENTREL_PICTURES"); !pictures.isEmpty())
        QFile::copy(pdf.fileName(), QDir(pictures).filePath("touch-label.pdf"));

    // The goods' fields are filled before the scale is read. A failed weighing therefore shows the
    // new goods' name while no label is printed.
    labels.scale.answers = {};
    touch(labels, "thobjpl2");
    EXPECT_EQ(said, QStringList{"S讀取重量為0,請重試!"});
    EXPECT_EQ(labels.printed, 1) << "no weight, no label";
    EXPECT_EQ(labels.host.stextbox1, "阿里山高山茶");
}

TEST_F(Shop, TheGoodsPickerFillsItsSlotsAndOpensTheGoodsScreenByItsRights) {
    bench::PickerScreen picker(*shopData);
    picker.show();
    touch(picker, "gsobj1");
    touch(picker, "gsobj1");
    touch(picker, "gsobj2");
    SalesHost& h = picker.host;
    EXPECT_EQ(h.gtemp[0].gtempno, wares::rice);
    EXPECT_EQ(h.gtemp[1].gtempno, wares::rice) << "the same goods again takes a slot of its own";
    EXPECT_EQ(h.gtemp[2].gtempno, wares::pork);
    EXPECT_EQ(h.gtemp[2].gtempqty, 1);
    // With the second slot emptied the pork moves up from the third, and the sauce goes behind it:
    // the used slots always lie together at the front once a tile has been touched.
    h.gtemp[1] = {};
    touch(picker, "gsobj3");
    EXPECT_EQ(h.gtemp[1].gtempno, wares::pork) << "the slots close up";
    EXPECT_EQ(h.gtemp[2].gtempno, wares::sauce);
    EXPECT_FALSE(h.gtemp[3].used());
    // Three slots are in use, so seven touches fill all ten. The next one is refused and leaves
    // the last slot with its tea.
    for (int i = 0; i < 7; ++i)
        touch(picker, "gsobj4");
    EXPECT_TRUE(h.gtemp[9].used());
    touch(picker, "gsobj1");
    EXPECT_EQ(said, QStringList{"S選購暫存已滿"});
    EXPECT_EQ(h.gtemp[9].gtempno, wares::tea);

    set(rt::setting::rightsControl, "1");
    // The first digit is the right to open the screen. Here it is the only one withheld, and below
    // the only one granted, so the two cases show that no other digit decides.
    rt::setRights(1, 2, "0111111111");
    QTest::mouseClick(picker.findChild<QWidget*>("gsobj2"), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(said.last(), "S使用權限不足,不可使用此功能");
    EXPECT_TRUE(picker.goodsOpened.empty());
    rt::setRights(1, 2, "1000000000");
    QTest::mouseClick(picker.findChild<QWidget*>("gsobj2"), Qt::RightButton, {}, QPoint(10, 10));
    ASSERT_EQ(picker.goodsOpened.size(), 1u);
    EXPECT_EQ(picker.goodsOpened[0].column, 1);
    EXPECT_EQ(picker.goodsOpened[0].row, 2) << "the goods screen opens under its own cell";
    EXPECT_EQ(picker.goodsOpened[0].goodno, wares::pork);
    // The rights aren't part of the picker and outlive it; without this call the tests that follow
    // would run under them.
    rt::clearRights();
}

} // namespace

namespace {

TEST_F(Shop, TheGoodsTilePricesByTiersAndShowsTheLineOnAHalfWidthDisplay) {
    Terminal terminal;
    host().pole.device = [&](int) { return terminal.device(); };
    set({'9', 392}, "1");
    set({'9', 393}, "1");
    set({'6', 208}, "0");
    set({'3', 91}, "1");
    set({'6', 380}, "0");
    set({'6', 381}, "0");
    set({'6', 382, 2}, "20");
    set(rt::setting::amountDecimals, "0");
    set(rt::setting::quantityDecimals, "0");
    // A quantity of 1 lies in the first tier at 18. With no decimals for amounts the total on the
    // second row, 18 and 5% or 18.9, is rounded to 19. Both rows fill 20 bytes, 小計: taking five of
    // them.
    touch(*screen, "thobj1");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 18) << "up to 5 at 18";
    EXPECT_EQ(line(0)[opitem_v.discrate], 100);
    EXPECT_EQ(terminal.arrived(),
              "\f" + big5::encode(u"礦泉水X    1      18") + big5::encode(u"小計:") + QByteArray(13, ' ') + "19");
    // The price follows the line's quantity and not that of the touch: the sixth bottle moves the
    // whole line from 18 to 15.
    for (int i = 0; i < 5; ++i)
        touch(*screen, "thobj1");
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 6);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 15) << "6 lies in the tier up to 10";
    // Five more make 11, which lies above the last tier. The price stays at that tier's 15 and
    // doesn't fall back to the first one.
    for (int i = 0; i < 5; ++i)
        touch(*screen, "thobj1");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 15) << "beyond every tier, the highest below it";
}

TEST_F(Shop, TheGoodsTileExpandsASetAndStopsGoodsOffSale) {
    set({'7', 84}, "1");
    set({'9', 393}, "1");
    set({'b', 328}, "1"); // the cost, not the standard cost
    touch(*screen, "thobj2");
    ASSERT_EQ(lines(), 3);
    // The set itself carries the whole price. Its parts are lines at 0, marked 附 and tied to the
    // set by prodno, so the amount isn't counted twice.
    EXPECT_EQ(line(0)[opitem_v.saleprice], 500);
    EXPECT_EQ(line(1)[opitem_v.goodno], wares::rice);
    EXPECT_EQ(line(1)[opitem_v.okind], "附");
    EXPECT_EQ(line(1)[opitem_v.prodno], wares::giftBox);
    EXPECT_EQ(line(1)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(1)[opitem_v.saleprice], 0);
    EXPECT_EQ(line(1)[opitem_v.line_no], 2) << "an attached line takes its key as its number";
    // The part's quantity is also kept as text, with three decimals and set to the right in 13
    // places; the blanks in front belong to the value.
    EXPECT_EQ(line(1)[opitem_v.gnote15], "        2.000");
    EXPECT_EQ(line(1)[opitem_v.cost], 60);
    EXPECT_EQ(line(2)[opitem_v.pkno], 3);
    // The parts grow with their set: two of rice become 4 and one of the other becomes 2, each on
    // its old line.
    touch(*screen, "thobj2");
    ASSERT_EQ(lines(), 3) << "a second set doubles the parts and adds none";
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(1)[opitem_v.tradeqty], 4);
    EXPECT_EQ(line(2)[opitem_v.tradeqty], 2);

    touch(*screen, "thobj3");
    EXPECT_EQ(said, QStringList{"S此商品目前於2020/01/01~2099/12/31停賣狀態,請選擇其它商品"});
    EXPECT_EQ(lines(), 3);
}

TEST_F(Shop, TheGoodsTileReadsAComboCode) {
    set({'5', 206}, "1");
    set({'5', 207, 12}, "010405051003"); // goods 1-4, price 5-9, remark 10-12
    touch::TileFace* tile = screen->tile("thobj1");
    // The setting above holds pairs of start and length: 01 and 04, 05 and 05, 10 and 03. They cut
    // this code into A001, 00350 and XYZ. The price read from the code replaces the goods' own
    // 100.
    tile->properties.pgoodno = "A00100350XYZ";
    tile->refreshTile();
    touch(*screen, "thobj1");
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(line(0)[opitem_v.goodno], wares::rice);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 350);
    EXPECT_EQ(line(0)[opitem_v.rem], "XYZ");
}

TEST_F(Shop, TheServerTileReadsItsTiersAndLeavesNoLineCurrentForAnUnknownCode) {
    set({'9', 338}, "1");
    // This tile reads from the server whatever the host's mode is, and gives the mode back
    // afterwards.
    touch(*screen, "thobjs1");
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 18) << "from st_goods2";
    EXPECT_EQ(line(0)[opitem_v.gamount], 18);
    EXPECT_EQ(host().boxes.stextbox1, "礦泉水");
    EXPECT_FALSE(host().psqlquery) << "the host's mode is its own again";
    // Here an unknown code leaves no line current and empties the name box, whereas the sales tile
    // goes back to showing the line it had.
    screen->tile("thobjs1")->properties.pgoodno = "NONE";
    touch(*screen, "thobjs1");
    EXPECT_EQ(said, QStringList{"S無此貨品,請重新輸入"});
    EXPECT_FALSE(host().sale.hasCurrent());
    EXPECT_EQ(host().boxes.stextbox1, "");
}

TEST_F(Shop, ForeignCurrencyPointsAndRentalTiles) {
    set({'2', 340}, "1");
    set({'2', 344}, "1");
    // At a rate of 30 the price of 100 is shown as 100 / 30 = 3.33, while the line's amount stays
    // 100. The tax is worked out on that amount, so it is 5 and not 5% of 3.33.
    host().sale.header.set(outp_v.exrate, Decimal(30)).set(outp_v.recptype, 1);
    host().boxes.getkey11 = "應稅";
    touch(*screen, "thobjtax1");
    EXPECT_EQ(line(0)[opitem_v.oprice], 3.33_n);
    EXPECT_EQ(line(0)[opitem_v.amount], 100);
    EXPECT_EQ(host().boxes.getkey8, 3.33_n);
    EXPECT_EQ(host().boxes.stextbox2, "NTD$ 3.33");
    EXPECT_EQ(host().boxes.getkey7, 5) << "應稅 at the sale's 5%";
    // A rate of 0 must not be divided by and counts as 1, which gives 100 again. The receipt kind
    // changes in the same step, and with kind 2 the tax falls to 0 although the tax word is still
    // 應稅.
    host().sale.header.set(outp_v.exrate, Decimal()).set(outp_v.recptype, 2);
    touch(*screen, "thobjtax1");
    EXPECT_EQ(line(1)[opitem_v.oprice], 100) << "a rate of 0 counts as 1";
    EXPECT_EQ(host().boxes.getkey7, 0) << "another receipt kind has no tax";

    host().boxes.getkey11 = "三聯";
    host().boxes.getkey1 = "2026/05/01";
    host().boxes.fgetkey2 = "V01";
    {
        // An earlier sale of the same goods to the same customer, dated like the date box above.
        // It is what makes both touches below warn.
        db::Transaction writing(*shopData);
        writing.insert(db::Row(shop::opitem.local)
                           .set(shop::opitem.local.goodno, wares::coffee)
                           .set(shop::opitem.local.ctmno, "V01")
                           .set(shop::opitem.local.tradedate, QDate(2026, 5, 1)));
        writing.commit();
    }
    // The two touches add the third and fourth lines, each worth 5 points, hence 10.000 in the
    // box. The warning only informs: it neither refuses the line nor merges the two.
    touch(*screen, "thobjmp1");
    touch(*screen, "thobjmp1");
    EXPECT_EQ(line(3)[opitem_v.pointqty], 5);
    EXPECT_EQ(host().boxes.stextbox9, "10.000");
    EXPECT_EQ(said, (QStringList{"S此商品今日已購入過!", "S此商品今日已購入過!"})) << "a warning; the lines stay";
    EXPECT_EQ(screen->tile("thobjmp1")->look().timeText, "5.000");

    said.clear();
    set({'b', 336}, "1");
    host().boxes.fgetkey2 = "D03";
    // The rental lines are the fifth and sixth of the sale. Their total of 2 times 250 is 500 and
    // the tax 25; the four lines before them are left out of both figures.
    touch(*screen, "thobjr1");
    touch(*screen, "thobjr1");
    EXPECT_EQ(line(4)[opitem_v.saleprice], 250) << "level 3's price";
    EXPECT_EQ(line(5)[opitem_v.rentqty], 1);
    EXPECT_EQ(line(5)[opitem_v.unitp], "天");
    EXPECT_EQ(host().boxes.getkey6, 500) << "the rental lines alone count";
    EXPECT_EQ(host().boxes.getkey7, 25);
}

} // namespace

namespace {

TEST_F(Shop, AProcessGoodsAddsItsChosenStepsInOneBatch) {
    set({'7', 26}, "1");
    // Nothing may be drawn before the form is confirmed. After a cancel both counters, for line
    // keys and for batches, still stand at 0, so no number is lost.
    inWindow("prbom1k", [&](QDialog& window) { press(window, "取消"); });
    touch(*screen, "thobjpr1");
    EXPECT_EQ(lines(), 0) << "a cancelled step form leaves the sale untouched";
    EXPECT_EQ(host().sale.header[outp_v.imaxno], 0);
    EXPECT_EQ(host().sale.header[outp_v.bmaxno], 0);

    touch(*screen, "thobjp1"); // an ordinary line first
    set({'7', 26}, "0");
    // With the setting back at "0" the other form opens, prbom1 instead of prbom1k, and takes
    // quantity and price along with the chosen steps.
    inWindow("prbom1", [&](QDialog& window) {
        auto* list = window.findChild<QListWidget*>("list");
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        window.findChild<QLineEdit*>("number")->setText("2");
        window.findChild<QLineEdit*>("price")->setText("5800");
        press(window, "確定");
    });
    touch(*screen, "thobjpr1");
    ASSERT_EQ(lines(), 4);
    EXPECT_EQ(line(1)[opitem_v.goodno], wares::suit);
    EXPECT_EQ(line(1)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(1)[opitem_v.saleprice], 5800);
    // The chosen steps are listed by number with a comma after each, the last one included. The
    // step between them that wasn't selected is absent.
    EXPECT_EQ(line(1)[opitem_v.pklist1], "12,17,");
    EXPECT_EQ(line(2)[opitem_v.goodname2], "-量身");
    EXPECT_EQ(line(3)[opitem_v.goodname2], "-繡字");
    EXPECT_EQ(line(3)[opitem_v.okind], "附");
    EXPECT_TRUE(line(3)[opitem_v.goodno].isEmpty());
    EXPECT_EQ(line(3)[opitem_v.saleprice], 0);
    // The goods and its steps share one batch number, which is how the lines of one entry can be
    // told from those of another.
    EXPECT_EQ(line(1)[opitem_v.bpkno], line(3)[opitem_v.bpkno]);
    EXPECT_NE(line(0)[opitem_v.bpkno], line(1)[opitem_v.bpkno]) << "the ordinary line has a batch of its own";
    EXPECT_EQ(line(3)[opitem_v.line_no], 4) << "the lines are numbered 1 to 4";
    EXPECT_EQ(host().sale.header[outp_v.imaxno], 4);
    EXPECT_EQ(host().boxes.stextbox8, "4");
    // One of rice and two suits make 3; the amount is 100 and 2 times 5800. The steps have their
    // own lines but no goods number, no price and no share in the quantity.
    EXPECT_EQ(host().boxes.stextbox9, "3.000") << "the step lines are not counted in the quantity";
    EXPECT_EQ(host().boxes.getkey6, 100 + 11600);
}

TEST_F(Shop, TheWeighingTileFillsTheWeighingScreen) {
    bench::WeighingScreen weighing(*shopData);
    weighing.show();
    set({'b', 1}, "1");
    set({'b', 2, 2}, "02");
    set({'b', 5, 2}, "03");
    // Three tries are allowed and the second brings a weight, so port 2 is asked twice. The pork's
    // tare of 0.2 stays on: 2.35 is shown as read.
    weighing.scale.answers = {"0", "2.35"};
    touch(weighing, "thobje1");
    EXPECT_EQ(weighing.host.fgetkey2, wares::pork);
    EXPECT_EQ(weighing.host.getkey1, "台灣豬");
    EXPECT_EQ(weighing.host.getkey6, 2.35_n) << "no tare off the weighing screen's reading";
    EXPECT_EQ(weighing.host.getkey8, 180);
    EXPECT_EQ(weighing.host.stextbox5, "商品");
    EXPECT_EQ(weighing.scale.ports, (std::vector<int>{2, 2}));
    // Without a reading the weight box goes to 0 instead of keeping the pork's 2.35, while the
    // goods' name has already changed to the tea.
    weighing.scale.answers = {};
    touch(weighing, "thobje2");
    EXPECT_EQ(said, QStringList{"S讀取重量為0,請重試!"});
    EXPECT_EQ(weighing.host.getkey6, 0);
    EXPECT_EQ(weighing.host.getkey4, "阿里山高山茶");
}

TEST(LendingTile, ShowsTheMemberWhileTheItemIsOutAndNothingOfABlankShowOnlyTile) {
    LendingProperties in{.pgoodno = "B001", .pgoodname = "露營燈", .pgstatus = true, .prgb = "255,0,0"};
    // pgstatus true means that the item is in: the tile is opaque and names no member. The colour
    // text gives red, green and blue, but the number holds red in its lowest byte, so 255,0,0
    // becomes 0x0000FF.
    LendingLook look = lendingLook(in);
    EXPECT_TRUE(look.opaque);
    EXPECT_EQ(look.background, 0x0000FF);
    EXPECT_TRUE(look.goodsShown);
    EXPECT_FALSE(look.memberShown);
    in.pgstatus = false;
    look = lendingLook(in);
    EXPECT_FALSE(look.opaque);
    EXPECT_TRUE(look.goodsShown && look.memberShown);
    LendingProperties blank{.pshow = true};
    look = lendingLook(blank);
    EXPECT_FALSE(look.goodsShown || look.memberShown);

    LendingProperties item{.pgoodno = "B001", .pgstatus = true};
    // The status chooses the callback: an item that is in is lent through the first, one that is
    // out comes back through the second. Only a callback that reports success changes the item,
    // taking over the member and the loan number or, on return, clearing both.
    lendOrReturn(
        item, [](const LendingProperties&) { return Lending{.done = true, .ctmno = "V01", .tradeno = "L1"}; },
        [](const LendingProperties&) { return false; });
    EXPECT_FALSE(item.pgstatus);
    EXPECT_EQ(item.pctmno, "V01");
    lendOrReturn(
        item, [](const LendingProperties&) { return Lending{}; }, [](const LendingProperties&) { return true; });
    EXPECT_TRUE(item.pgstatus);
    EXPECT_TRUE(item.pctmno.isEmpty() && item.ptradeno.isEmpty());
}

} // namespace

namespace {

TEST_F(Shop, TheGoodsTilesTimedAndQuantityPromotions) {
    set({'9', 299}, "1");
    set({'9', 300}, "1");
    set({'9', 393}, "1");
    set({'6', 208}, "1");
    set({'6', 308}, "1");
    const QTemporaryDir folder;
    // The second screen keeps its data in a file of this folder, which the test opens later to see
    // what was shown.
    host().second.emplace(folder.path());
    // The promotions of this tile go by the host's clock, so the weekday is chosen here: the lunch
    // box is refused on a Saturday and sold on a Monday.
    host().clock = [] { return QDateTime(QDate(2026, 6, 6), QTime(12, 0)); }; // a Saturday
    touch(*screen, "thobj4");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 27) << "10% off";
    EXPECT_EQ(line(0)[opitem_v.okind], "促");
    // The second touch would show a discount taken from an already reduced price: 27 less 10%
    // would be 24.3. The line must stay at 27.
    touch(*screen, "thobj4");
    ASSERT_EQ(lines(), 1);
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(0)[opitem_v.saleprice], 27) << "the percentage applies once to the line";

    const QString program = folder.filePath("scr2");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // A script that ends at once is enough as the second screen's program, since what matters is
    // the file that the host writes. It needs the right to be executed, or start() could not run
    // it.
    script.write("#!/bin/sh\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(host().second->start(program));
    // The refused goods had already been sent to the second screen when the weekday was checked.
    // Its line leaves the sale, but its row there stays and is marked as deleted.
    touch(*screen, "thobj5");
    EXPECT_EQ(said, QStringList{"S此商品為限時促銷"}) << "a weekday lunch box on a Saturday";
    EXPECT_EQ(lines(), 1) << "its line is gone again";
    {
        db::Database shown(db::Location::sqlite(host().second->file()));
        const db::Table* items = shown.storedTable("scr2_datai");
        ASSERT_TRUE(items);
        const db::Rows rows = shown.rows(db::from(*items));
        ASSERT_EQ(rows.size(), 2u);
        // The rows are looked up by goods name, so the check doesn't depend on the order in which
        // the file returns them.
        std::map<QString, QString> deleted;
        for (const db::Row& row : rows)
            deleted[row.value(*items->findColumn(u"goodname2")).toString()] =
                row.value(*items->findColumn(u"delmark")).toString();
        EXPECT_EQ(deleted["排骨便當"], "1") << "the refused goods' row";
        EXPECT_EQ(deleted["綠茶"], "0");
    }
    host().clock = [] { return QDateTime(QDate(2026, 6, 8), QTime(12, 0)); }; // a Monday
    touch(*screen, "thobj5");
    EXPECT_EQ(line(1)[opitem_v.saleprice], 85);

    // Two green teas not yet promoted by quantity: the customer takes the one water they bring.
    {
        // With the percentage cleared the green tea's promotion has only its quantity part left,
        // the one that offers a companion.
        db::Transaction writing(*shopData);
        writing.updateAll(shop::promotion1.local, shop::promotion1.local.goodno == wares::greenTea,
                          [](db::Row& row) { row.set(shop::promotion1.local.promdis, Decimal()); });
        writing.commit();
    }
    // Takes the place of the window: the offer comes in by reference, and the two lnRet fields
    // carry the answer back. The quantity taken must not go beyond the maximum of 1.
    host().windows.getitemg = [](touch::AddOnOffer& offer) {
        EXPECT_EQ(offer.maximum, 1);
        EXPECT_EQ(offer.companionGoodno, wares::water);
        offer.lnRet_gqty = 1;
        offer.lnRet_ok = true;
    };
    screen->tile("thobj4")->properties.pgoodno = wares::greenTea;
    // The teas still carry the mark 促 from the percentage above. It is taken off so that the line
    // can count towards the quantity promotion.
    host().sale.line(0).set(opitem_v.okind, QString());
    touch(*screen, "thobj4");
    ASSERT_EQ(lines(), 3);
    EXPECT_EQ(line(2)[opitem_v.goodno], wares::water);
    EXPECT_EQ(line(2)[opitem_v.saleprice], 10);
    EXPECT_EQ(line(2)[opitem_v.okind], "促");
    EXPECT_EQ(line(0)[opitem_v.gnote15], "Y") << "the teas that earned it are used up";
}

} // namespace

namespace {

TEST(GoodsPicker, OpensTheProductsGoodsScreenUnderItsOwnRights) {
    test::ProgramFolder folder;
    // The product's own screens are registered here, so the right click opens the real goods
    // screen and not a record of the call as on the bench.
    masterdata::registerScreens();
    test::TemporaryData place;
    db::Database shopData(place.location(), db::Database::IfMissing::Create);
    bench::makeShop(shopData);
    bench::PickerScreen picker(shopData);
    picker.show();
    rt::setting::rightsControl.set("1");
    // The string has to reach the opened screen unchanged: the first digit lets it open, and the
    // others must not be widened on the way.
    rt::setRights(1, 2, "1001000000"); // may open and edit, not add
    QWidget* tile = picker.findChild<QWidget*>("gsobj2");
    ASSERT_TRUE(tile);
    QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(10, 10));
    ui::FormSet* goods = ui::findOpen("goods");
    ASSERT_TRUE(goods) << "the goods screen is open";
    EXPECT_EQ(goods->rights(), "1001000000") << "under its own cell, not every right";
    EXPECT_TRUE(folder.messages().isEmpty());
    // The screen was opened by the click and isn't owned by the picker, so the test closes it
    // itself before the rights are cleared.
    goods->release();
    rt::clearRights();
}

} // namespace

namespace {

/// A dealer's sale with a weighed line and a paired promotion; with QUENTREL_PICTURES set, the screen's picture.
TEST_F(Shop, Pictures) {
    set({'6', 32}, "1");
    set({'6', 34}, "1");
    set({'9', 130}, "1");
    set({'6', 12, 20}, "DISC");
    set({'0', 172}, "1");
    set({'0', 173}, "0");
    set({'0', 183}, "0");
    set({'0', 184}, "1");
    host().sale.header.set(outp_v.tradedate, QDate(2026, 6, 1)).set(outp_v.tradetime, "10:30");
    screen->findChild<QLineEdit*>("fgetkey2")->setText("D03");
    touch(*screen, "thobjp1");
    touch(*screen, "thobjp1");
    // 1.450 less the pork's tare is what the line gets; the text has to be waiting in the scale
    // before the touch that weighs.
    screen->scale.answers = {"1.450,1.7.2"};
    inWindow("getpromo", [&](QDialog& window) { press(window, "確定"); });
    touch(*screen, "thobjpst1");
    touch(*screen, "thobjmt1");
    // The rice takes one line for its two touches; pork, companion, discount and the timed goods
    // bring the other four.
    EXPECT_EQ(lines(), 5);
    // The tax on 876.25 is 43.8125, so the sum is 920.0625, cut to two decimals for the box.
    EXPECT_EQ(host().boxes.stextbox3, "920.06") << "876.25 and 5%";
    const QString folder = qEnvironmentVariable("QUENTREL_PICTURES");
    if (folder.isEmpty())
        return;
    // Lets the pending layout and paint events run, so that the picture shows the state after the
    // last touch.
    QApplication::processEvents();
    screen->grab().save(QDir(folder).filePath("touch-sales.png"));
}

} // namespace

namespace {

TEST(SerialScale, ReadsTheWholeLineTheScaleSendsAndNothingFromAPortThatWillNotOpen) {
    Terminal terminal;
    SerialWeighingScale scale;
    // Only port 3 leads to a device. Port 4 gets a path that can't be opened, which must end in an
    // empty reading and not in an error.
    scale.device = [&](int port) { return port == 3 ? terminal.device() : QString("/nonexistent/tty"); };
    {
        // A scale that sends one line when it is ready, after the port has opened.
        const std::jthread ready([&] {
            // The pause lets readweight open the port first, because text that was sent before the
            // opening doesn't count as a reading.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            terminal.answer("1.450,1.7.2\r\n");
        });
        EXPECT_EQ(scale.readweight(3, 1000), "1.450,1.7.2");
    }
    EXPECT_EQ(scale.readweight(4, 300), "") << "no port, no reading";
    EXPECT_EQ(scale.readweight(3, 300), "") << "a scale that sends nothing in time";
    // Ends the weighing, so that the next read opens the port anew. What arrives in between is old
    // by then.
    scale.weighed();
    // Two things are refused at once: 1.3 is a whole line but was waiting before the port opened,
    // and 1.4 has no line end, so more digits could still follow.
    ASSERT_TRUE(terminal.answer("1.3\r\n1.4"));
    EXPECT_EQ(scale.readweight(3, 1000), "") << "what waited before the port opened, or a start without its end";
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(scale.readweight(3, 300), "");
    EXPECT_LT(clock.elapsed(), 1000) << "the host's wait shortens the scale's own";
}

TEST(SerialScale, AScaleThatSendsAllTheTimeIsReadByWholeLinesOnly) {
    // The same numbers come once as whole lines and once byte by byte, where a read can begin or
    // end in the middle of a number.
    for (const bool byByte : {false, true}) {
        Terminal terminal;
        SerialWeighingScale scale;
        scale.device = [&](int) { return terminal.device(); };
        const std::jthread streaming =
            byByte ? terminal.trickle("12345.6\r\n", 60'000) : terminal.stream("12345.6\r\n", 60'000);
        QStringList read;
        for (int weighing = 0; weighing < 20; ++weighing) {
            // The line is nine bytes long with its line end, and the pause runs from 1 to 9 ms, so
            // that the openings fall on different places in it. A piece such as 345.6 would look
            // like a good weight; it must be dropped up to the next line start.
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + weighing % 9)); // to open at each place of a line
            read << scale.readweight(1, 2000);
            scale.weighed();
        }
        EXPECT_EQ(read, QStringList(20, "12345.6")) << (byByte ? "a byte at a time" : "a line at a time");
    }
}

} // namespace

namespace {

TEST_F(Shop, ASetGoodsGoesThroughTheSetFormUnderAKeyAlreadyDrawn) {
    set({'1', 399}, "!");
    // The key is drawn before the set form opens, and the form has to use that one. A second draw
    // would leave the counter at 2 for a single line.
    screen->tile("thobjps1")->properties.pgoodno = wares::giftBox;
    touch(*screen, "thobjps1");
    ASSERT_EQ(lines(), 1) << "the bench's set form adds the set as one line";
    EXPECT_EQ(line(0)[opitem_v.pkno], 1);
    EXPECT_EQ(host().sale.header[outp_v.imaxno], 1);
    // In server mode the same tile goes past the form and adds an ordinary line at the set's 500.
    host().psqlquery = true;
    touch(*screen, "thobjps1");
    ASSERT_EQ(lines(), 2);
    EXPECT_EQ(line(1)[opitem_v.saleprice], 500) << "the server reads no set mark and adds the line itself";
}

TEST_F(Shop, EnglishScreensUseTheirOwnWords) {
    set({'0', 97}, "!");
    set({'6', 34}, "1");
    host().boxes.getkey11 = "Plus_tax";
    // The sale gets a line of the same goods that is attached to another. Since repeated goods add
    // to their line here, the touch would join it if the English word Attach weren't recognised
    // like 附.
    host().sale.append(db::Row(opitem_v)
                           .set(opitem_v.goodno, wares::rice)
                           .set(opitem_v.okind, "Attach")
                           .set(opitem_v.prodno, "X")
                           .set(opitem_v.pkno, 9));
    touch(*screen, "thobjp1");
    ASSERT_EQ(lines(), 2) << "an attached line never takes the touch";
    EXPECT_EQ(host().boxes.getkey7, 5) << "Plus_tax adds the tax";
    touch(*screen, "thobjp3");
    EXPECT_EQ(said, QStringList{"SThe absence of such goods, please re-enter"});
}

TEST_F(Shop, TheGoodsTileShowsItsPhotoAndThePairedTileOnTheServerUsesTheOpenControl) {
    host().nPshowipicx = 1;
    touch(*screen, "thobj1");
    EXPECT_EQ(host().image3, "emplogo.bmp") << "the logo stands in for a goods without a picture";

    Terminal terminal;
    os::SerialPort control;
    ASSERT_TRUE(control.open(terminal.device()));
    // The device path can't be opened, so bytes that reach the terminal can only have come through
    // the port that is already open.
    host().pole.zqmscom2 = &control;
    host().pole.device = [](int) { return QString("/nonexistent/tty"); };
    set({'1', 300}, "1");
    set({'1', 387}, "0");
    host().psqlquery = true;
    touch(*screen, "thobjpst3");
    const QByteArray sent = terminal.arrived();
    // A form feed is followed by 90 bytes of text, which starts with the goods' name in full-width
    // characters.
    EXPECT_TRUE(sent.startsWith("\f" + big5::encode(touch::fullWidth(u"壺底醬油")))) << sent.toStdString();
    EXPECT_EQ(sent.size(), 1 + 90);
}

TEST_F(Shop, TheLabelTileShowsItsPricePerWeighingUnit) {
    const QTemporaryDir folder;
    bench::LabelScreen labels(*shopData, folder.filePath("label.pdf"));
    touch::TileFace* pork = labels.findChild<touch::TileFace*>("thobjpl1");
    ASSERT_TRUE(pork);
    EXPECT_EQ(pork->look().priceText, "180.00/斤");
    EXPECT_EQ(pork->look().background, 0xE0F0D0);
    // The unit and its slash belong together: without a unit the price stands alone. The face
    // follows the properties only through refreshTile, hence the call after each change.
    pork->properties.pwunit.clear();
    pork->properties.pprice = 12.5_n;
    pork->refreshTile();
    EXPECT_EQ(pork->look().priceText, "12.50");
    pork->properties.pprice = 0;
    pork->properties.pgoodno.clear();
    pork->refreshTile();
    EXPECT_TRUE(pork->look().priceText.isEmpty());
    EXPECT_TRUE(pork->look().price) << "the price box always shows, empty";
    EXPECT_FALSE(pork->look().label);
    labels.show();
    // The tile has no goods number any more, so the touch ends before the scale and the printer
    // come into play.
    touch(labels, "thobjpl1");
    EXPECT_EQ(labels.printed, 0) << "an empty tile only puts the focus in the goods number";
}

} // namespace

namespace {

TEST_F(Shop, TheTimedSaleShowsItsCustomerAndLinesOnTheSecondScreen) {
    const QTemporaryDir folder;
    touch::SecondScreen& second = host().second.emplace(folder.path());
    const QString program = folder.filePath("scr2");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(second.start(program));
    set({'5', 178}, "1");
    set({'5', 179}, "0");
    // The customer is entered in both the sale's header and the code box before the first touch,
    // so that the second screen can show the member's name.
    host().sale.header.set(outp_v.ctmno, "V01");
    host().boxes.fgetkey2 = "V01";
    touch(*screen, "thobjmt1");
    touch(*screen, "thobjmt1");

    // A connection of the test's own to the file, opened after the touches, so it sees what a
    // separate program would read.
    db::Database shown(db::Location::sqlite(second.file()));
    const db::Table* summary = shown.storedTable("scr2_data");
    const db::Table* items = shown.storedTable("scr2_datai");
    ASSERT_TRUE(summary && items);
    // The summary is a single state and not a history: after two touches its first row already
    // counts both lines.
    const db::Row row = shown.rows(db::from(*summary)).at(0);
    EXPECT_EQ(row.value(*summary->findColumn(u"ctmname")).toString(), "會員王小姐");
    EXPECT_EQ(row.value(*summary->findColumn(u"itemcount")).toString(), "2") << "a timed sale counts its lines";
    EXPECT_EQ(row.value(*summary->findColumn(u"scr_line1")).toString(), "腳底按摩");
    const db::Rows lines = shown.rows(db::from(*items));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].value(*items->findColumn(u"tunitqty")).toString(), "30");
}

} // namespace

namespace {

TEST_F(Shop, APackUnitIsChosenAndCountsInBaseUnits) {
    set({'7', 66}, "1");
    set({'6', 34}, "1");
    // Used for both touches, as the unit is asked for each time. The row chosen is the second, the
    // box.
    const auto box = [&](QDialog& window) {
        auto* list = window.findChild<QListWidget*>("list");
        ASSERT_EQ(list->count(), 2) << "the bag and the box";
        list->setCurrentRow(1);
        press(window, "確定");
    };
    inWindow("lookpgood", box);
    touch(*screen, "thobjp1");
    ASSERT_EQ(lines(), 1);
    // The line is sold under the box's own number, and goodno2 keeps the goods it consists of.
    // tradeqty counts boxes and wtradeqty base units, 12 to a box, so two boxes make 24.
    EXPECT_EQ(line(0)[opitem_v.goodno], wares::riceBox);
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 1);
    EXPECT_EQ(line(0)[opitem_v.wtradeqty], 12);
    EXPECT_EQ(line(0)[opitem_v.goodno2], wares::rice);
    inWindow("lookpgood", box);
    touch(*screen, "thobjp1");
    EXPECT_EQ(line(0)[opitem_v.tradeqty], 2);
    EXPECT_EQ(line(0)[opitem_v.wtradeqty], 24);
}

TEST(SalesEntry, AFailedServerReadEndsTheTouchWithItsMessage) {
    test::TemporaryData place;
    db::Database empty(place.location(), db::Database::IfMissing::Create);
    SalesHost host(empty);
    host.psqlquery = true;
    QStringList said;
    // The handler is shared by the whole program and refers to the local list, so it has to be
    // taken back before this test ends. Each message is kept with its kind in front, which gives
    // the leading S.
    rt::setMessageHandler([&](const rt::Message& message) {
        said << QString(QChar(message.kind)) + message.text;
        return rt::Answer::Ok;
    });
    // The database has no tables at all, so the first read fails. The touch reports that once and
    // adds no line.
    EXPECT_FALSE(enter(host, profiles::thobjp, "A001")) << "the server has no goods table";
    rt::setMessageHandler({});
    EXPECT_EQ(said, QStringList{"S無法建立通道,請重新進入系統"});
    EXPECT_EQ(host.sale.size(), 0);
}

} // namespace

namespace {

TEST_F(Shop, DatedPricesOfTheSalesTileAndTheWeighingCounter) {
    {
        db::Transaction writing(*shopData);
        const Goods& g = shop::goods.local;
        // The two tiles look at different fields: the sales tile at bpdate, epdate and promprice,
        // the weighing counter at probdate, proedate and proprice.
        writing.updateAll(g, g.goodno == wares::rice, [&](db::Row& row) {
            row.set(g.bpdate, QDate(2026, 1, 1)).set(g.epdate, QDate(2026, 12, 31)).set(g.promprice, Decimal(88));
        });
        writing.updateAll(g, g.goodno == wares::tea, [&](db::Row& row) {
            row.set(g.probdate, QDate(2026, 1, 1)).set(g.proedate, QDate(2026, 12, 31)).set(g.proprice, Decimal());
        });
        writing.commit();
    }
    // Eight in the evening of the last day still counts, because the end is compared as a date and
    // not as midnight.
    host().clock = [] { return QDateTime(QDate(2026, 12, 31), QTime(20, 0)); };
    touch(*screen, "thobjp1");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 88) << "the last day of the promotion";
    touch(*screen, "mnobjps1");
    ASSERT_EQ(lines(), 2);
    // Unlike a dealer price, where 0 falls back to the list price, a dated price of 0 within its
    // dates is a price.
    EXPECT_EQ(line(1)[opitem_v.saleprice], 0) << "a dated price of 0 makes the line free";
    EXPECT_EQ(line(1)[opitem_v.tradeqty], 1) << "without the scale a weighing goods is one";
    EXPECT_TRUE(line(1)[opitem_v.rem].trimmed().isEmpty()) << "a blank remark";
    EXPECT_EQ(host().boxes.stextbox1, "88.00") << "the counter's own amount box";
    // The total is made from the tax box as it stands: 88.00 and the 7.00 entered here make 95.00,
    // while the free tea adds nothing.
    host().boxes.stextbox2 = "7.00";
    touch(*screen, "mnobjps1");
    EXPECT_EQ(host().boxes.stextbox2, "7.00") << "without the 5% mark the tax box keeps its value";
    EXPECT_EQ(host().boxes.stextbox3, "95.00");
    host().clock = [] { return QDateTime(QDate(2027, 1, 1), QTime(9, 0)); };
    touch(*screen, "thobjp1");
    EXPECT_EQ(line(3)[opitem_v.saleprice], 100);

    bench::PickerScreen picker(*shopData);
    EXPECT_EQ(picker.findChild<touch::TileFace*>("gsobj1")->look().priceText, "$100.00");
}

} // namespace

namespace {

TEST_F(Shop, TheServerTilesPromotionCountsByTheSalesDate) {
    set({'a', 111}, "1");
    {
        db::Transaction writing(*shopData);
        const GoodsPromotion& p = shop::promotion1.server;
        writing.updateAll(p, p.goodno == wares::greenTea,
                          [&](db::Row& row) { row.set(p.enddate, QDate(2026, 6, 30)); });
        writing.commit();
    }
    screen->tile("thobjs1")->properties.pgoodno = wares::greenTea;
    host().sale.header.set(outp_v.tradedate, QDate(2026, 6, 1));
    // Clock and sale date are set on opposite sides of the promotion's end, and below the other
    // way round. A tile that went by the clock would get both prices wrong.
    host().clock = [] { return QDateTime(QDate(2027, 3, 1), QTime(12, 0)); };
    touch(*screen, "thobjs1");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 27) << "the sale's date lies in the promotion, today does not";
    EXPECT_EQ(line(0)[opitem_v.gamount], 27);
    host().sale.header.set(outp_v.tradedate, QDate(2027, 3, 1));
    host().clock = [] { return QDateTime(QDate(2026, 6, 1), QTime(12, 0)); };
    touch(*screen, "thobjs1");
    EXPECT_EQ(line(1)[opitem_v.saleprice], 30);
    EXPECT_EQ(line(1)[opitem_v.okind], "");
}

} // namespace

namespace {

TEST(SalesEntry, TheServerTileTellsWhichReadFailedAndKeepsTheLineItAdded) {
    test::TemporaryData place;
    db::Database partial(place.location(), db::Database::IfMissing::Create);
    // Every table that the tile needs up to adding the line is made, but not the one for
    // promotions. The read fails there and nowhere sooner.
    db::createMissingTables(partial, {&shop::goods.server, &shop::ctm.server, &shop::endsales.server, &shop::tiers});
    {
        db::Transaction writing(partial);
        writing.insert(db::Row(shop::goods.server)
                           .set(shop::goods.server.goodno, wares::greenTea)
                           .set(shop::goods.server.listprice, Decimal(30)));
        writing.commit();
    }
    SalesHost host(partial);
    QStringList said;
    rt::setMessageHandler([&](const rt::Message& message) {
        said << QString(QChar(message.kind)) + message.text;
        return rt::Answer::Ok;
    });
    // No Shop puts the settings back here, so the old text is kept and written again after the
    // touch.
    const QString promotions = rt::Setting{'a', 111}.text();
    rt::Setting{'a', 111}.set("1");
    // The host isn't put in server mode, as this tile reads the server by itself. The line is
    // added before the promotion is looked up, so the failure returns false and yet leaves the
    // line and its key; the boxes would have been filled after that.
    EXPECT_FALSE(enter(host, profiles::thobjs, wares::greenTea)) << "st_promotion1 is missing";
    rt::Setting{'a', 111}.set(promotions);
    rt::setMessageHandler({});
    EXPECT_EQ(said, QStringList{"S無法建立通道,請重新進入系統prom1"});
    ASSERT_EQ(host.sale.size(), 1) << "the line added before stays";
    EXPECT_EQ(host.sale.header[outp_v.imaxno], 1);
    EXPECT_TRUE(host.boxes.stextbox8.isEmpty()) << "the boxes keep their old values";
}

TEST(SalesEntry, AServerNameThatCannotBeReadIsTriedAgainUnderTheRetryNote) {
    test::TemporaryData place;
    db::Database server(place.location(), db::Database::IfMissing::Create);
    SalesHost host(server);
    host.psqlquery = true;
    QStringList notes;
    rt::setMessageHandler([&](const rt::Message& message) {
        // Only notes are collected. Other messages are answered with Ok as well, but they don't
        // disturb the count.
        if (message.isNote())
            notes << message.text;
        return rt::Answer::Ok;
    });
    const rt::Setting tries{'1', 101, 3};
    const QString triesBefore = tries.text();
    // With "002" a failed read brings the note twice before the name comes back empty.
    tries.set("002");
    EXPECT_EQ(goodsName(host, wares::greenTea), "") << "st_goods is not there";
    EXPECT_EQ(notes, QStringList(2, "遠端存取中.........#3"));

    notes.clear();
    db::createMissingTables(server, {&shop::goods.server});
    db::Transaction writing(server);
    writing.insert(db::Row(shop::goods.server)
                       .set(shop::goods.server.goodno, wares::greenTea)
                       .set(shop::goods.server.goodname, "綠茶"));
    writing.commit();
    // Now the first read succeeds, so no note appears.
    EXPECT_EQ(goodsName(host, wares::greenTea), "綠茶");
    EXPECT_EQ(notes, QStringList());
    tries.set(triesBefore);
    rt::setMessageHandler({});
}

} // namespace

namespace {

TEST_F(Shop, ACustomersDiscountStopsAtTheMinimumDealPrice) {
    set({'3', 133}, "3");
    set({'b', 274}, "0"); // no dealer levels: the discount works on the list price
    set({'9', 299}, "0");
    set({'9', 300}, "0");
    set({'a', 241}, "1");
    // The code box names the customer for the goods tile. D03 pays 80%, which makes 72 of the
    // lunch box's 90; the minimum of 80 lifts it again until the setting below turns that check
    // off.
    host().boxes.fgetkey2 = "D03";
    host().clock = [] { return QDateTime(QDate(2026, 6, 8), QTime(12, 0)); };
    touch(*screen, "thobj5");
    EXPECT_EQ(line(0)[opitem_v.saleprice], 80) << "80% of 90 is below the minimum of 80";
    set({'a', 241}, "0"); // promotions disregard the customer's price, and so does the minimum
    touch(*screen, "thobj5");
    EXPECT_EQ(line(1)[opitem_v.saleprice], 72);
}

} // namespace

TEST(BenchScratch, TheMenuAndTheShopMakeTheHostsPromotionTablesOfOneDeclaration) {
    // The bench host makes each table once, from whichever list comes first; both then read and write it.
    for (const bool menuFirst : {true, false}) {
        // A fresh database for each order, as tables left over from the first round would hide
        // what the second makes.
        test::TemporaryData place;
        db::Database data(place.location(), db::Database::IfMissing::Create);
        // The local named shop doesn't get in the way of shop::all(): a name before :: is looked
        // up among namespaces and types only.
        const std::vector<const db::Table*> menu = touch::menu::all(), shop = shop::all();
        db::createMissingTables(data, menuFirst ? menu : shop);
        // Tables that are already there are left alone, so one that stands in both lists keeps the
        // columns of the list that came first. Each declaration must therefore find all its fields
        // in either order.
        db::createMissingTables(data, menuFirst ? shop : menu);
        for (const db::Table* table : std::initializer_list<const db::Table*>{
                 &touch::menu::promo.local, &shop::promo, &touch::menu::promotion1.local, &shop::promotion1.local,
                 &shop::promotion2.local}) {
            const db::Table* stored = data.storedTable(table->name());
            ASSERT_TRUE(stored) << table->name().toStdString();
            for (const db::Column& field : table->columns())
                EXPECT_TRUE(stored->findColumn(field.name()))
                    << table->name().toStdString() << "." << field.name().toStdString()
                    << (menuFirst ? " menu" : " shop");
        }
    }
}
