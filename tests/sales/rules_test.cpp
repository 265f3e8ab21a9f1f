/*
 * Checks the rules that propose figures for a sale: prices, costs, discounts, goods added in bulk,
 * payment terms and delivery address. The functions return a value or change the rows handed to
 * them, so sales are saved first only where a rule looks at earlier purchases. Several rules
 * depend on a setting read at the call, which lets a test switch it between two expectations.
 */
#include "firm.h"
#include "trading/goods.h"

namespace test {
namespace {

using List = QStringList;

class Pricing : public testing::Test {
protected:
    Pricing() { foundSalesFirm(folder); }
    static db::Row item(const QString& code) { return *rt::database().find(goods.goodno, code); }

    ProgramFolder folder;
};

TEST_F(Pricing, ANewLineIsPricedByTheRule) {
    Sale earlier;
    ASSERT_TRUE(earlier.to("C1").line("A", 1, 90).line("B", 1, 0).save());
    struct Case {
        char rule;
        QString goods, customer, price;
    };
    // Rule 0 gives the list price. Rule 1 gives what the customer paid before, 90 for A to C1, and
    // falls back on the list price without an earlier sale (C2) or when that price was 0 (B). Rule
    // 2 gives the dealer level's price, 40 for B to C1, and the list price 50 to C2.
    const Case cases[] = {
        {'0', "A", "C1", "100"}, {'1', "A", "C1", "90"}, {'1', "A", "C2", "100"}, {'1', "B", "C1", "50"},
        {'2', "A", "C1", "100"}, {'2', "B", "C1", "40"}, {'2', "B", "C2", "50"},  {'0', "NONE", "C1", "0"},
    };
    for (const Case& c : cases) {
        sales::priceRule.set(QString(c.rule));
        EXPECT_EQ(sales::defaultPrice(rt::database(), c.goods, c.customer).toString(), c.price)
            << c.rule << " " << c.goods.toStdString() << " " << c.customer.toStdString();
    }
}

TEST_F(Pricing, TheReferencePriceAndTheCostFollowTheirSettings) {
    EXPECT_EQ(sales::referencePrice(item("B"), 3).toString(), "50");
    sales::dealerReference.set("1");
    EXPECT_EQ(sales::referencePrice(item("B"), 3).toString(), "40");
    // Level 7 gives 0 here, not the list price of 50.
    EXPECT_EQ(sales::referencePrice(item("B"), 7).toString(), "0");
    EXPECT_EQ(sales::ruleCost(item("A")).toString(), "60");
    sales::costRule.set("1");
    EXPECT_EQ(sales::ruleCost(item("A")).toString(), "70");
    // 10 in stock less 9 leaves 1, under the 2 kept safe; less 8 leaves exactly 2, which is
    // enough.
    EXPECT_TRUE(sales::belowSafety(item("A"), 9));
    EXPECT_FALSE(sales::belowSafety(item("A"), 8));
}

TEST_F(Pricing, TheBulkAddOffersEachItemTheCustomerBoughtOnceAndPricesTheTickedOnes) {
    ASSERT_TRUE(Sale().to("C1").line("B", 1, 45).line("A", 2, 90).save());
    ASSERT_TRUE(Sale().to("C1").line("B", 3, 45).save());
    ASSERT_TRUE(Sale().to("C2").line("Z", 1, 1).save());
    const auto offered = [](const QString& customer, const QString& last, QDate until) {
        QStringList codes;
        for (const db::Row& row :
             sales::earlierSoldGoods(rt::database(), customer, {QString("A"), last}, {salesDay, until}))
            codes << row[trading::bulkGoods.goodno].trimmed() + ":" + row[trading::bulkGoods.goodname].trimmed();
        return codes;
    };
    EXPECT_EQ(offered("C1", "Z", salesDay), (List{"A:PVC管 1/2\"", "B:電線 2.0mm"})) << "one row an item, by code";
    EXPECT_EQ(offered("C1", "A", salesDay), List{"A:PVC管 1/2\""}) << "within the code range";
    EXPECT_EQ(offered("C2", "Z", salesDay), List{"Z:折扣"}) << "only the customer's own";
    EXPECT_TRUE(offered("C1", "Z", salesDay.addDays(-1)).isEmpty()) << "nothing sold in the span";

    db::Rows bulk = sales::earlierSoldGoods(rt::database(), "C1", {QString("A"), QString("Z")}, {salesDay, salesDay});
    // Index 1 is B because the rows come sorted by code. A stays unticked and must not be added.
    bulk[1].set(trading::bulkGoods.chktype, 1).set(trading::bulkGoods.tradeqty, 4);
    // Adding drops the line without a quantity and numbers the rest from 1, replacing the 7. The
    // new B gets the list price of 50, not the 45 paid before.
    db::Rows lines{db::Row(opitem).set(opitem.goodno, "A").set(opitem.tradeqty, 1).set(opitem.line_no, 7),
                   db::Row(opitem).set(opitem.goodno, "B")};
    sales::addBulkLines(rt::database(), lines, trading::tickedGoods(bulk), "C1");
    ASSERT_EQ(lines.size(), 2U) << "the line without a quantity goes";
    const db::Row& added = lines[1];
    EXPECT_EQ(lines[0][opitem.line_no].toString() + " " + added[opitem.line_no].toString(), "1 2");
    EXPECT_EQ(added[opitem.goodno].trimmed() + " " + added[opitem.tradeqty].toString() + " " +
                  added[opitem.saleprice2].toString() + " " + added[opitem.cost].toString(),
              "B 4 50 0");
}

TEST_F(Pricing, DiscountsOfTheWholeSlip) {
    Sale sale;
    sale.line("A", 3, 33.33_d).line("B", 1, 0);
    db::Rows lines = sale.lines.rows();
    // 33.33 x 0.9 = 29.997, which becomes 30 at two decimals.
    sales::ratePrices(lines, 90);
    EXPECT_EQ(lines.at(0)[opitem.saleprice].toString(), "30");
    sales::priceUnpricedAt(rt::database(), lines, 85, 0);
    EXPECT_EQ(lines.at(1)[opitem.saleprice].toString(), "42.5") << "kept unrounded";

    // A rate of 90 takes 100 off 1000, as one Z numbered after the two lines. A rate of 100 still
    // makes a line, priced 0, while 0 makes none instead of taking off the whole 1000.
    const auto z = sales::discountLine(lines, 1000, 90);
    ASSERT_TRUE(z);
    EXPECT_EQ(List({(*z)[opitem.goodno], (*z)[opitem.tradeqty].toString(), (*z)[opitem.saleprice].toString(),
                    (*z)[opitem.line_no].toString()}),
              (List{"Z", "1", "-100", "3"}));
    EXPECT_EQ((*sales::discountLine(lines, 1000, 100))[opitem.saleprice].toString(), "0");
    EXPECT_FALSE(sales::discountLine(lines, 1000, 0));
}

TEST_F(Pricing, TheCustomerFillsTermsAndAddresses) {
    const db::Row c1 = *rt::database().find(ctm.ctmno, "C1");
    EXPECT_EQ(sales::paymentTerms(c1), "月結 30天期票,結帳日:25");
    EXPECT_EQ(sales::paymentTerms(*rt::database().find(ctm.ctmno, "C2")), "貨到  0天期票,結帳日:0");
    // #1 and #2 stand for an address of the customer, and text typed after the code is not kept,
    // so "#2 後門" comes back empty. #4 is no such code and stays as typed.
    EXPECT_EQ(sales::deliveryAddress("#1", c1), "10048台北市中正區忠孝西路一段1號");
    EXPECT_EQ(sales::deliveryAddress("#2 後門", c1), "");
    EXPECT_EQ(sales::deliveryAddress("#1", std::nullopt), "");
    EXPECT_EQ(sales::deliveryAddress("#4", c1), "#4");
}

} // namespace
} // namespace test
