/*
 * Checks the billing rules without a screen: how a bill's figures follow one another, what is
 * loaded from work lines and open bills, and how a receipt is placed on bills. Typing plays the
 * part of the bill screen by letting the figures follow after each change, while the loading and
 * write-off tests store bills in a fresh program folder and call the functions on it. Results are
 * compared as rows of text, so the order of the listed columns is part of each expectation.
 */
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

    // The figures in the order due, retention, amount, tax, total and tax option: "1100 90 1010 51
    // 1061 1" is 1100 - 90 = 1010, plus 51 tax, under option 1.
    static QString amounts(const db::Row& bill) {
        return listed({bill}, {debt.satamo, debt.saprice, debt.payamt, debt.tax, debt.price, debt.taxmark}).front();
    }

    ProgramFolder folder;
};

/// A bill as its screen holds it while it is typed: each figure follows what it is worked out from, and one that is
/// typed over stays until what it is worked out from changes.
struct Typing {
    Typing() { following.take(bill, lines()); }
    // Passes the address of the detail rows, so rows that a test puts in or alters later are seen
    // at the next call.
    rt::Lines lines() const { return {{&debtitem, &billed}}; }
    Typing& type(const db::Column& field, const Value& value) {
        return apply([&](db::Row& row) { row.setValue(field, value); });
    }
    // Changes go through here because the other figures are worked out by follow; a row altered
    // directly keeps stale figures until the next apply.
    Typing& apply(const std::function<void(db::Row&)>& change) {
        change(bill);
        following.follow(bill, lines());
        return *this;
    }

    db::Row bill = db::Row(debt);
    db::Rows billed;
    rt::Following following{billFigures};
};

TEST_F(Rules, RetentionComesOffBeforeTaxAndOnlyTheFirstOptionAddsTax) {
    const std::tuple<int, const char*, const char*> cases[] = {{0, "0", "1100 90 1010 0 1010 0"},
                                                               {1, "0", "1100 90 1010 51 1061 1"},
                                                               {1, "2", "1100 90 1010 50.5 1061 1"},
                                                               {3, "0", "1100 90 1010 0 1010 3"}};
    // 5% of 1010 is 50.5. With no decimals the tax becomes 51, with two it stays 50.5, but the
    // total is a whole 1061 either way.
    for (const auto& [option, decimals, expected] : cases) {
        rt::setting::amountDecimals.set(decimals);
        Typing typing;
        typing.type(debt.taxmark, option).type(debt.satamo, 1100).type(debt.saprice, 90);
        EXPECT_EQ(amounts(typing.bill), expected);
    }
}

// An instalment comes in as what is due with no retention, with the schedule's tax, so that a retention typed
// afterwards comes off its amount; an amount typed on a bill with nothing due is not worked down to 0 by a retention,
// but a due typed as 0 is. A retention taken back leaves the bill as it was before it. A figure worked out again to
// what it was keeps the tax that came with it.
TEST_F(Rules, AnInstalmentIsWhatIsDueAndItsRetentionComesOffItsAmount) {
    db::Row instalment = instalmentsOf(folder.data(), "E1").front();
    // 5% of 35593 is 1779.65, which would round to 1780. The schedule's 1779 therefore shows
    // whether its own tax was kept or worked out again.
    instalment.set(citemip.payamt, 35593).set(citemip.paytax, 1779);
    // The columns are the name, whether takeRetention follows each typed retention, the due, the
    // amount, the retentions typed in turn, and the figures expected. A due or amount of -1 is not
    // typed at all.
    const std::tuple<const char*, bool, Decimal, Decimal, std::vector<int>, const char*> cases[] = {
        {"loaded", false, -1, -1, {}, "35593 0 35593 1779 37372 1"},
        {"loaded, the same due", false, -1, -1, {0}, "35593 0 35593 1779 37372 1"},
        {"loaded, the same retention", true, -1, -1, {0}, "35593 0 35593 1779 37372 1"},
        {"loaded, retention typed", true, -1, -1, {3559}, "35593 3559 32034 1602 33636 1"},
        {"loaded, due typed as 0", false, 0, -1, {0}, "0 0 0 0 0 1"},
        {"an amount with nothing due, retention typed", true, 0, 10000, {1000}, "10000 1000 9000 450 9450 1"},
        {"an amount with nothing due, retention taken back", true, 0, 10000, {1000, 0}, "10000 0 10000 500 10500 1"},
        {"an amount with nothing due, due typed", false, 8000, 10000, {0}, "8000 0 8000 400 8400 1"},
        {"nothing due, retention typed", true, 0, 0, {100}, "0 100 -100 -5 -105 1"},
        {"nothing due, retention taken back", true, 0, 0, {100, 0}, "0 0 0 0 0 1"},
        {"nothing due, retention changed and taken back", true, 0, 0, {100, 300, 0}, "0 0 0 0 0 1"},
    };
    for (const auto& [what, retentionBox, due, typedAmount, retentions, expected] : cases) {
        Typing typing;
        // Figures from before the instalment, which loading it has to replace; the retention of
        // 700 must not survive.
        typing.type(debt.satamo, 5000).type(debt.saprice, 700).type(debt.taxmark, 1);
        typing.apply([&](db::Row& bill) { takeInstalment(bill, instalment); });
        // The due is emptied first, since changing it afterwards would replace the typed amount.
        // Typing the same 0 again below changes nothing, so the amount of 10000 stays.
        if (typedAmount >= 0)
            typing.type(debt.satamo, 0).type(debt.payamt, typedAmount);
        if (due >= 0)
            typing.type(debt.satamo, due);
        for (const int retention : retentions) {
            // A copy, because typing the retention already moves the figures, and takeRetention
            // needs the amount and retention from before. With nothing due, 10000 and a retention
            // of 1000 give 9000, and taking it back gives 10000 again.
            const db::Row before = typing.bill;
            typing.type(debt.saprice, retention);
            if (retentionBox)
                typing.apply([&](db::Row& bill) { takeRetention(bill, before[debt.payamt], before[debt.saprice]); });
        }
        EXPECT_EQ(amounts(typing.bill), expected) << what;
    }
}

