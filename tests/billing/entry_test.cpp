/*
 * Plays a clerk at the billing and receipt screens: types, presses and saves as a person would,
 * then compares what the screen shows, what the office was told and what the database holds. A
 * bill's amounts come from its work lines, an instalment or typing, and receipts then settle the
 * bill, so many tests follow one figure through several screens. Answers to questions and scripts
 * for dialogs are queued before the key that needs them. Other tests let a second screen or a
 * directly saved document change the same record between opening and saving. After each test the
 * books are checked for discrepancies.
 */
#include "firm.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace test {
namespace {

using ck::tbank;
using rt::Answer;
using ui::Mode;
using List = QStringList;

// Every test starts from the same founded firm. The tests rely on its contract E1 with two work
// lines, 10 at 1,000 and 4 at 2,500, which make 20,000, or 21,000 with 5% tax.
class Clerk : public testing::Test {
protected:
    Clerk() { foundFirm(office); }
    // Runs after each test, also after one that stopped at a failed ASSERT, so a test that checks
    // only the screen still fails when its saves leave the stored figures out of step with each
    // other.
    void TearDown() override { EXPECT_EQ(discrepancies(office.data()), List()); }

    static List texts(const Screen& screen, const List& captions) {
        List shown;
        for (const QString& caption : captions)
            shown << screen.text(caption);
        return shown;
    }
    // The five amounts in the order in which they are worked out: what is due, less the retention,
    // gives this billing; the tax on that is added for the total. Expected lists throughout follow
    // this order.
    static List amounts(const Screen& bill) {
        return texts(bill, {"應請金額", "保留款額", "本次請款", "外加稅金", "請款合計"});
    }

    Office office;
};

TEST_F(Clerk, BillsWorkLinesWithRetentionAndTakesCashAndAChequeForThem) {
    auto bill = office.open("debt");
    bill.press("新增");
    EXPECT_EQ(bill.focused(), "請款日期");
    EXPECT_FALSE(bill.allows("請款單號"));
    bill.type("工程代號", "E1").choose("帳戶代號", "B1").choose("外加");
    EXPECT_EQ(bill.text("帳戶帳號"), "123-45-678901");
    EXPECT_EQ(texts(bill, {"請款單號", "請款日期", "工程名稱", "客戶名稱", "部門代號"}),
              (List{"D00001", "2024/06/15", "大安大樓水電", "大安建設", "01"}));

    // The script must be registered before the press that opens the dialog, since the dialog runs
    // within that press.
    office.when("cont1add", [](Screen lines) { lines.press("全選/全不選").press("確定"); });
    bill.press("代合約").typeCell(0, "本次請款數", "4");
    EXPECT_EQ(bill.cell(0, "本次請款額"), "10,000") << "an amount that is there stays";
    // The tabs leave the quantity cell and then the amount cell, which is what makes the bill take
    // in the typed figure.
    bill.type("\t4000\t");
    office.when("debtdis", [](Screen percent) { percent.type("請款折數", "90").press("確定"); });
    bill.press("%");
    // Due are 4 × 1,000 + 4 × 2,500 = 14,000. The line amounts 4,000 and 10,000 at 90% make
    // 12,600, the difference of 1,400 is the retention, and 5% of 12,600 is 630.
    EXPECT_EQ(amounts(bill), (List{"14,000", "1,400", "12,600", "630", "13,230"}));
    bill.key(Qt::Key_F3);
    // Reading the messages also empties the list, so each such check covers only what was said
    // since the one before.
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(bill.column("目前已請數"), (List{"4", "4"}));

    auto receipt = office.open("cashin");
    // Cash, cheque and discount together settle 3,000 + 10,000 + 30 = 13,030 of the 13,230 that
    // the bill leaves open.
    receipt.press("新增").type("工程代號", "E1").type("本次收現", "3000").type("期票", "10000").type("折讓", "30");
    receipt.press("帶入資料").press("自動沖帳");
    EXPECT_EQ(receipt.text("沖抵帳款"), "13,030");
    EXPECT_EQ(receipt.cell(0, "目前未收"), "13,230");
    receipt.press("票據明細")
        .grid(1)
        .addLine({{"票據號碼", "AB123"},
                  {"票面金額", "10000"},
                  {"兌現日期", "2024/07/30"},
                  {"託收銀行", "B1"},
                  {"預估兌現天數", "3"}});
    // Answers the question whether to go on after saving; with yes the screen starts the next
    // receipt, hence R00002 below. F4 gives that one up and returns to the stored R00001.
    office.answer(Answer::Yes);
    receipt.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(receipt.text("收款單號"), "R00002");
    receipt.key(Qt::Key_F4);
    // What is still unsettled is counted against the whole contract: 21,000 − 13,030 = 7,970.
    EXPECT_EQ(texts(receipt, {"收款單號", "目前已沖", "目前未沖"}), (List{"R00001", "13,030", "7,970"}));
    EXPECT_EQ(receipt.cell(0, "銀行名稱"), "第一銀行");
    // 30 July and 3 days; July has 31 days, so the date runs over into August.
    EXPECT_EQ(receipt.cell(0, "預估兌現日"), "2024/08/02");
    // The cheque counts as money received beside the cash, the discount is kept apart, and 13,230
    // − 13,000 − 30 = 200 stays open.
    EXPECT_EQ(stored({debt.moneypay, debt.discount, debt.unpay1}), List{"13000 30 200"});
}

TEST_F(Clerk, BillsAnInstalmentAndIsToldWhenItWasBilledBefore) {
    auto bill = office.open("debt");
    bill.press("新增").press("分期代入").press("代合約");
    // Without a project both buttons refuse, each with its own sentence.
    EXPECT_EQ(office.messages(), (Said{"請先輸入工程代號", "工程代號不可為空白"}));

    office.when("getsecadd", [](Screen schedule) {
        EXPECT_EQ(schedule.text("總計"), "21,000");
        EXPECT_EQ(schedule.column("含稅金額"), (List{"6,300", "14,700"}));
        schedule.key(Qt::Key_Return);
    });
    bill.type("工程代號", "E1").click("應請金額").press("分期代入");
    EXPECT_EQ(texts(bill, {"請款期別", "期別名稱", "項目名稱"}), (List{"A1", "簽約", "工程款"}));
    EXPECT_EQ(amounts(bill), (List{"6,000", "0", "6,000", "300", "6,300"}));
    bill.key(Qt::Key_F3);
    // The clerk chose no tax option here, yet the instalment's tax of 300 is stored, with taxmark
    // 1.
    EXPECT_EQ(stored({debt.satamo, debt.payamt, debt.tax, debt.price, debt.taxmark}), List{"6000 6000 300 6300 1"});

    office.when("getsecadd", [](Screen schedule) { schedule.doubleClickCell(0, "稅金"); });
    bill.press("新增").type("工程代號", "E1").press("分期代入");
    // The first message belongs to the save above and is read only now. That the instalment was
    // billed before is a notice and not a refusal: its amounts are loaded all the same.
    EXPECT_EQ(office.messages(), (Said{"存檔完成,是否繼續", "此筆資料已帶過請購單"}));
    bill.click("應請金額").key(Qt::Key_Tab).key(Qt::Key_Tab).key(Qt::Key_Tab);
    EXPECT_EQ(amounts(bill), (List{"6,000", "0", "6,000", "300", "6,300"})) << "passing through keeps the instalment";
    bill.type("保留款額", "600");
    // A typed retention does work the rest out again: 6,000 − 600 = 5,400, and 5% of that is 270.
    EXPECT_EQ(amounts(bill), (List{"6,000", "600", "5,400", "270", "5,670"}));
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({debt.satamo, debt.saprice, debt.payamt, debt.tax, debt.price}).back(), "6000 600 5400 270 5670");
}

