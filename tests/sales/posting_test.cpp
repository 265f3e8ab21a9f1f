/*
 * Saves, edits and erases sales and receipts for a newly founded firm and compares the stored rows
 * as text. Stock, customer credit, sale balances and the cheque register follow from those
 * postings, so the tests state what they must be after a save, an edit, an erase or a failure. The
 * fixture takes stock before the test and reconciles the books after it, so a wrong posting can
 * fail a test that never looks at it. Expected numbers such as S00002 depend on the order of the
 * saves.
 */
#include "firm.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/folder/two_clerks.h"

namespace test {
namespace {

using rt::Outcome;
using List = QStringList;

// The kind goes before the message, so a refusal and a failure with the same words still differ.
QString ended(const Outcome& outcome) {
    return QString::number(outcome.kind) + " " + outcome.message;
}

class Sales : public testing::Test {
protected:
    // The opening stock has to be taken once the firm exists and before the test posts anything,
    // since TearDown measures against it.
    Sales() {
        foundSalesFirm(folder);
        opening = takeStock(folder.data());
    }
    void TearDown() override { EXPECT_EQ(tradingDiscrepancies(folder.data(), opening), List()); }

    static List warehouses() { return stored({dgoods.stno, dgoods.goodno, dgoods.quantity}); }
    static List credits() { return stored({ctm.ctmno, ctm.usecredit}); }
    // A sale that no receipt has touched reads 0 0 0 with no mark, so unpay tells what is owed
    // only once a receipt has written it.
    static List slips() { return stored({outp.tradeno, outp.moneypay, outp.discount, outp.unpay, outp.clsmark}); }
    static QString stockOf(const QString& code) {
        return (*rt::database().find(goods.goodno, code))[goods.quantity].toString();
    }

