#include "billing/amounts.h"
#include "billing/loading.h"
#include "billing/writeoff.h"
#include "firm.h"

namespace test {
namespace {

using namespace billing;
using List = QStringList;

class Rules : public testing::Test {
protected:
    Rules() { foundFirm(folder); }

    static QString amounts(const db::Row& bill) {
        return listed({bill}, {debt.satamo, debt.saprice, debt.payamt, debt.tax, debt.price, debt.taxmark}).front();
    }

    ProgramFolder folder;
};

TEST_F(Rules, RetentionComesOffBeforeTaxAndOnlyTheFirstOptionAddsTax) {
    const std::tuple<int, const char*, const char*> cases[] = {{0, "0", "1100 90 1010 0 1010 0"},
                                                               {1, "0", "1100 90 1010 51 1061 1"},
                                                               {1, "2", "1100 90 1010 50.5 1061 1"},
                                                               {3, "0", "1100 90 1010 0 1010 3"}};
    for (const auto& [option, decimals, expected] : cases) {
        rt::setting::amountDecimals.set(decimals);
        db::Row bill = db::Row(debt).set(debt.satamo, 1100).set(debt.saprice, 90).set(debt.taxmark, option);
        deductRetention(bill);
        EXPECT_EQ(amounts(bill), expected);
    }
}

// An instalment comes in as what is due with no retention, with the schedule's tax, so that a retention typed
// afterwards comes off its amount; an amount typed on a bill with nothing due is not worked down to 0 by a retention,
// but a due typed as 0 is. A retention taken back leaves the bill as it was before it. A figure worked out again to
// what it was keeps the tax that came with it.
TEST_F(Rules, AnInstalmentIsWhatIsDueAndItsRetentionComesOffItsAmount) {
    db::Row instalment = instalmentsOf(folder.data(), "E1").front();
    instalment.set(citemip.payamt, 35593).set(citemip.paytax, 1779);
    using Rule = void (*)(db::Row&, Decimal before);
    const Rule dueChanged = [](db::Row& bill, Decimal) { deductRetention(bill); };
    const std::tuple<const char*, Rule, Decimal, Decimal, std::vector<int>, const char*> cases[] = {
        {"loaded", nullptr, -1, -1, {}, "35593 0 35593 1779 37372 1"},
        {"loaded, the same due", dueChanged, -1, -1, {0}, "35593 0 35593 1779 37372 1"},
        {"loaded, the same retention", takeRetention, -1, -1, {0}, "35593 0 35593 1779 37372 1"},
        {"loaded, retention typed", takeRetention, -1, -1, {3559}, "35593 3559 32034 1602 33636 1"},
        {"loaded, due typed as 0", dueChanged, 0, -1, {0}, "0 0 0 0 0 1"},
        {"an amount with nothing due, retention typed", takeRetention, 0, 10000, {1000}, "10000 1000 9000 450 9450 1"},
        {"an amount with nothing due, retention taken back",
         takeRetention,
         0,
         10000,
         {1000, 0},
         "10000 0 10000 500 10500 1"},
        {"an amount with nothing due, due typed", dueChanged, 8000, 10000, {0}, "8000 0 8000 400 8400 1"},
        {"nothing due, retention typed", takeRetention, 0, 0, {100}, "0 100 -100 -5 -105 1"},
        {"nothing due, retention taken back", takeRetention, 0, 0, {100, 0}, "0 0 0 0 0 1"},
        {"nothing due, retention changed and taken back", takeRetention, 0, 0, {100, 300, 0}, "0 0 0 0 0 1"},
    };
    for (const auto& [what, rule, due, typedAmount, retentions, expected] : cases) {
        db::Row bill = db::Row(debt).set(debt.satamo, 5000).set(debt.saprice, 700).set(debt.taxmark, 1);
        takeInstalment(bill, instalment);
        if (typedAmount >= 0)
            addTax(bill.set(debt.satamo, 0).set(debt.payamt, typedAmount));
        if (due >= 0)
            bill.set(debt.satamo, due);
        for (const int retention : retentions) {
            const Decimal before = bill[debt.saprice];
            rule(bill.set(debt.saprice, retention), before);
        }
        EXPECT_EQ(amounts(bill), expected) << what;
    }
}

TEST_F(Rules, APercentageTurnsTheRestOfEachLineIntoRetention) {
    const db::Row line = db::Row(debtitem).set(debtitem.shipqty, 2.5_d).set(debtitem.saleprice, 333);
    db::Rows lines{line, db::Row(line).set(debtitem.debtamt, 800)};
    db::Row bill = db::Row(debt).set(debt.taxmark, 1);
    const auto bills = [&](Decimal percent) {
        for (db::Row& each : lines)
            scaleLine(each, percent);
        addUpScaledLines(bill, lines);
        return amounts(bill);
    };
    std::ranges::for_each(lines, priceLine);
    EXPECT_EQ(listed(lines, {debtitem.debtamt}), (List{"833", "800"}));
    EXPECT_EQ(bills(90), "1666 196 1470 74 1544 1");
    EXPECT_EQ(bills(0.01_d), "1666 1666 1544 0 1544 2") << "a bare total becomes a zero-rated amount";
}

TEST_F(Rules, OnlyWorkLinesWithAQuantityLeftAreLoadedAndForWhatIsLeft) {
    const auto rests = [&] {
        db::Rows lines;
        std::ranges::transform(unbilledWorkLines(folder.data(), "E1"), std::back_inserter(lines), lineForRestOf);
        return listed(lines, {debtitem.cpkno, debtitem.edname, debtitem.shipqty, debtitem.debtamt});
    };
    ASSERT_TRUE(Bill().of("E1", 0).line(1, 4, 3600).line(2, 4, 9000).save());
    EXPECT_EQ(rests(), List{"1 配管 6 6400"});
    ASSERT_TRUE(Bill().of("E1", 0).line(2, 1, 2500).save());
    EXPECT_EQ(rests(), (List{"1 配管 6 6400", "2 配線 -1 -1500"}));
}

TEST_F(Rules, OpenBillsAreThoseOfTheProjectsBeginningOrOfTheWholeCustomerCode) {
    for (const auto& [project, owner, amount] :
         {std::tuple{"E12", "C10", 5}, {"E1", "C1", 0}, {"E1", "C1", -5}, {"E2", "C1", 5}})
        ASSERT_TRUE(Bill().of(project, amount).set(debt.ctmno, owner).save());
    const auto open = [&](const char* project, const char* owner) {
        return listed(linesForOpenBills(folder.data(), project, owner), {chitem.debtno});
    };
    EXPECT_EQ(open("E1", ""), (List{"D00001", "D00003"}));
    EXPECT_EQ(open("E1", "C1"), List{"D00003"});
    EXPECT_EQ(open("", "C1"), (List{"D00003", "D00004"}));
}

TEST_F(Rules, AWriteOffPlacesTheDiscountAndThenTheMoneyFromTheFirstLineOn) {
    for (const int amount : {400, 300, -50})
        ASSERT_TRUE(Bill().of("E1", amount).save());
    const struct {
        List bills;
        int discount, cash;
        List placed;
        int left;
    } cases[] = {
        {{"D00001", "D00002"}, 100, 500, {"100 300", "0 200"}, 0},
        {{"D00001", "D00002"}, 0, 900, {"0 400", "0 300"}, 200},
        {{"D00001", "D00002"}, 450, 100, {"400 0", "50 100"}, 0},
        {{"", "GONE", "D00002"}, 0, 100, {"0 0", "0 0", "0 100"}, 0},
        {{"D00003", "D00002"}, 0, 100, {"0 -50", "0 150"}, 0},
        {{"D00002", "D00003"}, 0, 100, {"0 100", "0 0"}, 0},
        {{"D00001"}, 30, -30, {"0 0"}, 0},
    };
    for (const auto& [bills, discount, cash, placed, left] : cases) {
        Receipt receipt;
        receipt.of("E1", cash, discount);
        for (const QString& bill : bills)
            receipt.pays(bill, 1, 1);
        writeOff(folder.data(), receipt.header.current(), receipt.lines);
        EXPECT_EQ(listed(receipt.lines.rows(), {chitem.tdis, chitem.tpay}), placed);
        EXPECT_EQ(surplus(receipt.header.current(), receipt.lines.rows()), left);
    }
}

} // namespace
} // namespace test
