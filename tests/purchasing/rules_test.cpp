/*
 * Checks the purchasing and trading rules with worked figures: average cost, weighed quantities,
 * page padding, slip taxes, bulk adding, copying and write-offs. The plain rules are called
 * directly with tables of cases, while the fixtures first found a trading firm in a program
 * folder, whose goods, slips and settings the rules then read. Expected results are compact texts
 * made by listed, which gives one text per row with the row's fields parted by spaces. Settings
 * are set inside a test just before the rule that depends on them runs.
 */
#include "firm.h"
#include "support/data/temporary_data.h"
#include "trading/goods.h"
#include "trading/stock.h"

namespace test {
namespace {

using List = QStringList;
using purchasing::payments;
using purchasing::purchaseSlip;

// Both functions start from the same stock and cost: averagedCost brings the line in, restoredCost
// takes it out again. For stock 10 at 10 and 5 free pieces, averaging gives 100 / 15 = 6.67, and
// restoring gives 100 / 5 = 20. Where the stock left would be zero or less, the cost handed in
// comes back, which also keeps a division by zero out: 10 less 10 leaves the cost at 100.
TEST(TradingRules, TheCostIsAveragedAndRestoredOnlyWhereStockRemains) {
    const rt::Decimals decimals{3, 2, 0};
    struct Case {
        Decimal stock, cost, quantity, value, averaged, restored;
    };
    // In the last row the quantity and value are negative, so the directions swap: averaging
    // brings the stock to 0 and keeps the cost of 0, while restoring gives (0 + 500) / 20 = 25.
    const Case cases[] = {
        {0, 0, 10, 1000, 100, 0},          // a first purchase; nothing would remain to restore
        {10, 100, 10, 2000, 150, 100},     // and back
        {5, 300, 10, 1000, 166.67_d, 300}, // less than the line remains: the cost stays, never -100
        {-4, 50, 2, 100, 50, 50},          // stock sold beyond what came in
        {10, 10, 5, 0, 6.67_d, 20},        // goods that came free
        {10, 0, -10, -500, 0, 25},         // a line that took goods back
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trading::averagedCost(c.stock, c.cost, c.quantity, c.value, decimals), c.averaged)
            << c.stock.toString().toStdString();
        EXPECT_EQ(trading::restoredCost(c.stock, c.cost, c.quantity, c.value, decimals.price), c.restored)
            << c.stock.toString().toStdString();
    }
}

// The digits after the point are a count of taels, not a decimal fraction, so 3.5 and 3.05 both
// mean 5 taels. Digits past the second are dropped, as 3.123 shows, and text without a number
// gives 0 and 0.
TEST(TradingRules, AWeighedQuantityIsSplitIntoCattiesAndTaels) {
    const std::vector<std::tuple<QString, int, int>> cases{
        {"3.12", 3, 12}, {"3.5", 3, 5}, {"3.05", 3, 5}, {"3.123", 3, 12}, {"12", 12, 0}, {"", 0, 0}, {"斤", 0, 0}};
    for (const auto& [text, catties, taels] : cases) {
        const trading::Weighed weighed = trading::splitWeighed(text);
        EXPECT_EQ(weighed.catties, catties) << text.toStdString();
        EXPECT_EQ(weighed.taels, taels) << text.toStdString();
    }
}

// The marker row takes one of the free places and blank rows fill the rest: 12 lines at 10 a page
// become 12 + 1 + 7 = 20 rows. A page that is exactly full gets no marker, since that would start
// another page, and an empty slip stays without one too.
TEST(TradingRules, ASlipIsPaddedToAWholePage) {
    const auto padded = [](int lines, int perPage) {
        db::Rows rows(lines, db::Row(ipitem).set(ipitem.goodno, "A"));
        trading::padToPage(rows, ipitem.goodno, perPage);
        return listed(rows, {ipitem.goodno}).join(',');
    };
    EXPECT_EQ(padded(12, 10), "A,A,A,A,A,A,A,A,A,A,A,A,***以下空白***,,,,,,,");
    EXPECT_EQ(padded(10, 10), "A,A,A,A,A,A,A,A,A,A");
    EXPECT_EQ(padded(0, 10), "");
    EXPECT_EQ(padded(3, 8), "A,A,A,***以下空白***,,,,");
}

// A slip's money as the purchase's figures work it out, in a firm whose amounts have no decimals.
class Money : public testing::Test {
protected:
    // The folder is ready when this body runs, because members are constructed before it.
    // GoogleTest builds the fixture anew for each test, so no test sees slips stored by another.
    Money() { foundTradingFirm(folder); }
    ProgramFolder folder;

