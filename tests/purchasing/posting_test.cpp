/*
 * Saves, edits and erases purchases and payments in a newly founded firm, then compares the stored
 * rows with what posting should leave in stock, average cost, slip balances and the cheque
 * register. Rows are read back from the database as texts with a space between fields, not taken
 * from the objects that saved them. Numbers such as P00001 can be written out because each test
 * has its own folder and numbering starts again. After each test the books are also checked as a
 * whole against the stock taken at the start.
 */
#include "firm.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/folder/two_clerks.h"

namespace test {
namespace {

using rt::Outcome;
using List = QStringList;

// Joins kind and message, so one comparison covers both and a failure shows both.
QString ended(const Outcome& outcome) {
    return QString::number(outcome.kind) + " " + outcome.message;
}

class Purchasing : public testing::Test {
protected:
    Purchasing() {
        foundTradingFirm(folder);
        // Has to follow the founding, so that the 10 of C count as opening stock and not as a
        // discrepancy.
        opening = takeStock(folder.data());
    }
    // Runs even when an ASSERT has ended the test early, so a new test has to leave stock and
    // slips in agreement at whatever point it stops.
    void TearDown() override { EXPECT_EQ(tradingDiscrepancies(folder.data(), opening), List()); }

    static List stockOf(const QString& code) {
        // The result of find is dereferenced unchecked, so the code must be one the firm stocks.
        // Quantity and cost are those of the whole firm, not of one warehouse.
        const db::Row item = *rt::database().find(goods.goodno, code);
        return {item[goods.quantity].toString(), item[goods.cost].toString()};
    }
    static List warehouses() { return stored({dgoods.stno, dgoods.goodno, dgoods.quantity}); }
    // Payments keep the four fields after the number. Until a payment has touched the slip the
    // unpaid amount is 0 and the closed mark blank, even though the slip is owed.
    static List slips() { return stored({inp.tradeno, inp.moneypay, inp.discount, inp.unpay, inp.clsmark}); }
    static List cheques() {
        return stored({ck::checkout.checkno, ck::checkout.cashino, ck::checkout.amount, ck::checkout.chksname});
    }