// The last instalment's tax corrected by hand, so that the schedule adds up to the contract.
TEST_F(Clerk, KeepsAnInstalmentsCorrectedTaxWhilePassingThroughAndTakesATypedZero) {
    // 5% of 47,456 is 2,372.8, which would round to 2,373. The stored 2,372 therefore shows at
    // once whether a step has worked the tax out afresh.
    office.store(db::Row(citemip)
                     .set(citemip.engeno, "E1")
                     .set(citemip.secno, "A3")
                     .set(citemip.payno, "P1")
                     .set(citemip.payamt, 47456)
                     .set(citemip.paytax, 2372));
    office.when("getsecadd", [](Screen schedule) { schedule.doubleClickCell(2, "稅金"); });
    auto bill = office.open("debt");
    bill.press("新增").type("工程代號", "E1").press("分期代入");
    const List loaded{"47,456", "0", "47,456", "2,372", "49,828"};
    EXPECT_EQ(amounts(bill), loaded);
    // Alt+G jumps into the form and each line break is a press of Return that moves on by a box.
    // Ending at 摘要說明 proves that the amount boxes were really passed.
    bill.key(Qt::Key_G, Qt::AltModifier).type("\n\n\n\n\n");
    EXPECT_EQ(bill.focused(), "摘要說明");
    EXPECT_EQ(amounts(bill), loaded) << "passing through works nothing out again";

    // A 0 typed for this billing takes tax and total to 0 with it but leaves the amount due alone,
    // and the difference does not turn into a retention.
    bill.type("本次請款", "0");
    EXPECT_EQ(amounts(bill), (List{"47,456", "0", "0", "0", "0"}));
    // The due is typed back and then set to 0, so that a remembered earlier amount would have the
    // chance to return in the step after.
    bill.type("應請金額", "47456").type("應請金額", "0");
    EXPECT_EQ(amounts(bill), (List{"0", "0", "0", "0", "0"}));
    bill.click("保留款額").key(Qt::Key_Return);
    EXPECT_EQ(amounts(bill), (List{"0", "0", "0", "0", "0"})) << "a due typed as 0 takes no amount back";
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    // The bill still names instalment A3 although none of its amounts is left.
    EXPECT_EQ(stored({debt.secno, debt.satamo, debt.payamt, debt.tax, debt.price}), List{"A3 0 0 0 0"});
}

// A retention on a bill with nothing due comes off nothing; taken back, it leaves nothing, whatever was typed before.
TEST_F(Clerk, TakesBackARetentionOnABillWithNothingDueToNothing) {
    auto bill = office.open("debt");
    // With 5000 typed first there is an earlier amount that could wrongly come back; with 0 there
    // is none. Both must end alike.
    for (const char* dueBefore : {"0", "5000"}) {
        bill.press("新增").type("工程代號", "E1").choose("外加").type("應請金額", dueBefore).type("應請金額", "0");
        bill.type("保留款額", "100");
        // The retention comes off a due of 0, so this billing, its 5% tax and the total all go
        // below zero: −100, −5 and −105.
        EXPECT_EQ(amounts(bill), (List{"0", "100", "-100", "-5", "-105"})) << dueBefore;
        bill.type("保留款額", "0");
        EXPECT_EQ(amounts(bill), (List{"0", "0", "0", "0", "0"})) << dueBefore;
        bill.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    }
    EXPECT_EQ(stored({debt.satamo, debt.saprice, debt.payamt, debt.tax, debt.price}), (List{"0 0 0 0 0", "0 0 0 0 0"}));
}

// An amount typed over the sum of the lines stays while the clerk passes through boxes and cells, and goes once a
// line's figure is changed.
TEST_F(Clerk, KeepsAnAmountTypedOverTheLinesUntilALinesFigureIsChanged) {
    office.when("cont1add", [](Screen lines) { lines.press("全選/全不選").press("確定"); });
    auto bill = office.open("debt");
    bill.press("新增").type("工程代號", "E1").press("代合約").typeCell(0, "本次請款數", "4").type("\t\t");
    // The quantity changes the due to 4 × 1,000 + 4 × 2,500 = 14,000, but the line amounts still
    // add up to 20,000. The retention is what lies between them, here −6,000.
    EXPECT_EQ(amounts(bill), (List{"14,000", "-6,000", "20,000", "0", "20,000"}));
    bill.type("本次請款", "0");
    const List typed{"14,000", "-6,000", "0", "0", "0"};
    EXPECT_EQ(amounts(bill), typed);
    bill.key(Qt::Key_G, Qt::AltModifier).type("\n\n\n\n\n");
    EXPECT_EQ(amounts(bill), typed) << "passing through the boxes";
    // Entering and leaving a cell without typing must not count as a change, both in an amount
    // cell and in a quantity cell.
    bill.clickCell(1, "本次請款額").key(Qt::Key_Tab);
    bill.clickCell(0, "本次請款數").key(Qt::Key_Tab).key(Qt::Key_Tab);
    EXPECT_EQ(amounts(bill), typed) << "passing through the lines";
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({debt.satamo, debt.saprice, debt.payamt, debt.price}), List{"14000 -6000 0 0"});

    bill.press("修改").typeCell(1, "本次請款數", "3").key(Qt::Key_Tab).key(Qt::Key_Tab);
    EXPECT_EQ(amounts(bill), (List{"11,500", "-8,500", "20,000", "0", "20,000"})) << "a line's figure changed";
    bill.key(Qt::Key_F3);
    EXPECT_EQ(stored({debt.satamo, debt.saprice, debt.payamt, debt.price}), List{"11500 -8500 20000 20000"});
}