    /// The figures worked out over the lines, a tax typed over kept where it may stand, and the tax spread.
    static rt::Document workedOut(db::Row header, const std::vector<std::pair<int, int>>& quantitiesAndPrices) {
        rt::Document slip{std::move(header), {{&ipitem, {}}}};
        for (const auto& [quantity, price] : quantitiesAndPrices)
            slip.linesIn(ipitem).push_back(db::Row(ipitem).set(ipitem.tradeqty, quantity).set(ipitem.saleprice, price));
        // typedOverIn has to look at the slip before workOut replaces its figures; as an argument
        // it is evaluated first.
        purchasing::purchaseFigures.workOut(slip, purchasing::purchaseFigures.typedOverIn(slip));
        // Comes after workOut because it shares out the header's tax, which must be final by then.
        trading::spreadTax(slip.header, slip.linesIn(ipitem), purchaseSlip, 0);
        return slip;
    }
};

TEST_F(Money, TheMoneyOfASlipAndItsLineTaxes) {
    struct Case {
        int option;
        std::vector<std::pair<int, int>> lines; // quantity, price
        QString totals;                         // amount tax tamount tax2
        QString taxes;
    };
    // The line taxes add up to the slip's tax. Three lines of 30 carry 1.5 each, which would round
    // to 2 and make 6, so the first line gets 1 and the sum stays 5. With option 2 the tax lies
    // within the price: 105 holds 5, shown in tax2 while tax stays 0. A line with quantity 0 bears
    // no tax, and option 3 has none at all.
    const Case cases[] = {
        {1, {{1, 30}, {1, 30}, {1, 30}}, "90 5 95 0", "1,2,2"},
        {1, {{1, 33}, {1, 33}}, "66 3 69 0", "1,2"},
        {2, {{1, 105}}, "105 0 105 5", "5"},
        {2, {{0, 7}, {2, 50}, {1, 10}}, "110 0 110 5", "0,5,0"},
        {3, {{1, 105}}, "105 0 105 0", "0"},
    };
    for (const Case& c : cases) {
        // Figures left over from another slip are worked out again, whatever they held.
        const db::Row header =
            db::Row(inp).set(inp.taxmark, c.option).set(inp.taxrate, 5).set(inp.tax, 9).set(inp.tax2, 9);
        const rt::Document slip = workedOut(header, c.lines);
        EXPECT_EQ(listed({slip.header}, {inp.amount, inp.tax, inp.tamount, inp.tax2}).join(""), c.totals);
        EXPECT_EQ(listed(slip.linesIn(ipitem), {ipitem.taxamt}).join(','), c.taxes) << c.totals.toStdString();
    }
}

// Where the setting opens the tax box, a tax typed over stands, but a tax of 0 on a slip that adds the tax is worked
// out; where it does not, the tax is always worked out.
TEST_F(Money, ATypedTaxStandsWhereTheBoxTakesItExceptNothingOnTaxAdded) {
    const struct {
        char setting;
        int option;
        int typed;
        const char* figures; // amount tax tamount
    } cases[] = {
        {'1', 2, 7, "100 7 107"}, {'1', 1, 3, "100 3 103"}, {'1', 1, 0, "100 5 105"},
        {'0', 2, 7, "100 0 100"}, {'0', 1, 3, "100 5 105"},
    };
    // With the box open, a typed 7 is added to 100 even under option 2. With it closed, the same 7
    // gives way to 0, and a typed 3 under option 1 to 5% of 100.
    for (const auto& [setting, option, typed, figures] : cases) {
        purchasing::taxTypedSetting.set(QString(setting));
        // The subtotal as the screen shows it beside the tax typed.
        const db::Row header =
            db::Row(inp).set(inp.taxmark, option).set(inp.taxrate, 5).set(inp.amount, 100).set(inp.tax, typed);
        const rt::Document slip = workedOut(header, {{1, 100}});
        EXPECT_EQ(listed({slip.header}, {inp.amount, inp.tax, inp.tamount}), List{figures})
            << setting << " " << option << " " << typed;
    }
}

TEST_F(Money, PricesThatIncludeTheTaxAreMadeNet) {
    purchasing::taxTypedSetting.set("1");
    db::Row header = db::Row(inp).set(inp.taxmark, 2).set(inp.taxrate, 5);
    db::Rows lines{db::Row(ipitem).set(ipitem.tradeqty, 1).set(ipitem.saleprice, 105)};
    // Changes the header and the lines in place: 105 becomes 105 / 1.05 = 100 and the tax option
    // goes from 2 to 1, so that the tax is added back on top. The document below copies both, so
    // it must be built after this call.
    trading::takeTaxOutOfPrices(header, lines, purchaseSlip, {3, 2, 0});
    EXPECT_EQ(lines.front()[ipitem.saleprice], 100);
    rt::Document slip{header, {{&ipitem, lines}}};
    purchasing::purchaseFigures.workOut(slip, purchasing::purchaseFigures.typedOverIn(slip));
    EXPECT_EQ(listed({slip.header}, {inp.amount, inp.tax, inp.tamount, inp.taxmark}), List{"100 5 105 1"});
}

class Goods : public testing::Test {
protected:
    Goods() { foundTradingFirm(folder); }
    ProgramFolder folder;
};

TEST_F(Goods, ABulkAddLoadsARangeAndPricesTheTickedRowsByTheSetting) {
    const auto loaded = [](const QString& first, const QString& last, const QString& name = {}) {
        return listed(trading::goodsForBulkAdd(rt::database(), {first, last}, name), {trading::bulkGoods.goodno})
            .join(',');
    };
    // Codes compare as text, so A10 falls between A1 and B, and a range that ends at A1 leaves it
    // out. An empty first code sets no lower bound, a reversed range finds nothing, and blanks
    // around the name are ignored.
    EXPECT_EQ(loaded("A", "B"), "A,A1,A10,B");
    EXPECT_EQ(loaded("", "A1"), "A,A1");
    EXPECT_EQ(loaded("C", "A"), "");
    EXPECT_EQ(loaded("A", "C", " 開關 "), "C");

    // The averages imply 10 pieces at 90 before this purchase: (900 + 80) / 11 = 89.09. Average
    // cost and purchase price now differ, so the settings below can be told apart.
    ASSERT_TRUE(Purchase().from("S1").line("C", 1, 80).save()); // C: 11 at 89.09
    db::Rows list = trading::goodsForBulkAdd(rt::database(), {"B", "C"}, {});
    list.at(0).set(trading::bulkGoods.chktype, 1).set(trading::bulkGoods.tradeqty, 3);
    list.at(1).set(trading::bulkGoods.chktype, 1).set(trading::bulkGoods.tradeqty, 2);
    const db::Rows ticked = trading::tickedGoods(list);
    // Setting 0 prices C at its average cost, 1 at the 80 just paid to S1, and 2 at nothing. B
    // comes out at 0 under all three.
    for (const auto& [setting, prices] :
         std::vector<std::pair<QString, QString>>{{"0", "B 0,C 89.09"}, {"1", "B 0,C 80"}, {"2", "B 0,C 0"}}) {
        purchasing::defaultPrice.set(setting);
        // Built again for each setting, since addBulkLines changes the lines. A1 has no quantity
        // and is dropped, so the goods added take numbers 2 and 3 after A.
        db::Rows lines{db::Row(ipitem).set(ipitem.goodno, "A").set(ipitem.tradeqty, 1).set(ipitem.line_no, 1),
                       db::Row(ipitem).set(ipitem.goodno, "A1").set(ipitem.line_no, 2)};
        purchasing::addBulkLines(rt::database(), lines, ticked, "S1");
        EXPECT_EQ(listed(lines, {ipitem.line_no, ipitem.goodno}).join(','), "1 A,2 B,3 C");
        lines.erase(lines.begin());
        EXPECT_EQ(listed(lines, {ipitem.goodno, ipitem.saleprice}).join(','), prices) << setting.toStdString();
    }
}

// The copies still carry the number of the slip they came from, along with its line numbers and
// taxes. The taxes are 5% of 90, 4.5 rounded to 5, and 5% of 80, which is 4.
TEST_F(Goods, ACopyTakesTheLinesWholeAsNewRows) {
    ASSERT_TRUE(Purchase().from("S1").line("B", 2, 45).line("C", 1, 80).save());
    const db::Rows copies = purchasing::linesToCopy(rt::database(), "P00001");
    EXPECT_EQ(listed(copies, {ipitem.tradeno, ipitem.line_no, ipitem.goodno, ipitem.taxamt}),
              (List{"P00001 1 B 5", "P00001 2 C 4"}));
}

class WriteOffs : public testing::Test {
protected:
    WriteOffs() { foundTradingFirm(folder); }

