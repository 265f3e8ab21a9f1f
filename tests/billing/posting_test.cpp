/*
 * Saves and erases bills and receipts on the small firm and compares the totals this leaves on
 * work lines, instalments, bills, contracts and the cheque register. A second workstation is
 * played by a second Bill or Receipt opened on the same number, which goes stale once the first is
 * saved. Tests on the Posting fixture also end with a check of the whole folder, so a total that a
 * test does not mention can still fail it. Numbers run from D00001 and R00001 in each test, which
 * is why they can be written out.
 */
#include "firm.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/folder/two_clerks.h"

#include <random>

namespace test {
namespace {

using ck::checkin;
using rt::Outcome;
using List = QStringList;

// The readers below give one string per stored row, its fields parted by blanks, so expected lists
// depend on row order as well as on values.
class Posting : public testing::Test {
protected:
    Posting() { foundFirm(folder); }
    // Runs after each test of the fixture, even one that an ASSERT cut short. A test must
    // therefore leave totals that agree with the stored documents.
    void TearDown() override { EXPECT_EQ(discrepancies(folder.data()), List()); }

    static List billed() { return stored({citem.shipqty, citem.debtamt}); }
    // An instalment that no bill claims shows its phase alone, as in "A2".
    static List claims() { return stored({citemip.secno, citemip.debtno}); }
    // The last figure is what is still owed: 400 less 100 received and 5 discount is 295.
    static List bills() { return stored({debt.price, debt.moneypay, debt.discount, debt.unpay1}); }
    static List received() { return stored({cont1.moneypay, cont1.discount}); }
    static List cheques() { return stored({checkin.checkno, checkin.cashino, checkin.amount, checkin.outchk}); }