// Two clerks bill more on different lines of one bill. Amounts that neither clerk typed over are worked out again from
// the lines that the other's save brings in, by the save or, after a refusal, on the screen; an amount that this clerk
// typed over stays, and the clerk is told that it no longer adds up; one that the other typed over stays too, unless
// this clerk typed it over as well, which clashes where the two differ.
TEST_F(Clerk, AddsUpTheLinesThatAnotherClerkStoredMeanwhileUnlessTheAmountWasTypedOver) {
    const QString saveAgain = "\n再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留";
    const QString typedOver = "本次請款 4,200 與現在明細加總的 5,000 不符。";
    const QString savedBeside = "存檔完成;另一工作站同時修改了明細:" + typedOver;
    // After both saves the lines are 2 × 1,000 and 1.4 × 2,500, so 5,500 are due; their amounts
    // 2,000 + 3,000 make 5,000, which leaves 500 retained.
    const List addedUp{"5,500", "500", "5,000", "0", "5,000"};
    // Due and retention follow the merged lines, but the typed 4,200 stays, so the three no longer
    // add up. That is what the clerk is told.
    const List keptTyped{"5,500", "500", "4,200", "0", "4,200"};
    const struct {
        const char* typed;
        bool remarkToo; // which clashes, so that the save is refused
        // The other document is saved with this as its billed amount. As its lines add up to 1,000
        // + 3,000 = 4,000, any other number counts as typed over.
        int otherTyped; // the other's amount, typed over where it is not 4,000
        QString told;
        List shown;
        const char* stored;
    } cases[] = {
        {nullptr, false, 4000, "", addedUp, "5500 500 5000 5000"},
        {nullptr, true, 4000, saveAgain, addedUp, "5500 500 5000 5000"},
        {"4200", false, 4000, savedBeside, keptTyped, "5500 500 4200 4200"},
        {"4200", true, 4000, saveAgain + "\n" + typedOver, keptTyped, "5500 500 4200 4200"},
        {"4200", false, 4200, savedBeside, keptTyped, "5500 500 4200 4200"},
        {"4200", false, 3900, "另一工作站已將本次請款改為「3900」。" + saveAgain + "\n" + typedOver, keptTyped,
         "5500 500 4200 4200"},
        {nullptr, false, 9999, "", {"5,500", "500", "9,999", "0", "9,999"}, "5500 500 9999 9999"},
    };
    auto bill = office.open("debt");
    for (const auto& [typed, remarkToo, otherTyped, told, shown, storedAfter] : cases) {
        Bill stored;
        // The header must fit the lines set below: 1 × 1,000 + 1 × 2,500 = 3,500 due, less 500, is
        // the 3,000 of the two line amounts. Otherwise the bill would already start out as typed
        // over.
        stored.of("E1", 3000).set(debt.satamo, 3500).set(debt.saprice, 500).set(debt.price, 3000);
        stored.line(1, 1, 1000).line(2, 1, 2000);
        for (const auto& [line, price] : {std::pair{0, 1000}, {1, 2500}}) {
            stored.lines.setValue(line, debtitem.etname, "水電工程");
            stored.lines.setValue(line, debtitem.saleprice, price);
        }
        ASSERT_TRUE(stored.save());
        const QString number = stored.header[debt.debtno];

        bill.press("尾筆").press("修改").typeCell(0, "本次請款數", "2").type("\t2000\t");
        EXPECT_EQ(amounts(bill), (List{"4,500", "500", "4,000", "0", "4,000"}));
        if (typed)
            bill.type("本次請款", typed);
        if (remarkToo)
            bill.type("摘要說明", "此處");
        // Loaded while the screen is in the middle of its edit and saved before its F3, so that
        // the screen's save meets a bill changed since it was read.
        Bill other(number);
        other.lines.setValue(1, debtitem.shipqty, 1.4_d);
        other.lines.setValue(1, debtitem.debtamt, 3000);
        other.set(debt.satamo, 4500).set(debt.payamt, otherTyped).set(debt.price, otherTyped);
        if (remarkToo)
            other.set(debt.rem, "另一處");
        ASSERT_TRUE(other.save());

        bill.key(Qt::Key_F3);
        const Said said = office.messages();
        // Without a clash and without a typed amount the merge is silent, not even asking whether
        // to go on.
        EXPECT_EQ(said.size(), told.isEmpty() ? 0 : 1);
        EXPECT_TRUE(said.isEmpty() || said.front().endsWith(told)) << said.join("|").toStdString();
        EXPECT_EQ(bill.column("本次請款額"), (List{"2,000", "3,000"}));
        EXPECT_EQ(amounts(bill), shown);
        EXPECT_EQ(bill.text("本單未收"), shown.back()) << "nothing of it has been received";
        // The screen stays in edit mode after a refusal, and the next F3 stores what it shows.
        // After a successful save there is nothing left to press.
        if (bill.mode() == Mode::Edit) {
            bill.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), Said{});
        }
        EXPECT_EQ(bill.mode(), Mode::Browse);
        // The bills of earlier cases stay stored, so the check picks this case's bill by its
        // number.
        EXPECT_EQ(listed(office.stored(db::from(debt).where(debt.debtno == number)),
                         {debt.satamo, debt.saprice, debt.payamt, debt.price}),
                  List{storedAfter});
    }
}