    ProgramFolder folder;
    StockTaking opening;
};

// The average after the second purchase is (10 x 100 + 10 x 200) / 20 = 150. Erasing that purchase
// with the setting at 1 works back to (20 x 150 - 10 x 200) / 10 = 100; at 0 the quantity falls
// and the cost stays 150.
TEST_F(Purchasing, TheAverageCostFollowsEachPurchaseAndComesBackWhenTheSettingSays) {
    for (const char restores : {'1', '0'}) {
        purchasing::costRestored.set(QString(restores));
        Purchase first;
        ASSERT_TRUE(first.from("S1").line("A", 10, 100).save());
        EXPECT_EQ(stockOf("A"), (List{"10", "100"}));
        Purchase second;
        ASSERT_TRUE(second.from("S1").line("A", 10, 200).save());
        EXPECT_EQ(stockOf("A"), (List{"20", "150"}));
        ASSERT_TRUE(second.erase());
        EXPECT_EQ(stockOf("A"), (restores == '1' ? List{"10", "100"} : List{"10", "150"}));
        ASSERT_TRUE(first.erase());
        // Erasing the last stock leaves its cost behind, so the cost is cleared for the second
        // round to start like the first.
        executeSql(folder.data(), "UPDATE goods SET cost = 0 WHERE goodno = 'A'");
    }
}

// With mark 2 the price of 105 holds 5 of tax, so 100 enters the cost: (10 x 90 + 10 x 100) / 20 =
// 95. The tax inside the 1050 goes to tax2 as 50, while tax stays 0 because nothing is added on
// top.
TEST_F(Purchasing, ATaxIncludedPurchaseCostsItsValueWithoutTheTax) {
    purchasing::costRestored.set("1");
    Purchase slip;
    ASSERT_TRUE(slip.from("S1").set(inp.taxmark, 2).line("C", 10, 105).save());
    EXPECT_EQ(stockOf("C"), (List{"20", "95"}));
    EXPECT_EQ(stored({inp.amount, inp.tax, inp.tamount, inp.tax2}), List{"1050 0 1050 50"});
    ASSERT_TRUE(slip.save()) << "an unchanged slip moves nothing";
    EXPECT_EQ(stockOf("C"), (List{"20", "95"}));
    ASSERT_TRUE(slip.erase());
    EXPECT_EQ(stockOf("C"), (List{"10", "90"}));
}

TEST_F(Purchasing, AnEditTakesTheStoredSlipOutOfItsWarehouseAndPutsTheNewOneIn) {
    Purchase slip;
    ASSERT_TRUE(slip.from("S1", "W1").line("A", 4, 10).line("C", 2, 90).save());
    EXPECT_EQ(warehouses(), (List{"W1 C 12", "W1 A 4"}));
    slip.set(inp.stno, "W2");
    slip.lines.set(0, ipitem.tradeqty, 7);
    ASSERT_TRUE(slip.save());
    // The old lines leave W1, A from 4 to 0 and C from 12 to 10, and the edited ones enter W2. The
    // row of A in W1 stays with 0 and is not removed.
    EXPECT_EQ(warehouses(), (List{"W1 C 10", "W1 A 0", "W2 A 7", "W2 C 2"}));
    EXPECT_EQ(stockOf("A"), (List{"7", "10"}));
}

TEST_F(Purchasing, ADeleteReversesWhatIsStoredOnceWhateverTheScreenHeld) {
    Purchase mine;
    ASSERT_TRUE(mine.from("S1").line("A", 5, 10).save());
    Purchase theirs(mine.number());
    theirs.lines.set(0, ipitem.tradeqty, 8);
    ASSERT_TRUE(theirs.save());
    ASSERT_TRUE(mine.erase());
    EXPECT_EQ(stockOf("A").front(), "0") << "the 8 stored, not the 5 on this screen";
    // Erasing a slip that no longer exists still succeeds, so a second clerk's late delete is no
    // error.
    ASSERT_TRUE(mine.erase());
    ASSERT_TRUE(theirs.erase());
    EXPECT_EQ(stockOf("A").front(), "0") << "a slip that is gone changes nothing";
}

TEST_F(Purchasing, ReversingTheWholeStockLeavesTheCostAsItIs) {
    purchasing::costRestored.set("1");
    Purchase slip;
    ASSERT_TRUE(slip.from("S1").line("A", 10, 100).save());
    ASSERT_TRUE(slip.erase());
    // With nothing left there is no quantity to divide by, so the last cost of 100 stays although
    // restoring is switched on.
    EXPECT_EQ(stockOf("A"), (List{"0", "100"}));
}

TEST_F(Purchasing, LinesAreTidiedNumberedAndTaxedAtTheSave) {
    Purchase slip;
    // The blank code and the zero quantity are dropped at the save. The rest are sorted by line
    // number, B at 2.5, A at 3 and A10 at 5, and then numbered 1 to 3.
    slip.from("S1").line("A", 1, 30).line("B", 1, 30).line("", 5, 5).line("A1", 0, 9).line("A10", 1, 30);
    slip.lines.set(0, ipitem.line_no, 3);
    slip.lines.set(1, ipitem.line_no, 2.5_d);
    ASSERT_TRUE(slip.save());
    // Each line's tax is 1.5, which rounded up three times would make 6. The shares 1, 2 and 2 add
    // up to the slip's 5, which is 4.5 rounded.
    EXPECT_EQ(stored({ipitem.line_no, ipitem.goodno, ipitem.taxamt, ipitem.tradeno, ipitem.supno}),
              (List{"1 B 1 P00001 S1", "2 A 2 P00001 S1", "3 A10 2 P00001 S1"}));
    EXPECT_EQ(stored({inp.amount, inp.tax, inp.tamount}), List{"90 5 95"});

    slip.set(inp.taxmark, 3);
    ASSERT_TRUE(slip.save());
    EXPECT_EQ(stored({ipitem.taxamt}), (List{"0", "0", "0"}));
    EXPECT_EQ(stored({inp.tax, inp.tax2}), List{"0 0"});
}

TEST_F(Purchasing, TheSaveNeverWritesWhatThePaymentsKeep) {
    Purchase slip;
    ASSERT_TRUE(slip.from("S1").line("A", 10, 100).save());
    Payment payment;
    ASSERT_TRUE(payment.to("S1", 400).settles(slip.number(), 400).save());
    slip.set(inp.moneypay, 0).set(inp.clsmark, "Y").line("B", 1, 50);
    ASSERT_TRUE(slip.save());
    // The 0 and the Y typed on the screen are ignored. The 650 is what the payment left, 1050 -
    // 400; the save does not rewrite it for the added line of B.
    EXPECT_EQ(slips(), List{"P00001 400 0 650 N"});
}

TEST_F(Purchasing, TheContractCheckCountsTheOtherPurchasesOfTheProjectOnly) {
    purchasing::contractCheck.set("2");
    ASSERT_TRUE(Purchase().from("S1").set(inp.engeno, "P1").line("A", 10, 50).line("A10", 3, 1).save());
    ASSERT_TRUE(Purchase().from("S1").set(inp.engeno, "P10").line("A", 8, 50).save());
    Purchase slip;
    // With the 10 of A already bought, 20 more reach the limit of 30 exactly, and reaching it is
    // allowed. The 8 bought for P10 do not count.
    slip.from("S1").set(inp.engeno, "P1").line("A", 20, 50).line("A1", 5, 30);
    ASSERT_TRUE(slip.save());
    EXPECT_TRUE(slip.save()) << "its own stored lines do not count against it";

    slip.lines.set(0, ipitem.tradeqty, 21);
    slip.line("A", 1, 50).line("B", 5, 1);
    // A now comes to 10 + 21 + 1 = 32 and is named once although two lines hold it. B is not in
    // the contract, so any quantity is too much.
    const QString refused = "S 貨品代號:A,B已超出合約數量,故不可存檔";
    EXPECT_EQ(ended(slip.save()), ended(Outcome::refused(refused)));
    Purchase without;
    EXPECT_TRUE(without.from("S1").line("B", 5, 1).save()) << "a slip without a project is not checked";
    EXPECT_EQ(stored({inp.tradeno}), (List{"P00001", "P00002", "P00003", "P00004"})) << "a refusal spends no number";

    purchasing::contractCheck.set("1");
    // At setting 1 the text lacks the closing words that say the slip cannot be saved.
    EXPECT_EQ(purchasing::overPurchased(slip.header.current(), slip.lines.rows()), "S 貨品代號:A,B已超出合約數量");
}

TEST_F(Purchasing, AFailedSaveLeavesTheNumberSpent) {
    Purchase slip;
    slip.from("S1").line("A", 1, 1);
    {
        // Writes to dgoods fail only while this object lives, so the inner block has to end before
        // the next save.
        const FailingWrites refused(folder.data(), dgoods);
        EXPECT_EQ(slip.save().kind, Outcome::Failed);
    }
    EXPECT_EQ(stored({inp.tradeno}), List());
    Purchase next;
    ASSERT_TRUE(next.from("S1").line("A", 1, 1).save());
    EXPECT_EQ(next.number(), "P00002");
}

TEST_F(Purchasing, APaymentSettlesItsSlipsAndAnEditGivesBackWhatItLetsGo) {
    Purchase first;
    ASSERT_TRUE(first.from("S1").line("A", 1, 1000).save()); // 1050 with tax
    Purchase second;
    ASSERT_TRUE(second.from("S1").line("B", 2, 500).save());
    Payment payment;
    ASSERT_TRUE(payment.to("S1", 1930, 70).settles("P00001", 1050, 60).settles("P00002", 950, 10).save());
    // 1050 settled in full closes P00001; 950 of 1050 leaves 100 open on P00002.
    EXPECT_EQ(slips(), (List{"P00001 990 60 0 Y", "P00002 940 10 100 N"}));
    EXPECT_EQ(stored({cashout.cashino, cashout.totpay}), List{"K00001 2000"});

    // After the removal, index 0 is the line of P00002. Settling 1100 with the discount of 10 pays
    // 1090 and leaves -50, and an overpaid slip is not marked closed. The header still holds 1930
    // and 70, so the save does not require it to match the lines.
    payment.lines.remove(0);
    payment.lines.set(0, cashotra.tpay, 1100);
    ASSERT_TRUE(payment.save());
    EXPECT_EQ(slips(), (List{"P00001 0 0 1050 N", "P00002 1090 10 -50 N"}));
    ASSERT_TRUE(payment.erase());
    EXPECT_EQ(slips(), (List{"P00001 0 0 1050 N", "P00002 0 0 1050 N"}));
}

TEST_F(Purchasing, APaymentOfAnotherSuppliersSlipIsRefusedBeforeItsNumberIsDrawn) {
    ASSERT_TRUE(Purchase().from("S2").line("A", 1, 100).save());
    Payment payment;
    EXPECT_EQ(ended(payment.to("S1", 105).settles("P00001", 105).save()),
              ended(Outcome::refused("S 廠商代號與明細進貨資料不合,請檢查,或重代進貨資料")));
    payment.set(cashout.supno, "S2").settles("GONE", 7).settles("P00001", 0, 3);
    ASSERT_TRUE(payment.save()) << "a slip that is gone is not compared";
    // K00001 shows that the refusal drew no number. The last line, a second one for P00001 with a
    // total of 0, is not stored.
    EXPECT_EQ(stored({cashotra.cashino, cashotra.tradeno}), (List{"K00001 P00001", "K00001 GONE"}));
}

TEST_F(Purchasing, TheRegisterKeepsOneRowForEachChequeOfAStoredPayment) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 10, 100).save());
    Payment payment;
    ASSERT_TRUE(payment.to("S1", 0).cheque("CH1", 500).settles("P00001", 500).save());
    EXPECT_EQ(cheques(), List{"CH1 K00001 500 大同五金行"});

    Payment other;
    ASSERT_TRUE(other.to("S1", 0).cheque("CH1", 300).settles("P00001", 300).save());
    // The register has one row for a cheque number, so the later payment replaces the earlier
    // one's row.
    EXPECT_EQ(cheques(), List{"CH1 K00002 300 大同五金行"}) << "taken over";
    ASSERT_TRUE(other.erase());
    EXPECT_EQ(cheques(), List{"CH1 K00001 500 大同五金行"}) << "given back to the payment that still holds it";

    payment.set(cashout.checkno, "CH2").set(cashout.checkpay, 400).set(cashout.cashpay, 100);
    ASSERT_TRUE(payment.save());
    EXPECT_EQ(cheques(), List{"CH2 K00001 400 大同五金行"});
    EXPECT_EQ(stored({cashout.totpay}), List{"500"}) << "the total is worked out again at the save";
    // Without a number the row goes, although the header still holds the amount of 400.
    payment.set(cashout.checkno, "");
    ASSERT_TRUE(payment.save());
    EXPECT_EQ(cheques(), List());
    payment.set(cashout.checkno, "CH3");
    ASSERT_TRUE(payment.save());
    ASSERT_TRUE(payment.erase());
    EXPECT_EQ(cheques(), List());
}