    ProgramFolder folder;
    StockTaking opening;
};

TEST_F(Sales, AnEditTakesTheStoredSaleBackAndPostsTheNewOneOnStockAndCredit) {
    Sale sale;
    ASSERT_TRUE(sale.to("C1", "W1").line("A", 5, 200).save()); // 1000 + 50 tax
    EXPECT_EQ(warehouses(), (List{"W1 A 5"}));
    EXPECT_EQ(credits(), (List{"C1 1050", "C2 0"}));
    EXPECT_EQ(stored({goods.goodno, goods.lastout}).front(), "A 2024-06-20") << "the date never moves back";

    // Customer, warehouse, date and quantity all change in one save. W1 gets its 5 back, W2 goes
    // to -7, the item's total is 10 - 7 = 3, and the credit moves from C1 to C2 as 7 x 200 = 1400
    // plus 70 tax.
    sale.to("C2", "W2").set(outp.tradedate, QDate(2024, 6, 28));
    sale.lines.set(0, opitem.tradeqty, 7);
    ASSERT_TRUE(sale.save());
    EXPECT_EQ(warehouses(), (List{"W1 A 10", "W2 A -7"}));
    EXPECT_EQ(stockOf("A"), "3");
    EXPECT_EQ(credits(), (List{"C1 0", "C2 1470"}));
    EXPECT_EQ(stored({goods.goodno, goods.lastout}).front(), "A 2024-06-28");
    EXPECT_EQ(stored({opitem.tradeno, opitem.ctmno, opitem.tradedate}), List{"S00001 C2 2024-06-28"});

    // A second screen saves the same sale with 1, leaving 9 in stock while the first still shows
    // 7. Giving back the 7 would end at 16.
    Sale theirs(sale.number());
    theirs.lines.set(0, opitem.tradeqty, 1);
    ASSERT_TRUE(theirs.save());
    ASSERT_TRUE(sale.erase());
    EXPECT_EQ(stockOf("A"), "10") << "the 1 stored, not the 7 on this screen";
    EXPECT_EQ(credits(), (List{"C1 0", "C2 0"}));
    ASSERT_TRUE(sale.erase()) << "a sale that is gone changes nothing";
    EXPECT_EQ(stockOf("A"), "10");
}

TEST_F(Sales, LinesAreTidiedAndTheTaxSpreadAsTheOptionSays) {
    struct Case {
        int option;
        List prices; // quantity 1 each
        List header; // amount tax tamount tax2 costamt
        List lineTaxes;
    };
    // Option 1 adds the tax: 5% of 66 is 3.3, kept as 3, and the lines get 1 and 2 so that they
    // add up to the header's 3. Option 2 finds 5 inside the price of 105 and records it in tax2,
    // leaving tax at 0. Option 3 charges none.
    const Case cases[] = {
        {1, {"33", "33"}, {"66 3 69 0 120"}, {"1", "2"}},
        {2, {"105"}, {"105 0 105 5 60"}, {"5"}},
        {3, {"100", "5"}, {"105 0 105 0 120"}, {"0", "0"}},
    };
    for (const Case& c : cases) {
        Sale sale;
        // One extra line has no goods code and the other no quantity. The save drops both from the
        // buffer as well, so the taxes read back below match the priced lines one for one.
        sale.to("C1").set(outp.taxmark, c.option).line("", 5, 5).line("B", 0, 9);
        for (const QString& price : c.prices)
            sale.line("A", 1, Decimal::leading(price), 60);
        ASSERT_TRUE(sale.save());
        EXPECT_EQ(stored({outp.amount, outp.tax, outp.tamount, outp.tax2, outp.costamt}).last(), c.header.front());
        List taxes;
        for (const db::Row& line : sale.lines.rows())
            taxes << line[opitem.taxamt].toString();
        EXPECT_EQ(taxes, c.lineTaxes) << c.option;
        ASSERT_TRUE(sale.erase());
    }
}

TEST_F(Sales, TheStockCheckCountsEachLineAloneAndTheSlipsOwnStoredLinesBackIn) {
    sales::stockChecked.set("1");
    Sale within;
    // Each line asks for 6 of 10 and passes, though together they leave -2. At the second save the
    // stored 12 count as available again, -2 + 12 = 10, so 6 passes once more.
    ASSERT_TRUE(within.to("C1").line("A", 6, 100).line("A", 6, 100).save()) << "each line within the stock alone";
    EXPECT_EQ(stockOf("A"), "-2");
    ASSERT_TRUE(within.save()) << "its own stored quantities are counted back in";

    Sale refused;
    refused.to("C1").line("A", 3, 100).line("B", 1, 50);
    // The list names both short lines, while the save below is refused with the first message
    // alone.
    EXPECT_EQ(sales::stockShortages(rt::database(), refused.header.current(), refused.lines.rows(), nullptr),
              (List{"S 目前A的庫存數為-2不足", "S 目前B的庫存數不足"}));
    EXPECT_EQ(ended(refused.save()), ended(Outcome::refused("S 目前A的庫存數為-2不足")));
    ASSERT_TRUE(within.erase());
    refused.lines.remove(1);
    ASSERT_TRUE(refused.save());
    EXPECT_EQ(refused.number(), "S00002") << "a refusal spends no number";
}

TEST_F(Sales, TheSaveNeverWritesWhatTheReceiptsKeep) {
    Sale sale;
    ASSERT_TRUE(sale.to("C1").line("A", 10, 100).save());
    Receipt receipt;
    ASSERT_TRUE(receipt.from("C1", 400).settles(sale.number(), 400).save());
    // The screen now claims nothing paid and a closed sale, and the save must keep the stored 400
    // and N. Credit follows the new total, 1050 plus 53 tax less 400, which is 703; the sale's own
    // balance stays at 1050 - 400 = 650.
    sale.set(outp.moneypay, 0).set(outp.clsmark, "Y").line("B", 1, 50);
    ASSERT_TRUE(sale.save());
    EXPECT_EQ(slips(), List{"S00001 400 0 650 N"}) << "the balance is as the receipt left it";
    EXPECT_EQ(credits(), (List{"C1 703", "C2 0"}));
}

TEST_F(Sales, AFailedSaveChangesNothingAndLeavesTheNumberSpent) {
    Sale sale;
    sale.to("C1").line("A", 1, 100);
    {
        // Writes to ctm fail only inside this block. The sale is undone but the sequence does not
        // go back, so the retry becomes S00002, whereas a refusal leaves the sequence alone.
        const FailingWrites refused(folder.data(), ctm);
        EXPECT_EQ(ended(sale.save()), ended(Outcome::failed("S存檔不成功,請重存!")));
    }
    EXPECT_EQ(stored({outp.tradeno}), List());
    EXPECT_EQ(stockOf("A"), "10");
    ASSERT_TRUE(sale.save());
    EXPECT_EQ(sale.number(), "S00002");
}

TEST_F(Sales, CashTakesWhatTheSaleOwesAsStoredAndGivesTheRestBack) {
    Sale sale;
    ASSERT_TRUE(sale.to("C1").set(outp.tradedate, QDate(2024, 6, 1)).line("A", 1, 1000).save()); // 1050
    sales::Collected collected;
    ASSERT_TRUE(sales::collectCash(sale.number(), 500, &collected));
    EXPECT_EQ(
        List({collected.receipt, collected.taken.toString(), collected.change.toString(), collected.unpaid.toString()}),
        (List{"R00001", "500", "0", "550"}));
    EXPECT_EQ(slips(), List{"S00001 500 0 550 N"});

    // Another workstation still shows 550 owed; this one took 300 meanwhile.
    ASSERT_TRUE(sales::collectCash(sale.number(), 300));
    // With 500 and 300 already stored, 250 is still owed. The receipt is written for 250 and not
    // for the 2000 handed over, and it takes the sale's date.
    ASSERT_TRUE(sales::collectCash(sale.number(), 2000, &collected));
    EXPECT_EQ(collected.taken.toString() + " " + collected.change.toString(), "250 1750");
    EXPECT_EQ(slips(), List{"S00001 1050 0 0 Y"});
    EXPECT_EQ(stored({outp.remark}), List{"找零:1750"});
    EXPECT_EQ(stored({cashin.cashino, cashin.datadate, cashin.ctmno, cashin.cashpay, cashin.totpay}),
              (List{"R00001 2024-06-01 C1 500 500", "R00002 2024-06-01 C1 300 300", "R00003 2024-06-01 C1 250 250"}));
    EXPECT_EQ(credits(), (List{"C1 0", "C2 0"}));
    EXPECT_EQ(ended(sales::collectCash(sale.number(), 10)), ended(Outcome::refused("S 此筆應收帳款已沖完!!")));

    // The sale is settled too, so this message shows that the numbering mode is checked before the
    // balance.
    sales::receiptNumbers.modeSetting.set("1");
    EXPECT_EQ(ended(sales::collectCash(sale.number(), 10)),
              ended(Outcome::refused("S 此功能收款單單號需選擇自動流水號")));
    sales::receiptNumbers.modeSetting.set("0");

    ASSERT_TRUE(Receipt("R00002").erase()) << "a cash receipt is a receipt like any other";
    EXPECT_EQ(slips(), List{"S00001 750 0 300 N"});
    EXPECT_EQ(credits(), (List{"C1 300", "C2 0"}));
}

TEST_F(Sales, CashIsTakenFromTheCustomerThatTheSaleHasWhenItsReceiptIsWritten) {
    Sale sale;
    ASSERT_TRUE(sale.to("C1").set(outp.tradedate, QDate(2024, 6, 1)).line("A", 1, 1000).save()); // 1050
    // Another workstation gives the sale to C2 while this one draws the receipt's number. SQLite keeps numbers in units
    // of their last decimal.
    const QString credit = onPostgres() ? "1050" : QString::number(Decimal(1050).toUnits(ctm.usecredit.scale()));
    const QString meanwhile = "UPDATE outp SET ctmno = 'C2', tradedate = '2024-06-03'; UPDATE ctm SET usecredit = "
                              "usecredit + CASE ctmno WHEN 'C1' THEN -" +
                              credit + " ELSE " + credit + " END;";
    // The trigger fires when the receipt's number is drawn, which is after the collection has
    // begun and before its receipt is written. PostgreSQL needs the body in a function.
    if (onPostgres()) {
        executeSql(folder.data(), "CREATE FUNCTION meanwhile() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " +
                                      meanwhile + " RETURN NULL; END $$");
        executeSql(folder.data(), "CREATE TRIGGER meanwhile AFTER UPDATE ON stseqno EXECUTE FUNCTION meanwhile()");
    } else {
        executeSql(folder.data(), "CREATE TRIGGER meanwhile AFTER UPDATE ON stseqno BEGIN " + meanwhile + " END");
    }
    ASSERT_TRUE(sales::collectCash(sale.number(), 1050));
    executeSql(folder.data(), onPostgres() ? "DROP TRIGGER meanwhile ON stseqno" : "DROP TRIGGER meanwhile");
    // Using the customer read at the start would leave -1050 on C1 and 1050 on C2. Both end at 0
    // because the receipt follows the sale as it stands when it is written.
    EXPECT_EQ(stored({cashin.cashino, cashin.datadate, cashin.ctmno, cashin.totpay}),
              List{"R00001 2024-06-03 C2 1050"});
    EXPECT_EQ(credits(), (List{"C1 0", "C2 0"}));
}

TEST_F(Sales, AFailedCollectionWritesNoReceiptAndLeavesTheSaleOwing) {
    Sale sale;
    ASSERT_TRUE(sale.to("C1").line("A", 1, 100).save());
    {
        // Just the customer's table fails, yet the receipt and the sale must be undone with it.
        const FailingWrites refused(folder.data(), ctm);
        EXPECT_EQ(ended(sales::collectCash(sale.number(), 200)), ended(Outcome::failed("S存檔不成功!")));
    }
    EXPECT_EQ(slips(), List{"S00001 0 0 0"});
    EXPECT_EQ(stored({outp.remark}), List{""});
    EXPECT_EQ(stored({cashin.cashino}), List());
}

TEST_F(Sales, AReceiptSettlesItsSalesMovesTheCreditAndKeepsOneRegisterRowPerCheque) {
    ASSERT_TRUE(Sale().to("C1").line("A", 1, 100).save());  // 105
    ASSERT_TRUE(Sale().to("C1").line("A", 1, 1000).save()); // 1050
    Receipt receipt;
    // Cash 55, discount 100 and the cheque of 900 make 1055, and the credit falls by that sum,
    // 1155 - 1055 = 100. The lines settle only 60 + 940 = 1000, so the sales still show 45 + 110 =
    // 155 open. A line's total includes its discount, hence 940 - 40 = 900 paid on S00002.
    receipt.from("C1", 55, 100).cheque("CK1", 900).settles("S00001", 60, 60).settles("S00002", 940, 40);
    ASSERT_TRUE(receipt.save());
    EXPECT_EQ(slips(), (List{"S00001 0 60 45 N", "S00002 900 40 110 N"}));
    EXPECT_EQ(credits(), (List{"C1 100", "C2 0"}));
    EXPECT_EQ(
        stored({ck::checkin.checkno, ck::checkin.cashino, ck::checkin.amount, ck::checkin.ctmno, ck::checkin.outchk}),
        List{"CK1 R00001 900 C1 1"});

    receipt.lines.remove(0);
    receipt.lines.set(0, cashtra.tpay, 500);
    receipt.lines.set(0, cashtra.tdis, 0);
    receipt.set(cashin.cashpay, 0).set(cashin.dispay, 0).set(cashin.checkpay, 500);
    ASSERT_TRUE(receipt.save());
    EXPECT_EQ(slips(), (List{"S00001 0 0 105 N", "S00002 500 0 550 N"}));
    EXPECT_EQ(credits(), (List{"C1 655", "C2 0"}));
    EXPECT_EQ(stored({ck::checkin.checkno, ck::checkin.amount}), List{"CK1 500"});

    Receipt other;
    EXPECT_EQ(ended(other.from("C2", 10).settles("S00001", 10).save()),
              ended(Outcome::refused("S 客戶代號與明細銷貨資料不合,請檢查,或重代銷貨資料")));
    ASSERT_TRUE(receipt.erase());
    EXPECT_EQ(slips(), (List{"S00001 0 0 105 N", "S00002 0 0 1050 N"}));
    EXPECT_EQ(stored({ck::checkin.checkno}), List());
    EXPECT_EQ(credits(), (List{"C1 1155", "C2 0"}));
}

TEST_F(Sales, TheUnpaidLoadTakesTheMonthAndTheMonthsBefore) {
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202405").line("A", 1, 100).save());
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202406").line("A", 1, 100).save());
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202407").line("A", 1, 100).save());
    ASSERT_TRUE(Sale().to("C2").set(outp.monthsec, "202406").line("A", 1, 100).save());
    List loaded;
    // The load leaves out the later month and the other customer. unpaidOf takes no month, so it
    // adds all three sales of C1, 3 x 105 = 315.
    for (const db::Row& line : trading::linesForUnpaidSlips(rt::database(), sales::receipts(), "C1", "202406", {}))
        loaded << line[cashtra.tradeno];
    EXPECT_EQ(loaded, (List{"S00001", "S00002"}));
    EXPECT_EQ(sales::unpaidOf(rt::database(), "C1").toString(), "315");
    EXPECT_EQ(sales::unpaidOf(rt::database(), " ").toString(), "0");
}

TEST_F(Sales, OfTwoClerksOnOneSaleNeitherUndoesTheOther) {
    // The settling receipt changes moneypay from outside the sale's own screen, and saving the
    // sale must leave that field as the receipt wrote it.
    expectTwoClerks<Sale>({
        .create =
            [] {
                Sale sale;
                EXPECT_TRUE(sale.to("C1").line("A", 1, 100).line("B", 2, 40).save());
                return sale.number();
            },
        .remark = outp.remark,
        .note = outp.addresss,
        .figure = opitem.tradeqty,
        .addLine = [](Sale& sale) { sale.line("B", 3, 40); },
        .conflict = "S存檔不成功,請重存!",
        .settle = [](const QString& number) { EXPECT_TRUE(Receipt().from("C1", 30).settles(number, 30).save()); },
        .settled = &outp.moneypay,
        .lineNumber = &opitem.line_no,
    });
}

TEST_F(Sales, OfTwoClerksOnOneCollectionNeitherUndoesTheOther) {
    // Stored beforehand so that each receipt line can settle a sale of its own. sale() hands out
    // their numbers in order and has 40 to give.
    for (int sale = 0; sale < 40; ++sale)
        ASSERT_TRUE(Sale().to("C1").line("B", 1, 100).save());
    int next = 0;
    const auto sale = [&next] { return QString("S%1").arg(++next, 5, 10, QChar('0')); };
    expectTwoClerks<Receipt>({
        .create =
            [&] {
                Receipt receipt;
                EXPECT_TRUE(receipt.from("C1", 20).settles(sale(), 10).settles(sale(), 10).save());
                return receipt.header[cashin.cashino];
            },
        .remark = cashin.remark,
        .note = cashin.paybank,
        .figure = cashtra.tpay,
        .addLine = [&](Receipt& receipt) { receipt.settles(sale(), 3); },
        .conflict = "S存檔不成功,請重存!",
    });
}

} // namespace
} // namespace test