// Whatever changes what the amounts are worked out from, the screen follows it at once, and F3 stores what it shows,
// over the lines that it stores and that the contract counts as billed.
TEST_F(Clerk, FollowsEveryChangeOfWhatTheAmountsAreWorkedOutFromAndStoresWhatItShows) {
    const auto bothLines = [this](Screen& bill) {
        office.when("cont1add", [](Screen lines) { lines.press("全選/全不選").press("確定"); });
        bill.press("代合約");
    };
    // Relies on the answer No that the loop queued, so that the save ends in browse mode, where
    // the bill can be opened for editing again. The second F3 in the loop then stores over a bill
    // that exists.
    const auto editStored = [this](Screen& bill) {
        bill.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
        bill.press("修改");
    };
    const struct {
        const char* what;
        std::function<void(Screen&)> change;
        List shown;  // 應請金額, 保留款額, 本次請款, 外加稅金, 請款合計
        List billed; // of each work line, its billed quantity and amount
    } cases[] = {
        {"both lines loaded", bothLines, {"20,000", "0", "20,000", "1,000", "21,000"}, {"10 10000", "4 10000"}},
        {"a line typed by its number, its amount filled from its quantity",
         [](Screen& bill) {
             // Only number and quantity are typed; the amount of 4 × 1,000 = 4,000 is filled in
             // from the contract.
             bill.addLine({{"合約序", "1"}, {"本次請款數", "4"}});
         },
         {"4,000", "0", "4,000", "200", "4,200"},
         {"4 4000", "0 0"}},
        {"a loaded line deleted by Ctrl+Delete",
         [&](Screen& bill) { bothLines(bill), bill.clickCell(1, "細目").key(Qt::Key_Delete, Qt::ControlModifier); },
         {"10,000", "0", "10,000", "500", "10,500"},
         {"10 10000", "0 0"}},
        {"a stored line deleted by 刪除一行",
         [&](Screen& bill) { bothLines(bill), editStored(bill), bill.clickCell(1, "細目").press("刪除一行"); },
         {"10,000", "0", "10,000", "500", "10,500"},
         {"10 10000", "0 0"}},
        {"a quantity that leaves the amount",
         [&](Screen& bill) { bothLines(bill), bill.typeCell(0, "本次請款數", "4"); },
         {"14,000", "-6,000", "20,000", "1,000", "21,000"},
         {"4 10000", "4 10000"}},
        {"an amount typed as 0, and the clerk passing through the lines",
         [&](Screen& bill) {
             // The line amounts remain at 10,000 each, and the contract counts them as billed,
             // although the bill itself asks for 0.
             bothLines(bill), bill.typeCell(0, "本次請款數", "4").type("本次請款", "0");
             bill.clickCell(0, "本次請款數").key(Qt::Key_Tab);
         },
         {"14,000", "-6,000", "0", "0", "0"},
         {"4 10000", "4 10000"}},
        {"another tax option",
         [&](Screen& bill) { bothLines(bill), bill.choose("零稅"); },
         {"20,000", "0", "20,000", "0", "20,000"},
         {"10 10000", "4 10000"}},
        {"a total of a tax alone, then another option: a zero-rated amount",
         [](Screen& bill) { bill.type("外加稅金", "50").choose("內含"); },
         {"0", "0", "50", "0", "50"},
         {"0 0", "0 0"}},
        {"a percentage",
         [&](Screen& bill) {
             // The due stays at 20,000 and the line amounts fall to 9,000 each, so the missing
             // 2,000 becomes the retention and the tax is 5% of 18,000.
             bothLines(bill);
             office.when("debtdis", [](Screen percent) { percent.type("請款折數", "90").press("確定"); });
             bill.press("%");
         },
         {"20,000", "2,000", "18,000", "900", "18,900"},
         {"10 9000", "4 9000"}},
        {"an instalment",
         [&](Screen& bill) {
             office.when("getsecadd", [](Screen schedule) { schedule.key(Qt::Key_Return); });
             bill.press("分期代入");
         },
         {"6,000", "0", "6,000", "300", "6,300"},
         {"0 0", "0 0"}},
    };
    auto bill = office.open("debt");
    for (const auto& [what, change, shown, billed] : cases) {
        // Queued for the question that follows the first save of the case, so that the screen
        // stays on the stored bill instead of starting another.
        office.answer(Answer::No);
        bill.press("新增").type("工程代號", "E1").choose("外加");
        change(bill);
        // Checked before the save and again after it, so that a figure changed only by saving is
        // caught as well.
        EXPECT_EQ(amounts(bill), shown) << what;
        bill.key(Qt::Key_F3);
        EXPECT_EQ(bill.mode(), Mode::Browse) << what << office.messages().join("|").toStdString();
        // Clears what was said. The call in the check above does not do so, since the text
        // streamed to it is evaluated only when it fails.
        office.messages();
        EXPECT_EQ(amounts(bill), shown) << what;
        EXPECT_EQ(bill.text("本單未收"), shown.back()) << what;
        // Nothing has been received, so the open amount equals the total and is appended once
        // more: "20000 0 20000 1000 21000 21000" for both lines loaded.
        const QString asShown = (shown + List{shown.back()}).join(' ').remove(',');
        EXPECT_EQ(stored({debt.satamo, debt.saprice, debt.payamt, debt.tax, debt.price, debt.unpay1}), List{asShown})
            << what;
        EXPECT_EQ(stored({citem.shipqty, citem.debtamt}).mid(0, 2), billed) << what;
        // Each case starts from a contract that no bill has billed.
        office.answer(Answer::Yes);
        // Uses the queued yes for the confirmation. Without the delete, the quantities billed on
        // the contract would add up from case to case.
        bill.press("刪除");
        office.messages();
    }
}

// Two clerks at their screens change what one stored bill's amounts are worked out from: neither is refused, whichever
// saves first, and the later screen shows and stores the amounts worked out from what both stored.
TEST_F(Clerk, MergesTwoScreensChangesOfWhatTheAmountsAreWorkedOutFromWithoutAClash) {
    // The bill starts with line amounts of 1,000 and 3,000. In the first case 800 + 2,000 = 2,800
    // with 140 tax; in the second 1,000 + 2,000 = 3,000, taxed with 150 by the option that the
    // first screen switched on.
    const struct {
        const char* what;
        const char* option;
        const char* here;  // on line 1, or the tax option
        const char* there; // on line 2
        List stored;       // 本次請款, 外加稅金, 請款合計, 本單未收
    } cases[] = {
        {"amounts typed on different lines", "外加", "800", "2000", {"2,800", "140", "2,940", "2,940"}},
        {"the tax option here, a line lowered there", "零稅", "外加", "2000", {"3,000", "150", "3,150", "3,150"}},
    };
    auto one = office.open("debt");
    auto other = office.open("debt");
    for (const auto& [what, option, here, there, storedAs] : cases) {
        // Each case runs in both orders, as the outcome must not depend on who saves first.
        for (const bool hereFirst : {true, false}) {
            office.when("cont1add", [](Screen lines) { lines.press("全選/全不選").press("確定"); });
            office.answer(Answer::No);
            one.press("新增").type("工程代號", "E1").choose(option).press("代合約");
            one.typeCell(0, "本次請款額", "1000").typeCell(1, "本次請款額", "3000").key(Qt::Key_F3);
            office.messages();
            one.press("修改");
            // Going to the last bill reads the one just stored, so both screens begin their edits
            // from the same state.
            other.press("尾筆").press("修改").typeCell(1, "本次請款額", there);
            QString(here).startsWith(u'外') ? one.choose(here) : one.typeCell(0, "本次請款額", here);
            (hereFirst ? one : other).key(Qt::Key_F3);
            // Only the later screen has seen both changes, so the merged amounts are checked
            // there.
            Screen& later = hereFirst ? other : one;
            later.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), Said{}) << what << hereFirst;
            EXPECT_EQ(later.mode(), Mode::Browse) << what << hereFirst;
            EXPECT_EQ(texts(later, {"本次請款", "外加稅金", "請款合計", "本單未收"}), storedAs) << what << hereFirst;
            EXPECT_EQ(stored({debt.payamt, debt.tax, debt.price, debt.unpay1}), List{storedAs.join(' ').remove(',')})
                << what << hereFirst;
            office.answer(Answer::Yes);
            one.press("刪除");
            office.messages();
        }
    }
}

// One clerk types a bill's tax over while a receipt is recorded on the bill: the receipt's figures are no clash, and
// what is left open follows both.
TEST_F(Clerk, KeepsATaxTypedOverWhileAReceiptIsRecordedOnTheBill) {
    office.when("cont1add", [](Screen lines) { lines.press("全選/全不選").press("確定"); });
    auto bill = office.open("debt");
    bill.press("新增").type("工程代號", "E1").choose("外加").press("代合約");
    office.answer(Answer::No);
    bill.key(Qt::Key_F3);
    office.messages();
    bill.press("修改").type("外加稅金", "900");
    // Saved past the screen while its edit is open. It changes the received and open amounts of
    // the very row that F3 writes next.
    ASSERT_TRUE(Receipt().of("E1", 1000).pays(bill.text("請款單號"), 1000).save());
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    // The typed 900 stands against the 1,000 that 5% would give, and 20,900 − 1,000 received
    // leaves 19,900 open.
    EXPECT_EQ(texts(bill, {"本次請款", "外加稅金", "請款合計", "本單已收", "本單未收"}),
              (List{"20,000", "900", "20,900", "1,000", "19,900"}));
    EXPECT_EQ(stored({debt.payamt, debt.tax, debt.price, debt.moneypay, debt.unpay1}),
              List{"20000 900 20900 1000 19900"});
}