    ProgramFolder folder;
};

// The message is compared whole, with its leading letter and any line breaks, so a change of
// wording in the program has to be made here too.
void expectEnd(const Outcome& outcome, Outcome::Kind kind, const QString& message) {
    EXPECT_EQ(outcome.kind, kind);
    EXPECT_EQ(outcome.message, message);
}

TEST_F(Posting, ABillCountsOnceHoweverOftenItIsSaved) {
    Bill bill;
    ASSERT_TRUE(bill.of("E1", 5500).instalment("A1").line(1, 3, 3000).line(2, 1, 2500).line(0, 1, 7).save());
    ASSERT_TRUE(bill.save());
    EXPECT_EQ(billed(), (List{"3 3000", "1 2500", "0 0"}));
    EXPECT_EQ(claims(), (List{"A2", "A1 D00001"}));

    bill.lines.remove(1);
    ASSERT_TRUE(bill.instalment("A2").line(1, 2, 1800).save());
    EXPECT_EQ(billed(), (List{"5 4800", "0 0", "0 0"}));
    EXPECT_EQ(claims(), (List{"A2 D00001", "A1"}));

    ASSERT_TRUE(bill.of("E2", 5500).save());
    EXPECT_EQ(billed(), (List{"0 0", "0 0", "5 4800"}));
    EXPECT_EQ(claims(), (List{"A2", "A1"}));

    ASSERT_TRUE(bill.erase());
    EXPECT_EQ(billed(), (List{"0 0", "0 0", "0 0"}));
    EXPECT_EQ(stored({debt.debtno}), List());
}

TEST_F(Posting, TheTotalIsWholeAndEmptyLinesGoUnlessTheSettingKeepsThem) {
    // A line is empty only if quantity and amount are both zero: the first one goes, the second
    // stays for its 9 and becomes number 1.
    ASSERT_TRUE(Bill().of("E1", 100.25_d).set(debt.tax, 5.25_d).line(1, 0, 0).line(2, 0, 9).save());
    billing::keepsZeroLines.set("1");
    Bill credit;
    credit.of("E1", -10.5_d).line(1, 0, 0).line(1, 1, 0).line(2, 1, 0);
    // Line numbers 7, none and 7 are stored as 7, 8 and 9: a repeated number is replaced like a
    // blank one, and imaxno ends at the highest.
    credit.lines.set(0, debtitem.pkno, 7);
    credit.lines.set(2, debtitem.pkno, 7);
    ASSERT_TRUE(credit.save());

    // Halves round away from zero: 100.25 + 5.25 = 105.5 gives 106, and -10.5 gives -11.
    EXPECT_EQ(bills(), (List{"106 0 0 106", "-11 0 0 -11"}));
    EXPECT_EQ(stored({debtitem.debtno, debtitem.pkno}), (List{"D00001 1", "D00002 7", "D00002 8", "D00002 9"}));
    EXPECT_EQ(credit.header[debt.imaxno], 9);
}

/// Each line as the bill's buffer holds it, or as the data gives it: its identity and every field.
List asHeld(const db::Rows& lines) {
    List held;
    for (const db::Row& line : lines) {
        // With the identity included, a buffer line that still has an old or blank one differs
        // from the stored line even if all its fields agree.
        QStringList fields{QString::number(line.id())};
        for (const db::Column& field : line.table().columns())
            fields << line.value(field).toString();
        held << fields.join(u'|');
    }
    return held;
}

TEST_F(Posting, AfterASaveTheLinesStandExactlyAsTheyAreStored) {
    // Queries the data afresh through the view that the buffer uses, so both sides have the same
    // columns and order.
    const auto storedLines = [](const Bill& bill) {
        return asHeld(rt::database().rows(debtitem_v.query({bill.header[debt.debtno]})));
    };
    Bill bill;
    bill.of("E1", 5500).line(1, 1.5_d, 2500.5_d).line(2, 0, 0).line(0, 3, 3000);
    bill.lines.set(0, debtitem.pkno, 5); // renumbered on the save, and read back in their new order
    ASSERT_TRUE(bill.save());
    EXPECT_EQ(bill.lines.size(), 2);
    EXPECT_EQ(asHeld(bill.lines.rows()), storedLines(bill));

    bill.lines.set(1, debtitem.debtamt, 1234.5678_d); // more decimals than the field keeps
    bill.lines.set(1, debtitem.pkno, 0);
    ASSERT_TRUE(bill.line(2, 2, 99).save());
    EXPECT_EQ(asHeld(bill.lines.rows()), storedLines(bill));

    bill.lines.remove(0);
    ASSERT_TRUE(bill.save());
    EXPECT_EQ(asHeld(bill.lines.rows()), storedLines(bill));
}

// Uses a posting of its own, whose effect rewrites the lines after they are stored. It stays off
// the fixture because this posting adds nothing to the work lines, so the closing check of the
// totals does not apply.
TEST(PostedLines, ThatAWriteOfTheSaveChangedAfterThemAreReadBack) {
    ProgramFolder folder;
    foundFirm(folder);
    const rt::Posting posting{
        .number = debt.debtno,
        .lineLinks = {debtitem.debtno},
        .effects = {[](db::Transaction& transaction, const rt::Document& bill, rt::Direction direction) {
            // Acts when the bill is applied and not when it is taken back. The buffer held 2500.5,
            // so finding 77 in it proves that save read the lines again after the effects.
            if (direction == rt::Direction::Apply)
                transaction.updateAll(debtitem, debtitem.debtno == bill.header[debt.debtno],
                                      [](db::Row& line) { line.set(debtitem.debtamt, 77); });
        }},
    };
    Bill bill;
    bill.of("E1", 5500).line(1, 1.5_d, 2500.5_d).set(debt.debtno, "T1");
    ASSERT_TRUE(posting.save(bill.header, {&bill.lines}));
    ASSERT_EQ(bill.lines.size(), 1);
    EXPECT_EQ(bill.lines.rows().front()[debtitem.debtamt], 77);
}

// The second bill may claim A1 without a refusal. Deleting the first must then free only
// instalments that carry its own number, not whichever one has the phase written on the bill.
TEST_F(Posting, AnInstalmentThatAnotherBillTookOverStaysWithThatBill) {
    Bill first;
    ASSERT_TRUE(first.of("E1", 6000).instalment("A1").save());
    ASSERT_TRUE(Bill().of("E1", 6000).instalment("A1").save());
    ASSERT_TRUE(first.erase());
    EXPECT_EQ(claims(), (List{"A2", "A1 D00002"}));
}

TEST_F(Posting, ARenamedInstalmentIsFreedByTheDeleteOfItsBillAndNotByAnEdit) {
    Bill bill;
    ASSERT_TRUE(bill.of("E1", 6000).instalment("A1").save());
    // The bill still says A1, which no instalment is called any more. The claim can now be found
    // only by the bill number on the instalment, so a save must leave it and a delete must look
    // for it that way.
    executeSql(folder.data(), "UPDATE citemip SET secno = 'B1' WHERE secno = 'A1'");
    ASSERT_TRUE(bill.save());
    EXPECT_EQ(claims(), (List{"A2", "B1 D00001"}));
    ASSERT_TRUE(bill.erase());
    EXPECT_EQ(claims(), (List{"A2", "B1"}));
}

TEST_F(Posting, AnotherBillThatARestoreHasPutUnderTheSameIdentityIsLeftAlone) {
    Bill bill;
    ASSERT_TRUE(bill.of("E1", 6000).save());
    // Changes the number in place, so the row keeps the identity that the open bill remembers.
    // Identity and number must both match: the save is refused, while the delete counts as done
    // and touches nothing.
    executeSql(folder.data(), "UPDATE debt SET debtno = 'OTHER'");
    EXPECT_EQ(bill.save().kind, Outcome::Refused);
    EXPECT_TRUE(bill.erase());
    EXPECT_EQ(stored({debt.debtno}), List{"OTHER"});
}

TEST_F(Posting, OverBillingIsToldOrRefusedAsTheSettingSays) {
    const QString message = "S合約序0,2,(本次請款總數+已請款數)>合約總數";
    Bill bill;
    bill.of("E1", 1).set(debt.debtno, "D00001").line(2, 3, 1).line(1, 10, 1).line(2, 2, 1).line(0, 1, 1);
    const auto warning = [&] { return billing::overBillingWarning(bill.header.current(), bill.lines.rows()); };
    EXPECT_EQ(warning(), "");
    billing::overBillingSetting.set("1");
    EXPECT_EQ(warning(), message);

    billing::overBillingSetting.set("2");
    expectEnd(bill.save(), Outcome::Refused, message);
    // A refused save leaves the typed lines in place, for the clerk to correct.
    EXPECT_EQ(bill.lines.size(), 4);
    // The higher row goes first, since removing row 2 would shift row 3 down. What is left is 3 of
    // 4 and 10 of 10.
    bill.lines.remove(3);
    bill.lines.remove(2);
    ASSERT_TRUE(bill.save());
    EXPECT_EQ(bill.header[debt.debtno], "D00001") << "a refusal spends no number";
    EXPECT_TRUE(bill.save()) << "its own stored quantities do not count against it";
}

// A check made before the lock sees 10 of 10 and passes. Another connection then lowers the
// contract quantity to 9 and commits while the save waits, so only a second check, made with the
// lock held, can refuse.
TEST_F(Posting, OverBillingIsCheckedAgainUnderTheLock) {
    billing::overBillingSetting.set("2");
    billing::billNumbers.modeSetting.set("1");
    db::Database other(folder.data().location());
    db::Transaction meanwhile(other);
    folder.data().onLockWait([&](auto) {
        // The callback may run more than once; after the commit there is no open transaction, and
        // it does nothing further.
        if (other.inTransaction()) {
            const db::Condition first = citem.engeno == "E1" && citem.pkno == 1;
            meanwhile.updateAll(citem, first, [](db::Row& work) { work.set(citem.tradeqty, 9); });
            meanwhile.commit();
        }
        return true;
    });
    EXPECT_EQ(Bill().of("E1", 1).set(debt.debtno, "X").line(1, 10, 1).save().kind, Outcome::Refused);
    // The callback refers to locals of this test, and the folder is still used by TearDown, so it
    // has to be taken out before they go.
    folder.data().onLockWait({});
}

TEST_F(Posting, OfTwoWorkstationsOnOneBillEachKeepsItsChangesAndADeleteCountsOnce) {
    ASSERT_TRUE(Bill().of("E1", 3000).line(1, 3, 3000).save());
    // All three are read before either clerk saves, so here and third know nothing of the later
    // line and amount.
    Bill here("D00001"), there("D00001"), third("D00001");
    ASSERT_TRUE(there.of("E1", 5500).line(2, 1, 2500).save());
    // Only the remark was changed on this stale copy, so the save may write no more than that: the
    // other clerk's 5500 and second line must survive.
    ASSERT_TRUE(here.set(debt.payrem, "later").save());
    EXPECT_EQ(billed(), (List{"3 3000", "1 2500", "0 0"}));
    EXPECT_EQ(bills(), List{"5500 0 0 5500"});

    ASSERT_TRUE(there.erase());
    // In this mode the typed number is kept, which lets a new bill take the number of the deleted
    // one.
    billing::billNumbers.modeSetting.set("1");
    ASSERT_TRUE(Bill().of("E1", 1).set(debt.debtno, "D00001").line(1, 1, 1).save());
    // Succeeds because the bill it had open is already gone. The new D00001 has another identity
    // and must not be deleted in its place.
    EXPECT_TRUE(third.erase());
    expectEnd(here.save(), Outcome::Refused,
              "S存檔不成功,請重存!\n另一工作站已刪除單號 D00001。\n再按 F3 即以此畫面所見重新存入");
    expectEnd(here.save(), Outcome::Refused, rt::numberTakenMessage); // saved again, it is a new bill of that number
    EXPECT_EQ(billed(), (List{"1 1", "0 0", "0 0"})) << "the new bill of that number is another bill";
}

TEST_F(Posting, ABillKeepsWhatWasReceivedWhileItWasEditedAndCannotBeDeletedThen) {
    Bill bill;
    ASSERT_TRUE(bill.of("E1", 1000).save());
    ASSERT_TRUE(Receipt().of("E1", 300, 20).pays("D00001", 300, 20).save());
    // The open bill was last saved before the receipt and still has nothing received on it.
    // Writing that back would lose the payment; the stored figures must win, giving 1200 - 300 -
    // 20 = 880.
    ASSERT_TRUE(bill.of("E1", 1200).save());
    EXPECT_EQ(bills(), List{"1200 300 20 880"});

    expectEnd(bill.erase(), Outcome::Refused, "W此請款單已在收款單 R00001 沖帳,不可刪除");
    ASSERT_TRUE(Receipt("R00001").erase());
    EXPECT_TRUE(bill.erase());
}

// A receipt may name a bill that is not stored yet. When D00001 arrives it must take up the 300
// already received, or deleting the receipt would bring it to -300.
TEST_F(Posting, AReceiptLineWhoseBillIsMissingCountsOnceThereIsOne) {
    ASSERT_TRUE(Receipt().of("E1", 300).pays("D00001", 300).save());
    ASSERT_TRUE(Bill().of("E1", 1000).save());
    ASSERT_TRUE(Receipt("R00001").erase());
    EXPECT_EQ(bills(), List{"1000 0 0 1000"});
}

TEST_F(Posting, ANumberThatIsBlankOrStoredIsRefusedAndTheNextSerialIsTriedAfterwards) {
    // With this value no number is issued, so a blank one is refused and the documents below have
    // to bring their own.
    rt::Setting{'4', 2, 4}.set("1R1D");
    expectEnd(Bill().save(), Outcome::Refused, "W請款單號未輸入");
    expectEnd(Receipt().save(), Outcome::Refused, "S請輸入單號");
    ASSERT_TRUE(Bill().of("E1", 10).set(debt.debtno, "D00001").line(1, 1, 10).save());
    ASSERT_TRUE(Receipt().of("E1", 10).set(egcashin.tradeno, "R00001").pays("D00001", 10).save());

    // Numbers are issued again, and the first to come up is 00001, which was typed above. That
    // save is refused but the series moves on, so saving once more gets 00002.
    rt::Setting{'4', 2, 4}.set("0R0D");
    Bill bill;
    Receipt receipt;
    expectEnd(bill.of("E1", 20).line(1, 2, 20).save(), Outcome::Refused, "S此單號已存在,請重新存檔!");
    expectEnd(receipt.of("E1", 5).pays("D00002", 5).save(), Outcome::Refused, "S此單號已存在,請重新存檔!");
    ASSERT_TRUE(bill.save());
    ASSERT_TRUE(receipt.save());
    EXPECT_EQ(bills(), (List{"10 10 0 0", "20 5 0 15"}));
}

TEST_F(Posting, AReceiptCountsOnceOnItsBillsAndItsContract) {
    ASSERT_TRUE(Bill().of("E1", 400).save());
    ASSERT_TRUE(Bill().of("E1", 300).save());
    Receipt receipt;
    ASSERT_TRUE(
        receipt.of("E1", 100, 5).cheque("K1", 200).pays("D00001", 100, 5).pays("", 9).pays("D00002", 200).save());
    EXPECT_EQ(bills(), (List{"400 100 5 295", "300 200 0 100"}));
    EXPECT_EQ(received(), (List{"300 5", "0 0"}));
    EXPECT_EQ(receipt.header[egcashin.saleprice], 305);
    EXPECT_EQ(stored({chitem.debtno, chitem.datadate}), (List{"D00001 2024-06-15", "D00002 2024-06-15"}));

    // Opened before the changes below, so it still has E1, 100 on D00001 and the line for D00002.
    const Receipt stale("R00001");
    receipt.lines.set(0, chitem.tpay, 150);
    // Row 1 is now the line for D00002, as the blank line left the buffer with the save.
    receipt.lines.remove(1);
    ASSERT_TRUE(receipt.of("E2", 100).save());
    EXPECT_EQ(bills(), (List{"400 150 5 245", "300 0 0 300"}));
    EXPECT_EQ(received(), (List{"0 0", "300 0"}));

    // The delete must take back what is stored now, 150 on contract E2, and not what this copy
    // shows. The second delete finds the receipt gone and changes nothing.
    ASSERT_TRUE(stale.erase());
    ASSERT_TRUE(receipt.erase());
    EXPECT_EQ(bills(), (List{"400 0 0 400", "300 0 0 300"}));
    EXPECT_EQ(cheques(), List());
    expectEnd(receipt.save(), Outcome::Refused,
              "S存檔不成功,請重存!\n另一工作站已刪除單號 R00001。\n再按 F3 即以此畫面所見重新存入");
    ASSERT_TRUE(receipt.save()) << "saved again, the receipt is stored anew as the clerk sees it";
    EXPECT_EQ(stored({egcashin.tradeno}), List{"R00001"});
    EXPECT_EQ(bills(), (List{"400 150 5 245", "300 0 0 300"}));
}

TEST_F(Posting, ABillOrAChequeTwiceInOneReceiptIsRefused) {
    expectEnd(Receipt().pays("D1", 1).pays("D1", 2).save(), Outcome::Refused, "W請款單號 D1 重複,請修正後再存檔");
    expectEnd(Receipt().cheque("K1", 1).cheque("K1", 2).save(), Outcome::Refused, "W票據號碼 K1 重複,請修正後再存檔");
    // Lines without a bill and cheques without a number do not count as repeated.
    EXPECT_TRUE(Receipt().pays("", 1).pays("", 2).cheque("", 1).cheque("", 2).save());
}

TEST_F(Posting, TheRegisterFollowsOnlyTheReceiptsOwnCheques) {
    // This register row names R00001 but is no cheque of that receipt, so neither a save nor the
    // delete may touch it.
    folder.store(db::Row(checkin).set(checkin.checkno, "SALE").set(checkin.cashino, "R00001").set(checkin.outchk, 1));
    Receipt receipt;
    // The header's customer is set to C10 on purpose: the cheques must still get C1, the customer
    // of contract E1.
    receipt.of("E1", 0).set(egcashin.ctmno, "C10").cheque("K1", 10).cheque("K2", 20).cheque("K3", 30);
    ASSERT_TRUE(receipt.save());
    EXPECT_EQ(stored({checkin.ctmno, checkin.rem}).at(1), "C1 工程轉入");
    EXPECT_EQ(stored({egcheckin.ctmno, egcheckin.rem}).at(0), "C1 工程");

    db::Transaction deposit(folder.data());
    // The bounds leave out K1 and SALE, so only K2 and K3 change to 2.
    deposit.updateAll(checkin, checkin.checkno > "K1" && checkin.checkno < "S",
                      [](db::Row& row) { row.set(checkin.outchk, 2); });
    deposit.commit();
    // Takes off K1 and then K2, which has moved up to row 0. K1 leaves the register, but K2 stays
    // because its outchk is no longer 1. K3 is still on the receipt and is written again with 1,
    // so the delete below removes it.
    receipt.cheques.remove(0);
    receipt.cheques.remove(0);
    ASSERT_TRUE(receipt.save());
    EXPECT_EQ(cheques(), (List{"SALE R00001 0 1", "K2 R00001 20 2", "K3 R00001 30 1"}));
    ASSERT_TRUE(receipt.erase());
    EXPECT_EQ(cheques(), (List{"SALE R00001 0 1", "K2 R00001 20 2"}));
}

// The register has one row per cheque number, and the latest save takes it over. On the delete it
// must be rebuilt from the cheque line R00001 still has, with its amount of 10.
TEST_F(Posting, ARegisterRowThatWasTakenOverGoesBackToTheReceiptThatStillHasTheCheque) {
    ASSERT_TRUE(Receipt().of("E1", 0).cheque("K1", 10).save());
    ASSERT_TRUE(Receipt().of("E2", 0).cheque("K1", 99).save());
    EXPECT_EQ(cheques(), List{"K1 R00002 99 1"});
    ASSERT_TRUE(Receipt("R00002").erase());
    EXPECT_EQ(cheques(), List{"K1 R00001 10 1"});
}

TEST_F(Posting, AFailedWriteLeavesNothingBehind) {
    // D00001 has a line and an instalment, so deleting it writes to all four tables that are made
    // to fail below; a bill without them would miss some.
    ASSERT_TRUE(Bill().of("E1", 400).instalment("A1").line(1, 1, 400).save());
    ASSERT_TRUE(Bill().of("E1", 300).save());
    ASSERT_TRUE(Receipt().of("E1", 0).cheque("K1", 50).pays("D00002", 50).save());
    const auto everything = [] { return billed() + claims() + bills() + received() + cheques(); };
    const List before = everything();

    for (const db::Table* table : std::vector<const db::Table*>{&debt, &debtitem, &citem, &citemip}) {
        // Has to be a named object, as it must last until the end of the loop body.
        const FailingWrites failing(folder.data(), *table);
        expectEnd(Bill().of("E1", 1).instalment("A2").line(2, 1, 1).save(), Outcome::Failed, "S存檔不成功,請重存!");
        expectEnd(Bill("D00001").erase(), Outcome::Failed, "S刪除不成功,請重來!");
    }
    // The digit set in the code tells which group of writes failed; bills and contracts share the
    // fourth. The code follows the message of a save, not that of a delete.
    const std::pair<const db::Table*, QString> flags[] = {{&egcashin, "10000"},  {&chitem, "01000"},
                                                          {&egcheckin, "00100"}, {&debt, "00010"},
                                                          {&cont1, "00010"},     {&checkin, "00001"}};
    for (const auto& [table, code] : flags) {
        const FailingWrites failing(folder.data(), *table);
        expectEnd(Receipt().of("E1", 5).cheque("K2", 5).pays("D00001", 10).save(), Outcome::Failed,
                  "S存檔不成功,請重存!" + code);
        expectEnd(Receipt("R00001").erase(), Outcome::Failed, "S存檔不成功,請重存!");
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(Posting, TheBooksStayInOrderWhenStaleCopiesAreSavedAndDeletedAtRandom) {
    // The fixed seed lets a failing run be repeated.
    std::mt19937 random(9);
    const auto below = [&](size_t count) { return static_cast<int>(random() % count); };
    const auto project = [&] { return QString("E%1").arg(1 + below(2)); };
    // A deque, because act appends a copy while the loop holds a reference to another, and
    // appending to a deque leaves such references valid.
    std::deque<Bill> openBills(1);
    std::deque<Receipt> openReceipts(1);
    const auto act = [&](auto& copies, auto& copy, const db::Text& number) {
        // One turn in five deletes. Refusals are expected from stale copies, so outcomes are not
        // checked here; the closing check of the totals decides the test. After a good save a
        // further copy is opened, either on the same number or blank, and so stale ones pile up.
        if (below(5) == 0)
            static_cast<void>(copy.erase());
        else if (copy.save())
            copies.emplace_back(below(2) ? copy.header[number] : QString());
    };
    for (int step = 0; step < 80; ++step) {
        Bill& bill = openBills[below(openBills.size())];
        bill.lines.remove(below(3));
        bill.of(project(), below(900)).instalment(below(2) ? "A1" : "A2").line(below(3), below(4), below(500));
        act(openBills, bill, debt.debtno);

        Receipt& receipt = openReceipts[below(openReceipts.size())];
        // Each receipt keeps at most one line and one cheque, so no save is refused for a repeated
        // number.
        receipt.lines.removeAll();
        receipt.cheques.remove(0);
        receipt.of(project(), below(300), below(9)).cheque(QString("K%1").arg(below(4)), below(99));
        act(openReceipts, receipt.pays(QString("D0000%1").arg(below(9)), below(300), below(9)), egcashin.tradeno);
    }
    // Guards against a run in which almost nothing was stored and the totals agree for that reason
    // alone.
    EXPECT_GT(stored({chitem.debtno}).size(), 3);
}

TEST_F(Posting, OfTwoClerksOnOneBillNeitherUndoesTheOther) {
    expectTwoClerks<Bill>({
        .create =
            [] {
                Bill bill;
                // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a
                // value.
                EXPECT_TRUE(bill.of("E1", 300).line(1, 1, 100).line(2, 1, 200).save());
                return bill.header[debt.debtno];
            },
        .remark = debt.rem,
        .note = debt.payrem,
        .figure = debtitem.shipqty,
        .addLine = [](Bill& bill) { bill.line(1, 3, 30); },
        .conflict = "S存檔不成功,請重存!",
        .settle = [](const QString& number) { EXPECT_TRUE(Receipt().of("E1", 30).pays(number, 30).save()); },
        .settled = &debt.moneypay,
        .lineNumber = &debtitem.pkno,
    });
}

TEST_F(Posting, OfTwoClerksOnOneReceiptNeitherUndoesTheOther) {
    // Every receipt line needs a bill of its own, as a repeated one would be refused.
    for (int bill = 0; bill < 40; ++bill)
        ASSERT_TRUE(Bill().of("E1", 100).save());
    int next = 0;
    // Counts up across create and addLine, which share next: the first call gives D00001, padded
    // to five digits.
    const auto bill = [&next] { return QString("D%1").arg(++next, 5, 10, QChar('0')); };
    expectTwoClerks<Receipt>({
        .create =
            [&] {
                Receipt receipt;
                EXPECT_TRUE(receipt.of("E1", 20).pays(bill(), 10).pays(bill(), 10).save());
                return receipt.header[egcashin.tradeno];
            },
        .remark = egcashin.rem,
        .note = egcashin.cashm,
        .figure = chitem.tpay,
        .addLine = [&](Receipt& receipt) { receipt.pays(bill(), 3); },
        .conflict = "S存檔不成功,請重存!",
    });
}

} // namespace
} // namespace test