    // Stores a bare slip header without lines; its balance is the total less what is paid.
    void slip(const QString& number, const QString& supplier, Decimal total, Decimal paid,
              const QString& month = "202406", const QString& project = {}) const {
        folder.store(db::Row(inp)
                         .set(inp.tradeno, number)
                         .set(inp.supno, supplier)
                         .set(inp.tamount, total)
                         .set(inp.moneypay, paid)
                         .set(inp.monthsec, month)
                         .set(inp.engeno, project));
    }
    ProgramFolder folder;
};

// A balance counts when it is not zero, whatever its sign: P2 at -30 and the overpaid P3 at -20
// are offered, the settled P1 is not. An empty month or project does not filter, and the slips
// come in order of number although P4 was stored first.
TEST_F(WriteOffs, ALoadOffersTheSuppliersSlipsWithABalanceOfTheMonthAndProject) {
    slip("P4", "S1", 100, 0);
    slip("P1", "S1", 100, 100);
    slip("P2", "S1", -30, 0);
    slip("P3", "S1", 100, 120, "202405");
    slip("P5", "S2", 100, 0);
    slip("P6", "S1", 50, 0, "202406", "P1");
    const auto loaded = [](const QString& month, const QString& project = {}) {
        return listed(trading::linesForUnpaidSlips(rt::database(), payments(), "S1", month, project),
                      {cashotra.tradeno})
            .join(',');
    };
    EXPECT_EQ(loaded(""), "P2,P3,P4,P6");
    EXPECT_EQ(loaded("202406"), "P2,P4,P6");
    EXPECT_EQ(loaded("202405"), "P3");
    EXPECT_EQ(loaded("", "P1"), "P6");
}

// The tpay of a line includes its tdis, and a negative balance frees money for the lines after it.
// With 600 cash and 30 discount, P1 takes -50 of both, so P2 gets 30 + 50 = 80 discount within its
// 300, and P3 gets the remaining 630 + 50 - 300 = 380 of its 400.
TEST_F(WriteOffs, TheAutomaticWriteOffSpreadsTheDiscountFirstAndStopsWhereTheMoneyEnds) {
    slip("P1", "S1", -50, 0);
    slip("P2", "S1", 300, 0);
    slip("P3", "S1", 500, 100);
    slip("P4", "S1", 0, 0);
    slip("P5", "S1", 200, 0);
    struct Case {
        int cash, discount;
        QString spread; // tdis/tpay of each line
    };
    const Case cases[] = {
        {600, 30, "-50/-50,80/300,0/380,-/-,-/-"},
        {0, 0, "-50/-50,50/50,-/-,-/-,-/-"},
        {5000, 0, "-50/-50,50/300,0/400,0/0,0/200"},
        {0, 800, "-50/-50,300/300,400/400,0/0,150/150"},
    };
    for (const Case& c : cases) {
        db::Row header = db::Row(cashout).set(cashout.cashpay, c.cash).set(cashout.dispay, c.discount);
        header.set(cashout.totpay, trading::totalOf(header, payments()));
        db::Rows lines = trading::linesForUnpaidSlips(rt::database(), payments(), "S1", "", "");
        // P4 has no balance, so the load leaves it out; it is put in by hand at its place between
        // P3 and P5 to show how a line with nothing to pay is treated.
        lines.insert(lines.begin() + 3, db::Row(cashotra).set(cashotra.tradeno, "P4"));
        for (db::Row& line : lines)
            line.set(cashotra.tdis, -1).set(cashotra.tpay, -1); // what a line holds before
        trading::allocate(rt::database(), payments(), header, lines);
        QStringList spread;
        for (const db::Row& line : lines) {
            // A field still at -1 was not reached and shows as a dash. This tells it from a 0 that
            // was written, as on P4 when the cash is 5000.
            const auto shown = [&](const db::Number& field) {
                return line[field] == -1 ? QString("-") : line[field].toString();
            };
            spread << shown(cashotra.tdis) + "/" + shown(cashotra.tpay);
        }
        EXPECT_EQ(spread.join(','), c.spread) << c.cash;
    }
}

} // namespace
} // namespace test