// A retention over what is due would store a bill below 0 that no clerk typed so: it is refused, and stays typed.
TEST_F(Clerk, RefusesARetentionOverWhatIsDue) {
    const struct {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* told;
    } cases[] = {
        {{{"應請金額", "0"}, {"保留款額", "100"}}, "保留款額 100 大於應請金額 0,請修正後再存檔"},
        {{{"應請金額", "50"}, {"保留款額", "100"}}, "保留款額 100 大於應請金額 50,請修正後再存檔"},
        {{{"應請金額", "1000"}, {"保留款額", "100"}, {"應請金額", "0"}}, "保留款額 100 大於應請金額 0,請修正後再存檔"},
    };
    auto bill = office.open("debt");
    for (const auto& [typed, told] : cases) {
        bill.press("新增").type("工程代號", "E1").choose("外加");
        for (const auto& [box, value] : typed)
            bill.type(box, value);
        bill.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{told});
        // The refused entry is still in add mode, with its values. F4 then drops it, so that the
        // next case can begin a new bill.
        EXPECT_EQ(bill.mode(), Mode::Add);
        bill.key(Qt::Key_F4);
    }
    EXPECT_TRUE(office.stored(db::from(debt)).empty());
}

// Told of a clash, the clerk sees the receipt's total of the cash typed here and the discount that the other stored.
TEST_F(Clerk, SeesAReceiptsTotalAddedUpFromWhatTheOtherStoredAfterAClash) {
    // Cash of 100 and a discount of 10. The remark gives both sides a field to disagree on, which
    // is what forces the refusal.
    ASSERT_TRUE(Receipt().of("E1", 100, 10).set(egcashin.rem, "收款").save());
    auto receipt = office.open("cashin");
    receipt.press("修改").type("本次收現", "300").type("收款摘要", "此處");
    EXPECT_EQ(receipt.text("沖抵帳款"), "310");
    Receipt other("R00001");
    // Its total is kept in step by hand: 100 cash + 50 discount = 150.
    ASSERT_TRUE(other.set(egcashin.dispay, 50).set(egcashin.saleprice, 150).set(egcashin.rem, "另一處").save());

    receipt.key(Qt::Key_F3);
    EXPECT_EQ(office.messages().size(), 1);
    // The other's discount is already on the screen after the refusal, so the clerk sees 300 + 50
    // = 350 before deciding to save again.
    EXPECT_EQ(receipt.text("沖抵帳款"), "350");
    receipt.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(stored({egcashin.cashpay, egcashin.dispay, egcashin.saleprice, egcashin.rem}), List{"300 50 350 此處"});
}

// Two clerks edit one receipt, each at a screen of its own, and settle it in different ways: 沖抵帳款 is worked out
// from the cash, the cheques and the discount and is no clerk's change, so neither save is refused over it. Each screen
// shows what F3 stores, after a save laid onto the other's and after a refusal for a field that both changed.
TEST_F(Clerk, OfTwoClerksWhoSettleOneReceiptInDifferentWaysBothSaveAndItsTotalAddsUpBoth) {
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> here, there;
        QString clash; // that the first F3 here is told of; empty where it saves
        // Cash, cheques, discount and total. In the second case 150 + 200 + 10 = 360, the
        // untouched discount of 10 coming from the receipt as first stored.
        const char* stored;
    } cases[] = {
        {"cash here, a discount there", {{"本次收現", "300"}}, {{"折    讓", "50"}}, "", "300 0 50 350"},
        {"cheques here, cash there", {{"期    票", "200"}}, {{"本次收現", "150"}}, "", "150 200 10 360"},
        {"a summary changed on both besides",
         {{"本次收現", "300"}, {"收款摘要", "此處"}},
         {{"折    讓", "50"}, {"收款摘要", "那裡"}},
         "另一工作站已將收款摘要改為「那裡」。",
         "300 0 50 350"},
        {"a discount typed on both", {{"折    讓", "20"}}, {{"折    讓", "30"}}, "改為「30」。", "100 0 20 120"},
    };
    for (const auto& [what, here, there, clash, storedAfter] : cases) {
        SCOPED_TRACE(what);
        Receipt stored;
        ASSERT_TRUE(stored.of("E1", 100, 10).save());
        const QString number = stored.header[egcashin.tradeno];
        // Both screens must be in edit mode before either saves, otherwise the second would simply
        // read the result of the first.
        Screen receipt = office.open("cashin").press("尾筆").press("修改");
        Screen other = office.open("cashin").press("尾筆").press("修改");
        ASSERT_EQ(receipt.text("收款單號"), number);
        for (const auto& [caption, text] : here)
            receipt.type(caption, text);
        for (const auto& [caption, text] : there)
            other.type(caption, text);
        other.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{});
        receipt.key(Qt::Key_F3);
        const Said said = office.messages();
        if (clash.isEmpty()) {
            EXPECT_EQ(said, Said{});
        } else {
            ASSERT_EQ(said.size(), 1);
            // The total differs on both sides as well, but it follows from the other fields, so
            // the message must not name it.
            EXPECT_TRUE(said.front().contains(clash) && !said.front().contains("沖抵帳款"))
                << said.front().toStdString();
        }
        // The expected total is the last figure of the stored text, grouped in thousands as the
        // screen shows it.
        EXPECT_EQ(receipt.text("沖抵帳款"), Decimal::leading(QString(storedAfter).section(u' ', -1)).toGrouped(0));
        if (!clash.isEmpty()) {
            receipt.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), Said{});
        }
        EXPECT_EQ(listed(office.stored(db::from(egcashin).where(egcashin.tradeno == number)),
                         {egcashin.cashpay, egcashin.checkpay, egcashin.dispay, egcashin.saleprice}),
                  List{storedAfter});
        // Both screens are closed, as the next case opens its own pair.
        receipt.press("離開");
        other.press("離開");
    }
}

// A receipt recorded on a bill while a clerk edits the bill's tax: the receipt keeps what the bill has received and
// what is left open, and the bill's save neither clashes with it nor undoes it.
TEST_F(Clerk, EditsABillWhileAReceiptIsRecordedOnItAndBothStand) {
    ASSERT_TRUE(Bill().of("E1", 1000).save());
    auto bill = office.open("debt");
    bill.press("修改").type("外加稅金", "50");
    EXPECT_EQ(texts(bill, {"請款合計", "本單未收"}), (List{"1,050", "1,050"}));

    auto receipt = office.open("cashin");
    receipt.press("新增").type("工程代號", "E1").type("本次收現", "300").press("帶入資料").press("自動沖帳");
    receipt.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    // The receipt works with the stored total of 1,000, since the 50 of tax is so far only on the
    // bill's screen.
    EXPECT_EQ(stored({debt.price, debt.moneypay, debt.unpay1}), List{"1000 300 700"});

    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    // The save keeps the 300 received and works out the open amount from its own new total: 1,050
    // − 300 = 750.
    EXPECT_EQ(texts(bill, {"請款合計", "本單已收", "本單未收"}), (List{"1,050", "300", "750"}));
    EXPECT_EQ(stored({debt.price, debt.tax, debt.moneypay, debt.unpay1}), List{"1050 50 300 750"});
}