TEST_F(Purchasing, AFailedPaymentChangesNoSlip) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 10, 100).save());
    Payment payment;
    // A cheque of 0 still writes to the register, which is what makes this save fail.
    payment.to("S1", 500).cheque("CH1", 0).settles("P00001", 500);
    {
        const FailingWrites refused(folder.data(), ck::checkout);
        EXPECT_EQ(ended(payment.save()), ended(Outcome::failed("S存檔不成功,請重存!")));
    }
    EXPECT_EQ(slips(), List{"P00001 0 0 0"});
    ASSERT_TRUE(payment.save());
    // The failed save used up K00001, and the retry draws a new number.
    EXPECT_EQ(payment.header[cashout.cashino], "K00002");
}

TEST_F(Purchasing, OfTwoClerksOnOneSlipNeitherUndoesTheOther) {
    expectTwoClerks<Purchase>({
        .create =
            [] {
                Purchase slip;
                // The slip comes to 1180 and 59 of tax, so the 300 settled below leaves it partly
                // open.
                EXPECT_TRUE(slip.from("S1").line("A", 10, 100).line("C", 2, 90).save());
                return slip.number();
            },
        .remark = inp.remark,
        .note = inp.addresss,
        .figure = ipitem.tradeqty,
        .addLine = [](Purchase& slip) { slip.line("B", 3, 50); },
        .conflict = "S存檔不成功,請重存!",
        .settle = [](const QString& number) { EXPECT_TRUE(Payment().to("S1", 300).settles(number, 300).save()); },
        .settled = &inp.moneypay,
        .lineNumber = &ipitem.line_no,
    });
}

TEST_F(Purchasing, OfTwoClerksOnOnePaymentNeitherUndoesTheOther) {
    // Every settling line takes the next slip, so there must be at least as many slips as lines
    // made during the run: two for each payment created and one for each line added.
    for (int slip = 0; slip < 40; ++slip)
        ASSERT_TRUE(Purchase().from("S1").line("A", 1, 100).save());
    int next = 0;
    // The counter is shared by reference between create and addLine, so no slip is settled twice.
    // The number is padded to five digits, 1 giving P00001, to match the stored form.
    const auto slip = [&next] { return QString("P%1").arg(++next, 5, 10, QChar('0')); };
    expectTwoClerks<Payment>({
        .create =
            [&] {
                Payment payment;
                EXPECT_TRUE(payment.to("S1", 20).settles(slip(), 10).settles(slip(), 10).save());
                return payment.header[cashout.cashino];
            },
        .remark = cashout.remark,
        .note = cashout.paybank,
        .figure = cashotra.tpay,
        .addLine = [&](Payment& payment) { payment.settles(slip(), 3); },
        .conflict = "S存檔不成功,請重存!",
    });
}

} // namespace
} // namespace test