TEST_F(Rules, APercentageTurnsTheRestOfEachLineIntoRetention) {
    const db::Row line = db::Row(debtitem).set(debtitem.shipqty, 2.5_d).set(debtitem.saleprice, 333);
    Typing typing;
    // Both lines are 2.5 x 333 = 832.5, rounded to 833, but the second carries its own amount of
    // 800, which priceLine leaves alone.
    typing.billed = {line, db::Row(line).set(debtitem.debtamt, 800)};
    typing.type(debt.taxmark, 1);
    const auto bills = [&](Decimal percent) {
        // Read before the lines are scaled, because a tiny percentage brings the amount down to 0
        // and the old total could no longer be found.
        const Decimal total = typing.bill[debt.price];
        for (db::Row& each : typing.billed)
            scaleLine(each, percent);
        typing.following.forgetTyped();
        // The lines were scaled outside apply, so an empty change first brings the bill up to date
        // with them; takeBareTotal then sees the new amount.
        typing.apply([](db::Row&) {}).apply([&](db::Row& bill) { takeBareTotal(bill, total); });
        return amounts(typing.bill);
    };
    std::ranges::for_each(typing.billed, priceLine);
    EXPECT_EQ(listed(typing.billed, {debtitem.debtamt}), (List{"833", "800"}));
    // 90% of 833 and 800 is 750 and 720, together 1470. The due counts both lines at 833, so the
    // retention is 83 + 113 = 196, and the tax of 73.5 rounds to 74.
    EXPECT_EQ(bills(90), "1666 196 1470 74 1544 1");
    // Both lines round to 0, so the whole 1666 is retention and the former total of 1544 becomes
    // the amount.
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
    // Saved in this order as D00001 to D00004. The bill of 0 is never open, while the one of -5
    // is.
    for (const auto& [project, owner, amount] :
         {std::tuple{"E12", "C10", 5}, {"E1", "C1", 0}, {"E1", "C1", -5}, {"E2", "C1", 5}})
        ASSERT_TRUE(Bill().of(project, amount).set(debt.ctmno, owner).save());
    const auto open = [&](const char* project, const char* owner) {
        return listed(linesForOpenBills(folder.data(), project, owner), {chitem.debtno});
    };
    // E1 also finds E12, being its beginning, but customer C1 does not find C10.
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
        // Each line starts with 1 and 1, so an expected 0 proves that writeOff clears what stood
        // there.
        for (const QString& bill : bills)
            receipt.pays(bill, 1, 1);
        writeOff(folder.data(), receipt.header.current(), receipt.lines);
        EXPECT_EQ(listed(receipt.lines.rows(), {chitem.tdis, chitem.tpay}), placed);
        EXPECT_EQ(surplus(receipt.header.current(), receipt.lines.rows()), left);
    }
}

} // namespace
} // namespace test