TEST_F(Clerk, TypesLinesByTheirNumberInTheContractAndKeepsThemWhenTheSaveIsRefused) {
    // With "2" a bill over the contracted quantity is refused; with "1", set further down, the
    // same sentence is only a warning and the bill is stored.
    billing::overBillingSetting.set("2");
    auto bill = office.open("debt");
    bill.press("新增").type("工程代號", "E1").addLine({{"合約序", "2"}, {"本次請款數", "5"}}).type("\t\t");
    EXPECT_EQ(bill.cell(0, "細目"), "配線");
    EXPECT_EQ(bill.cell(0, "單位"), "");
    EXPECT_EQ(amounts(bill), (List{"12,500", "0", "12,500", "0", "12,500"}));

    const Said overBilled{"合約序2,(本次請款總數+已請款數)>合約總數"};
    bill.type("外加稅金", "7").clickCell(0, "本次請款額").key(Qt::Key_Tab);
    EXPECT_EQ(amounts(bill), (List{"12,500", "0", "12,500", "7", "12,507"})) << "the same sums keep a typed tax";
    // Loading the contract's lines over existing ones asks first. No yes is queued, so the typed
    // line stays, and it is the one that the save refuses.
    bill.press("代合約").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"請款明細中已有資料,是否重新代入?"} + overBilled);
    EXPECT_EQ(bill.mode(), Mode::Add);
    billing::overBillingSetting.set("1");
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), overBilled + Said{"存檔完成,是否繼續"});
    // The refused attempt used up no number, and the typed tax of 7 is in the total.
    EXPECT_EQ(stored({debt.debtno, debt.price}), List{"D00001 12507"});
}

TEST_F(Clerk, SeesTheStoredBillAfterAFailedSaveAndTheNextOneAfterADelete) {
    for (const int amount : {100, 200, 300})
        ASSERT_TRUE(Bill().of("E1", amount).line(1, 1, amount).save());
    auto bill = office.open("debt");
    EXPECT_EQ(bill.text("帳款月份"), "202406");
    {
        // Writes to the table fail for as long as this object lives. The block ends before the
        // next edit, which has to succeed.
        const FailingWrites failing(office.data(), debt);
        bill.press("修改").type("應請金額", "5").key(Qt::Key_F3);
    }
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!"});
    // After a failed write the screen goes back to the stored bill: the typed 5 is gone and the
    // total is 100 again.
    EXPECT_EQ(texts(bill, {"請款單號", "請款合計"}), (List{"D00001", "100"}));
    bill.press("修改").type("沖帳註記", "急").key(Qt::Key_F3);
    EXPECT_EQ(bill.mode(), Mode::Browse);

    office.answer(Answer::Yes);
    bill.press("刪除");
    EXPECT_EQ(office.messages(), Said{"確定刪除本筆資料"});
    // The screen moves on to the bill after the deleted one.
    EXPECT_EQ(bill.text("請款單號"), "D00002");
    // Three bills had billed 1 each on this work line; the deletion gives one of them back.
    EXPECT_EQ(bill.cell(0, "目前已請數"), "2");
}

TEST_F(Clerk, AddsALineBesideOneThatAnotherWorkstationAddedMeanwhileAndLeavesThatOneItsKey) {
    ASSERT_TRUE(Bill().of("E1", 300).line(1, 1, 100).save());
    auto bill = office.open("debt");
    bill.press("修改").addLine({{"合約序", "2"}, {"本次請款數", "1"}});
    Bill other("D00001");
    // The other's line is stored first and takes key 2, the same that the screen's new line would
    // have taken by the count it had read.
    ASSERT_TRUE(other.line(1, 1, 50).save());

    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(bill.mode(), Mode::Browse);
    EXPECT_EQ(stored({debtitem.pkno, debtitem.cpkno, debtitem.shipqty}), (List{"1 1 1", "2 1 1", "3 2 1"}));
    EXPECT_EQ(stored({debt.imaxno}), List{"3"});
    EXPECT_EQ(bill.column("合約序"), (List{"1", "1", "2"}));

    // The other document still holds its line under key 2. If the screen's save had renumbered it,
    // this change would hit the wrong row or none.
    other.lines.set(1, debtitem.shipqty, 2);
    EXPECT_EQ(other.save().message, "") << "its line is still the one that it added";
    EXPECT_EQ(stored({debtitem.pkno, debtitem.shipqty})[1], "2 2");
}

// The clash of two clerks on one bill names each line by the work line that it bills: one that the other changed, and
// one that the other deleted, which is not the bill. The next F3 stores the clerk's lines.
TEST_F(Clerk, IsToldEachLineOfTheBillThatClashedByItsWorkLine) {
    auto bill = office.open("debt");
    bill.press("新增")
        .type("工程代號", "E1")
        .addLine({{"合約序", "1"}, {"本次請款數", "1"}})
        .addLine({{"合約序", "2"}, {"本次請款數", "1"}})
        .key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    // Both lines are changed here, so that the other's change and its deletion each meet an edit
    // of the same line.
    bill.press("修改").typeCell(0, "本次請款數", "3").typeCell(1, "本次請款數", "2").type("摘要說明", "此處");
    Bill other("D00001");
    other.lines.set(0, debtitem.shipqty, 2);
    other.lines.remove(1);
    other.set(debt.rem, "那裡");
    ASSERT_TRUE(other.save());

    bill.key(Qt::Key_F3);
    // The header's field comes first, then the deleted line, then the changed one. Each line is
    // named by its number and detail in the contract.
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!\n另一工作站已將摘要說明改為「那裡」;\n"
                                      "另一工作站已刪除合約序 2(配線),此處卻修改了它;\n"
                                      "另一工作站已將合約序 1(配管)本次請款數改為「2」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    bill.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    // The deleted line comes back with the clerk's 2, since the second F3 stores what this screen
    // shows.
    EXPECT_EQ(stored({debtitem.cpkno, debtitem.shipqty}), (List{"1 3", "2 2"}));
    EXPECT_EQ(office.stored(debt.debtno, "D00001")[debt.rem], "此處");
}

// A refusal for what another workstation stored tells the clashes alone: the flags by which a failed write names the
// writes that failed have no place where no write was made.
TEST_F(Clerk, IsToldARefusalInItsSentencesWithoutTheFlagsOfAFailedWrite) {
    ASSERT_TRUE(Receipt().of("E1", 100).set(egcashin.rem, "收款").save());
    struct Case {
        const char* screen;
        const char* keyBox;
        const db::Column& key;
        const char* number;
        const char* box;
        const db::Column& field;
        bool deleted; // the other deletes the document, else it types into the box too
        const char* told;
    };
    const Case cases[] = {
        {"cashin", "收款單號", egcashin.tradeno, "R00001", "收款摘要", egcashin.rem, false,
         "存檔不成功,請重存!\n另一工作站已將收款摘要改為「那裡」。"},
        {"cashin", "收款單號", egcashin.tradeno, "R00001", "收款摘要", egcashin.rem, true,
         "存檔不成功,請重存!\n另一工作站已刪除單號 R00001。"},
        {"cont1", "工程代號", cont1.engeno, "E2", "工程名稱", cont1.engename, false,
         "存檔不成功,請重存!\n另一工作站已將工程名稱改為「那裡」。"},
        {"cont1", "工程代號", cont1.engeno, "E2", "工程名稱", cont1.engename, true,
         "存檔不成功,請重存!\n另一工作站已刪除單號 E2。"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.screen) + (each.deleted ? ", deleted there" : ", typed there"));
        // Opens a screen and steps forward until it shows the wanted number, which must exist, as
        // nothing else ends the loop.
        const auto opened = [&] {
            Screen screen = office.open(each.screen);
            while (screen.text(each.keyBox) != each.number)
                screen.press("下筆");
            return screen;
        };
        Screen here = opened();
        Screen there = opened();
        here.press("修改").type(each.box, "此處");
        if (each.deleted) {
            office.answer(Answer::Yes);
            there.press("刪除");
        } else {
            there.press("修改").type(each.box, "那裡").key(Qt::Key_F3);
        }
        office.messages();
        // Makes sure that the other's change or deletion was really stored; without it the F3
        // below would meet no clash and prove nothing.
        ASSERT_EQ(office.stored(db::from(each.key.table()).where(each.key == QString(each.number))).size(),
                  each.deleted ? 0 : 1);
        here.key(Qt::Key_F3);
        const Said told = office.messages();
        ASSERT_EQ(told.size(), 1);
        // Compares the first two lines only, the failure and the clash; the advice to press F3
        // again follows them.
        EXPECT_EQ(told.front().section(u'\n', 0, 1), each.told);
        here.key(Qt::Key_F3);
        office.messages();
        // This holds after a deletion too: the second F3 brings the document back with the entry
        // typed here.
        EXPECT_EQ(office.stored(each.key, each.number).value(each.field).toString().trimmed(), "此處")
            << "the second F3 stores the entry";
        here.press("離開");
        there.press("離開");
    }
}

TEST_F(Clerk, KeepsABillThatHasBeenPaidAndAfterDeletingTheLastShowsTheOneBefore) {
    for (const int amount : {100, 200, 300})
        ASSERT_TRUE(Bill().of("E1", amount).line(1, 1, amount).save());
    ASSERT_TRUE(Receipt().of("E1", 50).pays("D00001", 50).save());
    auto bill = office.open("debt");
    office.answer(Answer::Yes);
    bill.press("刪除");
    // The confirmation comes first and the refusal after it, naming the receipt that stands in the
    // way.
    EXPECT_EQ(office.messages(), (Said{"確定刪除本筆資料", "此請款單已在收款單 R00001 沖帳,不可刪除"}));
    EXPECT_EQ(texts(bill, {"請款單號", "本單已收", "本單未收"}), (List{"D00001", "50", "50"}));

    office.answer(Answer::Yes);
    bill.press("尾筆").press("刪除");
    EXPECT_EQ(office.messages(), Said{"確定刪除本筆資料"});
    // No bill follows the deleted D00003, so the screen falls back to the one before. The buttons
    // for next and last are then barred.
    EXPECT_EQ(bill.text("請款單號"), "D00002");
    EXPECT_FALSE(bill.allows("下筆") || bill.allows("尾筆"));
    EXPECT_TRUE(bill.allows("上筆"));
    // The two bills that are left count 1 each on the work line, with 100 + 200 = 300.
    EXPECT_EQ(stored({citem.shipqty, citem.debtamt}).front(), "2 300");
}

TEST_F(Clerk, WritesOffAutomaticallyOnlyWhileAddingAReceipt) {
    ASSERT_TRUE(Bill().of("E1", 400).save());
    ASSERT_TRUE(Receipt().of("E1", 0).pays("D00001", 100).save());
    auto receipt = office.open("cashin");
    // While browsing, both buttons do nothing and say nothing. While editing, only the automatic
    // settlement answers, and the receipt's 100 stays as it is.
    receipt.press("自動沖帳").press("帶入資料").press("修改").press("自動沖帳").press("帶入資料");
    EXPECT_EQ(office.messages(), Said{"修改狀態無法使用自動沖帳!"});
    EXPECT_EQ(receipt.column("實收金額"), List{"100"});

    receipt.key(Qt::Key_F4).press("新增").type("客戶業主", "C1").type("本次收現", "900").press("帶入資料");
    // The question about the missing project had no yes waiting, so nothing is loaded and the
    // focus goes to the project box. With yes on the second try the bills are loaded.
    EXPECT_EQ(receipt.focused(), "工程代號");
    office.answer(Answer::Yes);
    receipt.press("帶入資料").press("自動沖帳");
    const QString question = "未輸入工程代號,工程成本計算之實收金額將不正確,確定代入";
    EXPECT_EQ(office.messages(), (Said{question, question, "沖抵帳款溢收"}));
    // Only 400 − 100 = 300 are open on the bill, so the rest of the 900 cannot be placed, which
    // the message on the surplus tells.
    EXPECT_EQ(receipt.column("實收金額"), List{"300"});

    // Takes the number that the screen is about to use, as another workstation might.
    office.store(db::Row(egcashin).set(egcashin.tradeno, "R00002"));
    office.when("cashrem",
                [](Screen remarks) { remarks.choose("匯款").type("其他說明", "末五碼12345").press("確定"); });
    receipt.press("remarks").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此單號已存在,請重新存檔!"});
    EXPECT_EQ(receipt.focused(), "收款日期");
    // The first F3 is refused for the number and the second stores the receipt under the next free
    // one, R00003, with the remarks kept.
    receipt.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({egcashin.tradeno, egcashin.cashtype, egcashin.cashm}).back(), "R00003 2 末五碼12345");
}

TEST_F(Clerk, FillsAChequesBankFromTheListOfBanks) {
    for (const auto& [code, name] : {std::pair{"004", "臺灣銀行中山分行"}, {"007", "第一商業銀行中山國中簡易型分行"}})
        office.store(db::Row(tbank).set(tbank.bankno, code).set(tbank.bankname, name));
    auto receipt = office.open("cashin");
    receipt.press("新增").press("票據明細").grid(1).addLine({{"票據號碼", "K1"}});

    office.when("tbanksfmt", [](Screen search) { search.type("銀行名稱", "中山").press("確定"); });
    office.when("looktbank", [](Screen banks) { banks.key(Qt::Key_Return); });
    receipt.rightClickCell(0, "付款銀行");
    // The name is cut to its first ten characters in the cell.
    EXPECT_EQ(receipt.cell(0, "付款銀行"), "第一商業銀行中山國中");
    // Leaving the search without a choice empties the cell instead of keeping the earlier bank.
    office.when("tbanksfmt", [](Screen search) { search.key(Qt::Key_Escape); });
    receipt.rightClickCell(0, "付款銀行");
    EXPECT_EQ(receipt.cell(0, "付款銀行"), "");
    // The underscore is looked for as a character. Taken as a wildcard it would match 臺灣銀行.
    EXPECT_EQ(office.run("tbanksfmt", {}, [](Screen search) { search.type("銀行名稱", "臺_銀行").press("確定"); }), "");
}

TEST_F(Clerk, ChoosesAChequesCollectingAccountFromAList) {
    office.store(db::Row(ck::account).set(ck::account.accno, "A9").set(ck::account.accname, "郵局"));
    auto receipt = office.open("cashin");
    // An account that is not on file is reported as soon as it is entered, and the list opened
    // below then replaces it.
    receipt.press("新增").press("票據明細").grid(1).addLine({{"票據號碼", "K1"}, {"託收銀行", "Z"}});
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});

    const auto* list = receipt.key(Qt::Key_F2).form().activeControl()->findChild<QComboBox*>();
    ASSERT_TRUE(list->view()->isVisible());
    // The new account A9 stands before it, so B1 is the second entry.
    EXPECT_EQ(list->itemText(1), "B1  第一銀行  123-45-678901");
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Return);
    // Leaving the cell takes the choice over and fills in the bank's name.
    EXPECT_EQ(receipt.type("\t").focused(), "預估兌現天數");
    EXPECT_EQ(receipt.cell(0, "銀行名稱"), "第一銀行");
}

TEST_F(Clerk, FindsABillByTheCriterionThatHasTheMostSay) {
    ASSERT_TRUE(Bill().of("E1", 1).instalment("A1").set(debt.sename, "簽約").save());
    ASSERT_TRUE(Bill().of("E2", 2).set(debt.rem, "含追加部分").save());
    ASSERT_TRUE(Bill().of("E1", 3).save());
    // This bill is dated a day after the working day, which is why the search by project below
    // does not list it.
    ASSERT_TRUE(Bill().of("E1", 4).set(debt.tradedate, workingDay.addDays(1)).save());
    auto bill = office.open("debt");
    // Each search fills in project E1 as well, so that it competes with the summary. The text is
    // captured by value, because the script runs after this lambda has returned.
    const auto search = [&](const char* summary) {
        office.when("debtsfmt",
                    [=](Screen query) { query.type("工程代號", "E1").type("查詢摘要", summary).press("確定"); });
    };
    search("追加");
    // The bill found belongs to E2, so the summary decides and the project is set aside.
    EXPECT_EQ(bill.press("查詢").text("請款單號"), "D00002");
    search("沒有");
    // Without a hit the screen stays on the bill that it showed.
    EXPECT_EQ(bill.press("查詢").text("請款單號"), "D00002");
    search("");
    office.when("lookdebt", [](Screen hits) {
        EXPECT_EQ(hits.column("請款單號"), (List{"D00001", "D00003"}));
        hits.doubleClickCell(1, "請款日期");
    });
    EXPECT_EQ(bill.press("查詢").text("請款單號"), "D00003");

    const auto picker = office.open("seekdebt");
    EXPECT_EQ((List{picker.cell(0, "請款期別"), picker.cell(0, "請款項目")}), (List{"A1簽約", "P1工程款"}));
    EXPECT_EQ(office.run("lookdebtbrs", {},
                         [](Screen all) {
                             // Double-clicking a column's heading cell is undone by the sort field
                             // chosen after it: the quick search for 信 then works on the project
                             // names.
                             all.doubleClickCell(0, "發票號碼").choose("排序欄位", "").choose("排序欄位", "工程名稱");
                             all.type("速查", "信").press("確定");
                         }),
              "D00002");
}

TEST_F(Clerk, FindsAReceiptByOneCriterionAtATime) {
    for (const char* project : {"E1", "E2", "E2"})
        ASSERT_TRUE(Receipt().of(project, 5).save());
    auto receipt = office.open("cashin");
    office.when("egcashinsfmt", [](Screen query) {
        query.type("收款單號", "R00003");
        // The number alone fixes the receipt: its customer is filled in from it and the project is
        // barred.
        EXPECT_EQ(query.text("客戶代號"), "C10");
        EXPECT_FALSE(query.allows("工程代號"));
        query.press("確定");
    });
    EXPECT_EQ(receipt.press("查詢").text("收款單號"), "R00003");
    office.when("egcashinsfmt", [](Screen query) { query.type("客戶代號", "C10").press("確定"); });
    office.when("lookegcashin", [](Screen hits) {
        EXPECT_EQ(hits.column("客戶名稱"), (List{"信義營造", "信義營造"}));
        hits.key(Qt::Key_Escape);
    });
    // Leaving the list without a choice does not keep R00003, where the screen stood, but shows
    // the first receipt.
    EXPECT_EQ(receipt.press("查詢").text("收款單號"), "R00001");
}

TEST_F(Clerk, PicksATransferByThePeriodOfItsBills) {
    // The later day is stored first, so the period cannot simply be read off the order of the
    // bills.
    for (const int day : {9, 3})
        ASSERT_TRUE(Bill().of("E1", 5).set(debt.tradedate, QDate(2024, 6, day)).save());
    ASSERT_TRUE(Receipt().of("E1", 1).save());
    ASSERT_TRUE(Receipt().of("E1", 10).pays("D00001", 5).pays("D00002", 5).set(egcashin.cashtype, 2).save());
    const auto transfers = office.open("seekcashi");
    // Only the receipt with cashtype 2 is listed. Its period runs from the earliest to the latest
    // date of the bills that it pays, 3 to 9 June.
    EXPECT_EQ(transfers.column("轉帳單號") + transfers.column("起始日") + transfers.column("終止日"),
              (List{"R00002", "2024/06/03", "2024/06/09"}));
}

TEST_F(Clerk, CannotStoreABillingItemsCodeTwice) {
    auto items = office.open("paysec");
    items.press("修改").addLine({{"請款項目代號", "P1"}, {"項目名稱", "訂金"}}).press("存檔");
    // The second P1 is refused, but the typed line stays in the grid, where its code can be
    // corrected.
    EXPECT_EQ(office.messages().size(), 1);
    items.typeCell(1, "請款項目代號", "P0").press("存檔");
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    // After the save the items stand in the order of their codes, so P0 comes before P1 although
    // it was added last.
    EXPECT_EQ(items.column("項目名稱"), (List{"訂金", "工程款"}));
}

} // namespace
} // namespace test
