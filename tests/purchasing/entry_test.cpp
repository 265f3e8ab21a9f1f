/*
 * Drives the purchase and payment windows by caption, cell and key as a clerk would, and checks
 * the messages, the boxes and the rows that end up in the database. The tests share one fixture,
 * which founds a trading firm and compares its books at the end with the stock taken at the start.
 * Tests of two clerks open a record for editing, let a second object or a second screen save the
 * same record, and only then press F3, so the order of those steps is what they test. Dialogs are
 * handled by callbacks that have to be registered before the press or click that opens them.
 */
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "firm.h"
#include "purchasing/delivery.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"
#include "trading/goods.h"
#include "trading/screens/goods.h"

namespace test {
namespace {

using rt::Answer;
using List = QStringList;

// Test fixture with a newly founded firm for each test. Whatever a test saves, changes or erases
// is also checked against the opening stock when it ends, so a test that looks only at the screen
// still fails if its saves leave the books inconsistent.
class Clerk : public testing::Test {
protected:
    Clerk() {
        // The firm has to be founded before its stock is taken: the stock taking is the baseline
        // for the check in TearDown, and one taken earlier would lack the goods that the founding
        // stores.
        foundTradingFirm(office);
        opening = takeStock(office.data());
    }
    // Runs after the body of every test, and also when an ASSERT has ended the body early. An
    // empty list means that the stored data still agrees with the opening stock and the slips
    // saved since.
    void TearDown() override { EXPECT_EQ(tradingDiscrepancies(office.data(), opening), List()); }

    Office office;
    StockTaking opening;
};

// Follows one purchase from entry to settlement. The lines come to 10 x 110 + 2 x 50 = 1,200, the
// added tax of 5% to 60 and the total to 1,260, which the payment then covers with 260 in cash and
// a cheque of 1,000.
TEST_F(Clerk, BuysByKeyboardAndPaysTheSupplierWithACheque) {
    // The barcode goes to B and the setting is switched on before the window opens. The second
    // line is then entered by the barcode alone, and its cell has to turn into the code B.
    executeSql(office.data(), "UPDATE goods SET gbarcode = '4710001' WHERE goodno = 'B'");
    purchasing::barcodeFirst.set("1");
    auto purchase = office.open("input");
    purchase.press("新增");
    EXPECT_EQ(purchase.text("進貨單號"), "P00001");
    purchase.type("廠商代號", "S1").choose("進貨庫別", "W1").choose("外加");
    EXPECT_EQ(purchase.text("付款方式"), "月結 30 天內期票");
    EXPECT_EQ(purchase.text("帳款月份"), "202406");
    purchase.addLine({{"貨品代號", "C"}, {"進貨數量", "10"}, {"單價", "110"}});
    purchase.addLine({{"貨品代號", "4710001"}, {"進貨數量", "2"}, {"單價", "50"}});
    EXPECT_EQ(purchase.cell(1, "貨品代號"), "B") << "found by its barcode";
    EXPECT_EQ(purchase.text("進貨小計"), "1,200");
    purchase.key(Qt::Key_F3);
    // Reading the messages also clears them, so each check sees only what was said since the one
    // before. Below, the payment's save is again expected to give exactly one message.
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({inp.tradeno, inp.amount, inp.tax, inp.tamount, inp.stno}), List{"P00001 1200 60 1260 W1"});
    EXPECT_EQ(stored({goods.goodno, goods.quantity, goods.cost}).mid(1, 1), List{"B 2 50"});
    // C's cost is averaged over what is on hand: 10 at 90 and the 10 just bought at 110 make 20 at
    // 100. The purchase price of 110 does not simply replace the old cost.
    EXPECT_EQ(stored({goods.goodno, goods.quantity, goods.cost}).last(), "C 20 100");
    EXPECT_EQ(stored({ipitem.goodno, ipitem.unit, ipitem.punit1, ipitem.pquan1}), (List{"C 支 箱 12", "B 支 箱 12"}))
        << "the packing of each line comes from its item";
    EXPECT_EQ(purchase.cell(1, "單位"), "支");

    // The payment can be entered only after the purchase is stored, as the open account of 1,260
    // that it loads and offsets is the one that this slip has left.
    auto payment = office.open("cashout");
    // Cash of 260 and a cheque of 1,000 equal the 1,260 offset. If they differed, F3 would first
    // ask whether to save all the same, and the single message expected below would not be the
    // only one.
    payment.press("新增").type("廠商代號", "S1").type("本次付現", "260").type("期票金額", "1000");
    payment.press("代入帳款").press("自動沖帳");
    EXPECT_EQ(payment.text("沖帳總計"), "1,260");
    EXPECT_EQ(payment.cell(0, "目前未付額"), "1,260");
    // Registered before the press that opens the cheque dialog. The dialog is given the number,
    // the date and the bank but no amount; the 1,000 stored with the cheque comes from the amount
    // typed in the payment.
    office.when("cashckot", [](Screen cheque) {
        cheque.type("票據號碼", "AB123").type("兌現日期", "2024/07/30").type("付款銀行", "第一銀行").press("確定");
    });
    payment.press("票據明細");
    payment.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    // With 1,260 paid nothing is left unpaid, and the purchase is marked as closed in the same
    // save.
    EXPECT_EQ(stored({inp.moneypay, inp.unpay, inp.clsmark}), List{"1260 0 Y"});
    EXPECT_EQ(stored({ck::checkout.checkno, ck::checkout.amount, ck::checkout.cashino, ck::checkout.chksname}),
              List{"AB123 1000 K00001 大同五金行"});
}

// Subtotal, tax and total as the boxes show them.
QString money(const Screen& purchase) {
    return purchase.text("進貨小計") + " " + purchase.text("加  值  稅") + " " + purchase.text("總計金額");
}

// Subtotal, tax and total as stored, and the tax within a tax-included total.
QStringList storedMoney() {
    // Gives one string per stored slip, so callers with several slips take the last. The tax
    // within is filled where the price includes the tax: of a total of 1,180 it is 1180 - 1180 /
    // 1.05, rounded to 56, while the tax column itself holds 0.
    return stored({inp.tradeno, inp.amount, inp.tax, inp.tamount, inp.tax2});
}

// Subtotal, tax and total follow every change of what they are worked out from, on a new slip and a stored one, and F3
// stores what the screen shows; another clerk's change of a line or of the tax option meanwhile is no clash, and after
// the save, or after a refusal over something else, the screen shows what F3 stores.
TEST_F(Clerk, SeesTheMoneyFollowEveryChangeOfItsSourcesAndStoresWhatItShows) {
    // Makes a step that saves a change as another clerk would, from an object of its own. It
    // captures the change by value, since the parameter is gone by the time the table runs the
    // step. The unused Screen parameter gives it the type that the table's column asks for.
    const auto otherSaves = [](const std::function<void(Purchase&)>& change) {
        return [change](Screen&) {
            // The last stored slip is the one that the window has open, as the loop stores it and
            // goes to the last record just before.
            Purchase other(stored({inp.tradeno}).last());
            change(other);
            // Every such save changes the remark too. That is harmless where the clerk here leaves
            // the remark alone, and it is the one clash in the case where the clerk types a remark
            // as well.
            other.set(inp.remark, "另一處");
            ASSERT_TRUE(other.save());
        };
    };
    const QString refused = "存檔不成功,請重存!\n另一工作站已將備註改為「另一處」。\n"
                            "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留";
    // Each case starts from A 10 x 100 and C 2 x 90, that is 1,180 with a tax of 59, and makes one
    // change. Five instead of ten of A, for instance, gives 500 + 180 = 680, tax 34, total 714.
    // With another clerk's save the result holds both changes: a price of 120 there and no tax
    // here give 1,200 + 180 = 1,380 and a tax of 0.
    const struct {
        const char* way;
        std::function<void(Screen&)> change;
        std::function<void(Screen&)> meanwhile; // the other clerk's save, where there is one
        const char* shown;                      // subtotal, tax and total
        const char* stored;                     // and the tax within
        // Left empty, the save is expected to go through. Filled, it is the refusal that the first
        // F3 shows, and the loop then presses F3 a second time.
        QString told = {};
        bool storedOnly = false; // as the contract's materials, which the first load buys up
    } cases[] = {
        // The loads first, while the goods cost what every slip pays for them: A 100 and C 90.
        {"goods in bulk",
         [this](Screen& p) {
             office.when("ipgoodadd", [](Screen bulk) {
                 bulk.press("資料代入");
                 // The list runs by code, A, A1, A10, B, C, so row 4 is C. Two of it at 90 add 180
                 // to the 1,180, which gives 1,360.
                 bulk.clickCell(4, "選擇").typeCell(4, "本次進貨數", "2");
                 bulk.press("確定");
             });
             p.press("整批");
         },
         {},
         "1,360 68 1,428",
         "1360 68 1428 0"},
        {"materials of a contract",
         [this](Screen& p) {
             p.type("工程代號", "P1");
             office.when("contadd", [](Screen materials) { materials.press("全選明細").press("確定選入"); });
             p.press("代合約");
             // The question comes up because the slip already has its two lines. As they are kept,
             // the materials add 3,000 to the 1,180 and the subtotal becomes 4,180, with a tax of
             // 209.
             EXPECT_EQ(office.messages(), Said{"檔內已有資料,是否刪除重新代入?"}) << "No keeps the lines";
         },
         {},
         "4,180 209 4,389",
         "4180 209 4389 0",
         {},
         true},
        {"a quantity", [](Screen& p) { p.typeCell(0, "進貨數量", "5"); }, {}, "680 34 714", "680 34 714 0"},
        {"a line deleted",
         [](Screen& p) { p.clickCell(1, "單價").key(Qt::Key_Delete, Qt::ControlModifier); },
         {},
         "1,000 50 1,050",
         "1000 50 1050 0"},
        {"a line added",
         [](Screen& p) {
             // Four of B at 50 add 200 to the 1,180, which gives 1,380 and a tax of 69.
             p.addLine({{"貨品代號", "B"}, {"進貨數量", "4"}, {"單價", "50"}});
         },
         {},
         "1,380 69 1,449",
         "1380 69 1449 0"},
        {"a price", [](Screen& p) { p.typeCell(1, "單價", "40"); }, {}, "1,080 54 1,134", "1080 54 1134 0"},
        {"the tax option", [](Screen& p) { p.choose("內含"); }, {}, "1,180 0 1,180", "1180 0 1180 56"},
        {"the tax option here, a price there", [](Screen& p) { p.choose("免稅"); },
         otherSaves([](Purchase& other) { other.lines.setValue(0, ipitem.saleprice, 120); }), "1,380 0 1,380",
         "1380 0 1380 0"},
        {"a quantity here, the tax option there", [](Screen& p) { p.typeCell(1, "進貨數量", "3"); },
         otherSaves([](Purchase& other) { other.set(inp.taxmark, 2); }), "1,270 0 1,270", "1270 0 1270 60"},
        {"refused over the remark", [](Screen& p) { p.choose("免稅").type("備        註", "此處"); },
         otherSaves([](Purchase& other) { other.lines.setValue(0, ipitem.tradeqty, 5); }), "680 0 680", "680 0 680 0",
         refused},
    };
    auto purchase = office.open("input");
    for (const auto& [way, change, meanwhile, shown, storedAfter, told, storedOnly] : cases) {
        for (const bool editing : {true, false}) {
            // Another clerk can change only a slip that is already stored, so those cases have no
            // variant with a new slip.
            if ((meanwhile || storedOnly) && !editing)
                continue;
            const std::string slip = std::string(way) + (editing ? ", a stored slip" : ", a new slip");
            if (editing) {
                // A tax mark of 1 stands for the same option that the other branch chooses by its
                // caption, tax added to the price. Both branches therefore start from the same
                // 1,180, 59 and 1,239.
                ASSERT_TRUE(Purchase().from("S1").set(inp.taxmark, 1).line("A", 10, 100).line("C", 2, 90).save());
                purchase.press("尾筆").press("修改");
                EXPECT_EQ(money(purchase), "1,180 59 1,239") << slip;
            } else {
                purchase.press("新增").type("廠商代號", "S1").choose("外加");
                purchase.addLine({{"貨品代號", "A"}, {"進貨數量", "10"}, {"單價", "100"}});
                purchase.addLine({{"貨品代號", "C"}, {"進貨數量", "2"}, {"單價", "90"}});
                EXPECT_EQ(money(purchase), "1,180 59 1,239") << slip;
            }
            change(purchase);
            // After another clerk's save the screen is not compared yet: it learns of that change
            // only when F3 lays the entry onto what is stored. Without one, the boxes have to be
            // right before the save already.
            if (meanwhile)
                meanwhile(purchase);
            else
                EXPECT_EQ(money(purchase), shown) << slip;
            purchase.key(Qt::Key_F3);
            // An edit that is saved says nothing, a new slip asks whether to go on, and a refusal
            // shows its own text. The three outcomes are told apart here.
            EXPECT_EQ(office.messages(), told.isEmpty() ? editing ? Said{} : Said{"存檔完成,是否繼續"} : Said{told})
                << slip;
            EXPECT_EQ(money(purchase), shown) << slip << ", after the save";
            // A refused edit stays in Edit mode, where a saved one goes back to browsing. The
            // second F3 has to save what the screen shows without a further message.
            if (purchase.mode() == ui::Mode::Edit) {
                purchase.key(Qt::Key_F3);
                EXPECT_EQ(office.messages(), Said{}) << slip;
            }
            // The slips of earlier cases stay stored, so only the last one is compared, with its
            // own number put before the expected amounts.
            EXPECT_EQ(storedMoney().last(), stored({inp.tradeno}).last() + " " + storedAfter) << slip;
        }
    }
}

// Where the tax box takes input, a tax typed over stands while the clerk only passes through the cells, and follows the
// lines again once they change; a tax of 0 on a slip that adds the tax is worked out. Typed over here while another
// clerk changed a line, it stays as typed and the clerk is told that it no longer adds up; typed over on both screens
// to different values, it is a clash named by its caption.
TEST_F(Clerk, KeepsATypedTaxUntilTheLinesChangeAndIsToldWhenTheOthersLinesLeaveItBehind) {
    // The setting opens the tax box for input and is made before the window is opened.
    purchasing::taxTypedSetting.set("1");
    ASSERT_TRUE(Purchase().from("S1").set(inp.taxmark, 1).line("A", 10, 100).line("C", 2, 90).save());
    auto purchase = office.open("input");
    // The rate would give 59. The typed 50 stands instead, and the total follows it: 1,180 + 50 =
    // 1,230.
    purchase.press("修改").type("加  值  稅", "50");
    EXPECT_EQ(money(purchase), "1,180 50 1,230");
    // Clicks and tabs through the cells without changing a value. Working the tax out again
    // whenever a cell is left, and not only when its value changes, would turn the 50 back into 59
    // here.
    purchase.clickCell(0, "進貨數量").key(Qt::Key_Tab).key(Qt::Key_Tab).clickCell(1, "進貨數量");
    EXPECT_EQ(money(purchase), "1,180 50 1,230") << "passing through the cells";
    // Three of C make the subtotal 1,000 + 270 = 1,270. The tax of 63.5 is rounded to 64, and the
    // typed 50 is dropped.
    purchase.typeCell(1, "進貨數量", "3");
    EXPECT_EQ(money(purchase), "1,270 64 1,334") << "the lines changed";
    purchase.type("加  值  稅", "0");
    EXPECT_EQ(money(purchase), "1,270 64 1,334") << "nothing on a slip that adds the tax is no tax typed";
    purchase.type("加  值  稅", "60");
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(storedMoney(), List{"P00001 1270 60 1330 0"});

    // The tax of 70 is typed for a subtotal of 1,270. The other clerk's quantity of 5 brings the
    // subtotal down to 500 + 270 = 770, for which the tax would be 38.5, rounded to 39. The save
    // keeps the 70 and names both figures.
    purchase.press("修改").type("加  值  稅", "70");
    Purchase other("P00001");
    other.lines.setValue(0, ipitem.tradeqty, 5);
    ASSERT_TRUE(other.save());
    QStringList whileTold;
    // Called while a message is open, so it catches what the boxes show at that moment. Checking
    // only after F3 would not tell whether the new amounts were there before the clerk read about
    // them. It is taken off again before the next save, whose message is not to be recorded.
    office.reading = [&] { whileTold << money(purchase); };
    purchase.key(Qt::Key_F3);
    office.reading = nullptr;
    EXPECT_EQ(office.messages(), Said{"存檔完成;另一工作站同時修改了明細:加值稅 70 與現在明細加總的 39 不符。"});
    EXPECT_EQ(whileTold, QStringList{"770 70 840"}) << "the message is read over what is stored";
    EXPECT_EQ(money(purchase), "770 70 840");
    EXPECT_EQ(storedMoney(), List{"P00001 770 70 840 0"});

    // Here both clerks have typed a tax, 80 and 90, so it is a clash of two entries and no longer
    // a tax left behind by changed lines. The save is refused, and the screen keeps 80 with the
    // total 770 + 80 = 850.
    purchase.press("修改").type("加  值  稅", "80");
    Purchase third("P00001");
    ASSERT_TRUE(third.set(inp.tax, 90).save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!\n另一工作站已將加值稅改為「90」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(money(purchase), "770 80 850") << "this clerk's way";
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(storedMoney(), List{"P00001 770 80 850 0"});
}

TEST_F(Clerk, IsToldOfAnUnknownGoodsCodeAndKeepsTheEntry) {
    auto purchase = office.open("input");
    purchase.press("新增").type("廠商代號", "S1");
    purchase.addLine({{"貨品代號", "NONE"}});
    EXPECT_EQ(office.messages(), Said{"資料不存在,請重新輸入"});
    // The focus has to be back in the code cell, so that the clerk can correct the code at once.
    EXPECT_EQ(purchase.focused(), "貨品代號");
}

TEST_F(Clerk, IsToldWhenAnotherClerkHasSavedTheSameFieldAndKeepsWhatWasTyped) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 10, 100).line("C", 2, 90).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(0, "進貨數量", "5").type("備註", "我的");
    // Loaded after the clerk has begun to edit, so its save falls between the clerk's reading of
    // the slip and F3. Loaded and saved earlier, it would simply be part of what the clerk reads.
    Purchase other("P00001");
    other.lines.setValue(0, ipitem.tradeqty, 7);
    other.lines.setValue(1, ipitem.tradeqty, 3);
    ASSERT_TRUE(other.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!\n另一工作站已將第 1 項進貨數量改為「7」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(purchase.mode(), ui::Mode::Edit);
    EXPECT_EQ(purchase.column("進貨數量"), (List{"5.000", "3.000"}))
        << "what was typed stays, beside what the other stored";
    // A refused save writes nothing: the rows still hold the other clerk's 7 and 3, not the 5 that
    // was typed.
    EXPECT_EQ(stored({ipitem.tradeqty}), (List{"7", "3"}));

    purchase.press("還原");
    EXPECT_EQ(purchase.column("進貨數量"), (List{"7.000", "3.000"})) << "read again, the slip is what is stored";
}

// Told of the clash, the clerk saves again: what was typed is stored, and what the other changed elsewhere stays.
// Another change that comes in meanwhile is refused in turn.
TEST_F(Clerk, SavesAgainOnceToldOfAClashAndKeepsWhatTheOtherChangedElsewhere) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 10, 100).line("C", 2, 90).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(0, "進貨數量", "5");
    Purchase other("P00001");
    other.lines.setValue(0, ipitem.tradeqty, 7);
    other.lines.setValue(1, ipitem.tradeqty, 3);
    ASSERT_TRUE(other.save());
    purchase.key(Qt::Key_F3);
    // The ASSERT holds up the rest of the test, which makes sense only if this first save was
    // refused.
    ASSERT_EQ(office.messages().size(), 1);

    // Saved after the refusal, so the second F3 meets a slip that has changed yet again. After a
    // refusal the entry is compared with what the clerk was shown then: the known clash over the
    // quantity goes through as 5, and the new price of 80 is kept.
    Purchase third("P00001");
    third.lines.setValue(1, ipitem.saleprice, 80);
    ASSERT_TRUE(third.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages().size(), 0) << "a change of another line is no clash";
    EXPECT_EQ(stored({ipitem.tradeqty, ipitem.saleprice}), (List{"5 100", "3 80"}));

    // A new edit begins with no clash settled in advance. The 4 typed here meets the 9 stored
    // meanwhile and is refused once, although the clerk had its way over another line in the edit
    // before.
    purchase.press("修改").typeCell(1, "進貨數量", "4");
    Purchase fourth("P00001");
    fourth.lines.setValue(1, ipitem.tradeqty, 9);
    ASSERT_TRUE(fourth.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages().size(), 1) << "a new clash after the save is refused";
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(stored({ipitem.tradeqty, ipitem.saleprice}), (List{"5 100", "4 80"}));
}

// Told of a clash, the clerk sees the entry laid onto what the other stored: the other's move and values beside what
// the clerk typed, and the message names each line as the screen now numbers it. F3 then saves what the screen shows as
// any save does: a move stored meanwhile stays.
TEST_F(Clerk, SeesTheEntryLaidOntoTheOthersAfterAClashAndSavesThatAsAnyOtherSave) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 1, 100).line("B", 2, 100).line("C", 3, 100).line("A1", 4, 100).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(0, "進貨數量", "5");
    Purchase other("P00001");
    other.lines.setValue(3, ipitem.line_no, 0.5_d);
    other.lines.markPlaced(3);
    other.lines.setValue(0, ipitem.tradeqty, 7);
    ASSERT_TRUE(other.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!\n另一工作站已將第 2 項進貨數量改為「7」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"})
        << "the line by the number that the screen shows now";
    EXPECT_EQ(purchase.column("貨品代號"), (List{"A1", "A", "B", "C"})) << "the other's move";
    EXPECT_EQ(purchase.column("進貨數量"), (List{"4.000", "5.000", "2.000", "3.000"}));

    Purchase third("P00001");
    // Row 1 is now A, as the slip is loaded in the order of the move before. With 3.5 it comes
    // between B at 3 and C at 4, which gives A1, B, A, C. The quantity of 5 typed for A has to
    // move along with it and not stay in its old row.
    third.lines.setValue(1, ipitem.line_no, 3.5_d);
    third.lines.markPlaced(1);
    ASSERT_TRUE(third.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{}) << "saved as an edit";
    EXPECT_EQ(purchase.column("貨品代號"), (List{"A1", "B", "A", "C"})) << "the third's move, made after the clash";
    EXPECT_EQ(purchase.column("進貨數量"), (List{"4.000", "2.000", "5.000", "3.000"}));
}

// A slip's lines are stored numbered 1 to n; after a refusal the screen already shows them so, and names the clash by
// the number that it shows.
TEST_F(Clerk, SeesTheLinesNumberedFromOneAfterARefusal) {
    Purchase slip;
    slip.from("S1");
    for (const char* goods : {"A", "B", "C", "A1", "A10", "D", "E"})
        slip.line(goods, 1, 100);
    ASSERT_TRUE(slip.save());
    auto purchase = office.open("input");
    // Row 4 counts from 0 and is A10, the fifth line when the clerk begins.
    purchase.press("修改").typeCell(4, "進貨數量", "5");
    Purchase other("P00001");
    // The line is removed first, so the rows below move up by one and A10 is row 3 when its
    // quantity is set. In the other order the same index would change A1, and there would be no
    // clash.
    other.lines.remove(2);
    other.lines.setValue(3, ipitem.tradeqty, 7);
    ASSERT_TRUE(other.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!\n另一工作站已將第 4 項進貨數量改為「7」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(purchase.column("項次"), (List{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(purchase.column("貨品代號"), (List{"A", "B", "A1", "A10", "D", "E"}));
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(stored({ipitem.line_no, ipitem.goodno, ipitem.tradeqty}),
              (List{"1 A 1", "2 B 1", "3 A1 1", "4 A10 5", "5 D 1", "6 E 1"}));
}

// A save that meets both a line deleted there and changed here and a line changed there and deleted here names both,
// and nothing else: nobody moved a line. The other's change of another field of a line that the clerk changed stays.
TEST_F(Clerk, IsToldOfBothALineDeletedThereAndOneChangedThereThatItDeleted) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 1, 100).line("B", 2, 100).line("C", 3, 100).line("D", 4, 100).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(1, "進貨數量", "5").typeCell(2, "進貨數量", "6");
    // The key deletes the line that holds the focus, so the cell is clicked first.
    purchase.clickCell(3, "進貨數量").key(Qt::Key_Delete, Qt::ControlModifier);
    Purchase other("P00001");
    // The rows are changed from the bottom up and the line is removed last. Removing B first would
    // shift C and D, and the indexes 2 and 3 would no longer mean them.
    other.lines.setValue(3, ipitem.tradeqty, 7);
    other.lines.setValue(2, ipitem.saleprice, 150);
    other.lines.remove(1);
    ASSERT_TRUE(other.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!\n另一工作站已刪除第 2 項,此處卻修改了它;\n"
                                      "另一工作站已將第 4 項進貨數量改為「7」,此處卻刪除了它。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(purchase.column("貨品代號"), (List{"A", "B", "C"}));
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    // B is stored again because the clerk had changed it, D stays deleted, and C combines the
    // quantity of 6 typed here with the price of 150 stored there.
    EXPECT_EQ(stored({ipitem.line_no, ipitem.goodno, ipitem.tradeqty, ipitem.saleprice}),
              (List{"1 A 1 100", "2 B 5 100", "3 C 6 150"}));
}

// Told of a clash, the clerk sees the total of the cash typed here and the discount that the other stored, as F3
// stores it.
TEST_F(Clerk, SeesAPaymentsTotalAddedUpFromWhatTheOtherStoredAfterAClash) {
    // Cash of 100 and a discount of 10 make a stored total of 110. The remark is there to be
    // changed on both sides, which forces the refusal after which the total is looked at.
    ASSERT_TRUE(Payment().to("S1", 100, 10).set(cashout.remark, "付款").save());
    auto payment = office.open("cashout");
    payment.press("修改").type("本次付現", "300").type("備註", "此處");
    EXPECT_EQ(payment.text("沖帳總計"), "310");
    Payment other("K00001");
    // The other clerk's total is 100 + 50 = 150, and the one on the screen here is 300 + 10 = 310.
    // Neither is right for both changes together; after the refusal it has to be 300 + 50 = 350.
    ASSERT_TRUE(other.set(cashout.dispay, 50).set(cashout.totpay, 150).set(cashout.remark, "另一處").save());

    // Asked on each save here, because the payment is not offset against any purchase. It has to
    // be answered with Yes for the save to go on to the comparison with what is stored.
    const Said unsettled{"沖帳總計不等於實際沖帳總額,是否繼續存檔"};
    office.answer(rt::Answer::Yes);
    payment.key(Qt::Key_F3);
    // The question about the offset and then the refusal. The second F3 brings only the question.
    EXPECT_EQ(office.messages().size(), 2);
    EXPECT_EQ(payment.mode(), ui::Mode::Edit);
    EXPECT_EQ(payment.text("沖帳總計"), "350");
    office.answer(rt::Answer::Yes);
    payment.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), unsettled);
    EXPECT_EQ(stored({cashout.cashpay, cashout.dispay, cashout.totpay, cashout.remark}), List{"300 50 350 此處"});
}

// Two clerks edit one payment, each at a screen of its own, and pay it in different ways: the total is worked out from
// the ways of paying and is no clerk's change, so neither save is refused over it. Each screen shows the total that F3
// stores, after a save laid onto the other's and after a refusal for a field that both changed alike.
TEST_F(Clerk, OfTwoClerksWhoPayOnePaymentInDifferentWaysBothSaveAndTheTotalAddsUpBoth) {
    const QString saveAgain = "\n再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留";
    // Makes a step that types the given boxes in their order. The list is copied into the step,
    // which runs long after the table has been built.
    const auto typing = [](std::vector<std::pair<QString, QString>> boxes) {
        return [boxes](Screen& payment) {
            for (const auto& [caption, text] : boxes)
                payment.type(caption, text);
        };
    };
    const struct {
        const char* what;
        std::function<void(Screen&)> here, there;
        QString refused; // what the first F3 here is told; empty where it saves
        // The columns are cash, cheques, discount, prepayment, returns and total. Each payment
        // starts with cash of 100 and a discount of 10, so returns of 20 here against a prepayment
        // of 30 and no cash there give 0 0 10 30 20 60.
        const char* stored;
    } cases[] = {
        {"cash here, a discount there", typing({{"本次付現", "300"}}), typing({{"折讓金額", "50"}}), "",
         "300 0 50 0 0 350"},
        {"cash here, a cheque in its dialog there", typing({{"本次付現", "300"}}),
         [this](Screen& payment) {
             office.when("cashckot", [](Screen cheque) { cheque.type("票面金額", "200").press("確定"); });
             payment.press("票據明細");
             EXPECT_EQ(payment.text("沖帳總計"), "310") << "the total follows the dialog's face amount";
         },
         "", "300 200 10 0 0 510"},
        {"returns here, a prepayment there", typing({{"退貨金額", "20"}}),
         typing({{"預付金額", "30"}, {"本次付現", "0"}}), "", "0 0 10 30 20 60"},
        {"a remark changed on both besides", typing({{"本次付現", "300"}, {"備註", "此處"}}),
         typing({{"折讓金額", "50"}, {"備註", "那裡"}}),
         "存檔不成功,請重存!\n另一工作站已將備註改為「那裡」。" + saveAgain, "300 0 50 0 0 350"},
        {"a discount typed on both", typing({{"折讓金額", "20"}}), typing({{"折讓金額", "30"}}),
         "存檔不成功,請重存!\n另一工作站已將折讓金額改為「30」。" + saveAgain, "100 0 20 0 0 120"},
    };
    const Said unsettled{"沖帳總計不等於實際沖帳總額,是否繼續存檔"};
    // Answers the question about the offset, presses F3 and takes that question off the messages.
    // What it returns is then empty for a save that went through and holds the refusal otherwise.
    const auto save = [&](Screen& payment) {
        office.answer(rt::Answer::Yes);
        payment.key(Qt::Key_F3);
        Said said = office.messages();
        EXPECT_EQ(said.takeFirst(), unsettled.front());
        return said;
    };
    for (const auto& [what, here, there, refused, storedAfter] : cases) {
        SCOPED_TRACE(what);
        Payment stored;
        ASSERT_TRUE(stored.to("S1", 100, 10).save());
        // The payments of earlier cases stay stored, so the number is kept to find this one again
        // in the check at the end of the case.
        const QString number = stored.header[cashout.cashino];
        // Both screens are in Edit mode before anyone types, so both start from the same stored
        // payment. Opened after the other's save, the second would already have its changes and
        // nothing would have to be laid together.
        Screen payment = office.open("cashout").press("尾筆").press("修改");
        Screen other = office.open("cashout").press("尾筆").press("修改");
        ASSERT_EQ(payment.text("沖帳序號"), number);
        here(payment);
        there(other);
        // The other screen saves first and has nothing to clash with. A refusal can only come in
        // the save that follows here.
        EXPECT_EQ(save(other), Said{});
        const Said said = save(payment);
        EXPECT_EQ(said, refused.isEmpty() ? Said{} : Said{refused});
        // Takes the last column, the total, and groups it as the box does. It is compared after
        // the first F3 here whether that was saved or refused, since the screen has to show the
        // right total in both cases.
        const QString total = QString(storedAfter).section(u' ', -1);
        EXPECT_EQ(payment.text("沖帳總計"), Decimal::leading(total).toGrouped(0));
        if (!refused.isEmpty()) {
            EXPECT_EQ(payment.mode(), ui::Mode::Edit);
            EXPECT_EQ(save(payment), Said{});
        }
        EXPECT_EQ(listed(office.stored(db::from(cashout).where(cashout.cashino == number)),
                         {cashout.cashpay, cashout.checkpay, cashout.dispay, cashout.prepay, cashout.backpay,
                          cashout.totpay}),
                  List{storedAfter});
        payment.press("離開");
        other.press("離開");
    }
}

// A line added at the end stays there, whatever number the clerk has typed on a line above it.
TEST_F(Clerk, KeepsALineAddedAtTheEndThereAfterATypedMove) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 1, 100).line("B", 2, 100).line("C", 3, 100).save());
    auto purchase = office.open("input");
    // The typed 0.5 puts C first, while the line added afterwards has to stay last. Its place
    // therefore cannot depend on C still being the bottom row at the moment it is added.
    purchase.press("修改").typeCell(2, "項次", "0.5").addLine({{"貨品代號", "A1"}, {"進貨數量", "4"}});
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(purchase.column("貨品代號"), (List{"C", "A", "B", "A1"}));
}

// A gap that a delete left here is closed after a refusal as F3 closes it, though the other moved no line.
TEST_F(Clerk, SeesAGapOfItsOwnClosedAfterARefusalAsF3ClosesIt) {
    // With this setting the lines below a deleted one keep their numbers: without B the screen
    // shows 1 and 3. The stored slip has no such gap, and the screen shows 1 and 2 as soon as a
    // save has been refused.
    rt::Setting{'1', 26}.set("1");
    ASSERT_TRUE(Purchase().from("S1").line("A", 1, 100).line("B", 2, 100).line("C", 3, 100).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(0, "進貨數量", "5").clickCell(1, "進貨數量");
    purchase.key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(purchase.column("項次"), (List{"1", "3"}));
    Purchase other("P00001");
    other.lines.setValue(0, ipitem.tradeqty, 7);
    ASSERT_TRUE(other.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages().size(), 1);
    EXPECT_EQ(purchase.column("項次"), (List{"1", "2"}));
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(stored({ipitem.goodno, ipitem.line_no, ipitem.tradeqty}), (List{"A 1 5", "C 2 3"}));
}

// Where a delete leaves its gap, a line added at the end takes the number past the last line, not its place.
TEST_F(Clerk, NumbersALineAddedAfterDeletesPastTheLastLine) {
    rt::Setting{'1', 26}.set("1");
    ASSERT_TRUE(Purchase()
                    .from("S1")
                    .line("A", 1, 100)
                    .line("B", 2, 100)
                    .line("C", 3, 100)
                    .line("A1", 4, 100)
                    .line("A10", 5, 100)
                    .save());
    auto purchase = office.open("input");
    purchase.press("修改").clickCell(1, "進貨數量").key(Qt::Key_Delete, Qt::ControlModifier);
    purchase.clickCell(1, "進貨數量").key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(purchase.column("項次"), (List{"1", "4", "5"}));
    purchase.addLine({{"貨品代號", "C"}, {"進貨數量", "6"}});
    // The new line is the fourth but gets 6, one more than the last number. A 4 would be the
    // number that A1 already has, and the line could end up above A10.
    EXPECT_EQ(purchase.column("項次"), (List{"1", "4", "5", "6"}));
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(purchase.column("貨品代號"), (List{"A", "A1", "A10", "C"}));
}

// Every clash is named, and the save after the refusal goes the clerk's way on those that it named.
TEST_F(Clerk, IsToldOfEveryClashAndTheSaveAfterGoesItsWayOnThose) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 1, 100).line("B", 2, 100).line("C", 3, 100).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(0, "進貨數量", "5");
    purchase.clickCell(2, "進貨數量").key(Qt::Key_Delete, Qt::ControlModifier);
    Purchase other("P00001");
    other.lines.setValue(0, ipitem.tradeqty, 7);
    other.lines.setValue(2, ipitem.tradeqty, 9);
    ASSERT_TRUE(other.save());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!\n另一工作站已將第 1 項進貨數量改為「7」;\n"
                                      "另一工作站已將第 3 項進貨數量改為「9」,此處卻刪除了它。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(purchase.column("進貨數量"), (List{"5.000", "2.000"}));
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{}) << "saved as an edit";
    EXPECT_EQ(stored({ipitem.goodno, ipitem.tradeqty}), (List{"A 5", "B 2"}));
}

// An edit of a slip that another workstation deleted is told so; the entry stays, and F3 stores it again.
TEST_F(Clerk, IsToldThatAnotherDeletedTheSlipAndStoresItAgainAsTheScreenShowsIt) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 10, 100).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(0, "進貨數量", "5");
    // Erased while the clerk is editing, so F3 finds no slip to compare with. The second F3 stores
    // it whole under its old number, with the amount of 5 x 100 = 500.
    ASSERT_TRUE(Purchase("P00001").erase());
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(),
              Said{"存檔不成功,請重存!\n另一工作站已刪除單號 P00001。\n再按 F3 即以此畫面所見重新存入"});
    EXPECT_EQ(purchase.mode(), ui::Mode::Edit);
    EXPECT_EQ(purchase.column("進貨數量"), List{"5.000"});
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{}) << "saved as an edit";
    EXPECT_EQ(stored({inp.tradeno, inp.amount}), List{"P00001 500"});
    EXPECT_EQ(stored({ipitem.tradeno, ipitem.goodno, ipitem.tradeqty}), List{"P00001 A 5"});
}

// An edit of a stored line and a line from the bulk dialog go into the same save, the one as a
// change and the other as a new row.
TEST_F(Clerk, StoresAnEditedLineAndGoodsAddedInBulkToAStoredSlip) {
    ASSERT_TRUE(Purchase().from("S1").line("A", 10, 100).save());
    auto purchase = office.open("input");
    purchase.press("修改").typeCell(0, "進貨數量", "5");
    office.when("ipgoodadd", [](Screen bulk) {
        bulk.press("資料代入");
        bulk.clickCell(3, "選擇").typeCell(3, "本次進貨數", "4");
        bulk.press("確定");
    });
    purchase.press("整批");
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(purchase.mode(), ui::Mode::Browse);
    EXPECT_EQ(stored({ipitem.goodno, ipitem.tradeqty}), (List{"A 5", "B 4"}));
}

TEST_F(Clerk, AddsGoodsInBulkAtTheLatestPriceAndCopiesTheSlipIntoANewOne) {
    purchasing::defaultPrice.set("1");
    // Gives B a purchase at 45 for the latest price to be taken from. C has none, so its line
    // falls back on its cost of 90.
    ASSERT_TRUE(Purchase().from("S1").line("B", 1, 45).save());
    auto purchase = office.open("input");
    purchase.press("新增").type("廠商代號", "S1").choose("進貨庫別", "W2");
    office.when("ipgoodadd", [](Screen bulk) {
        bulk.press("資料代入");
        EXPECT_EQ(bulk.rowCount(), 5) << "every item from the first code to the last";
        bulk.clickCell(3, "選擇").typeCell(3, "本次進貨數", "4");
        bulk.clickCell(4, "選擇").typeCell(4, "本次進貨數", "2");
        // A is ticked without a quantity. It comes onto the slip with 0.000 but is not stored:
        // after the save only B and C are left, numbered 1 and 2.
        bulk.clickCell(0, "選擇");
        bulk.press("確定");
    });
    purchase.press("整批");
    EXPECT_EQ(purchase.rowCount(), 3);
    EXPECT_EQ(purchase.cell(0, "貨品代號") + purchase.cell(0, "進貨數量"), "A0.000") << "ticked without a quantity";
    EXPECT_EQ(purchase.cell(1, "貨品代號") + purchase.cell(1, "單價"), "B45.00") << "paid last time";
    EXPECT_EQ(purchase.cell(2, "貨品代號") + purchase.cell(2, "單價"), "C90.00") << "never bought: its cost";
    EXPECT_EQ(purchase.cell(1, "貨品名稱") + "/" + purchase.cell(2, "貨品名稱"), "電線 2.0mm  /開關  ")
        << "the items of all lines, read at once";
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    // Skips the line of the first slip, which was stored only for its price.
    EXPECT_EQ(stored({ipitem.tradeno, ipitem.line_no, ipitem.goodno, ipitem.tradeqty}).mid(1),
              (List{"P00002 1 B 4", "P00002 2 C 2"}));

    purchase.press("新增");
    // The copy is taken from the slip just saved. Besides the lines it brings the supplier and the
    // warehouse, neither of which is typed on the new slip.
    office.when("copyinp", [](Screen copy) { copy.type("進貨單號", "P00002").press("確定"); });
    purchase.press("複製");
    EXPECT_EQ(purchase.text("廠商代號") + purchase.text("進貨庫別"), "S1W2");
    EXPECT_EQ(purchase.cell(1, "貨品代號") + purchase.cell(1, "進貨數量"), "C2.000");
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({ipitem.tradeno, ipitem.goodno}).mid(3), (List{"P00003 B", "P00003 C"}));
}

TEST_F(Clerk, TakesAnEarlierPriceOnlyIntoALineWithoutOneAndWritesALineRemark) {
    purchasing::defaultPrice.set("2");
    // The same item is bought from two suppliers at different prices. A history that did not go by
    // the supplier would list two rows and could offer 47.
    ASSERT_TRUE(Purchase().from("S1").line("B", 1, 45).save());
    ASSERT_TRUE(Purchase().from("S2").line("B", 1, 47).save());
    auto purchase = office.open("input");
    purchase.press("新增").type("廠商代號", "S1");
    purchase.addLine({{"貨品代號", "B"}, {"進貨數量", "3"}});
    EXPECT_EQ(purchase.cell(0, "單價"), "0.00") << "no rule gives a price";
    office.when("lookiprice", [](Screen history) {
        EXPECT_EQ(history.rowCount(), 1) << "from this supplier only";
        history.press("確定");
    });
    // The cell still shows 0.00, which is when an earlier price is taken over. The price of 45
    // comes from the only row that the history lists.
    purchase.doubleClickCell(0, "單價");
    EXPECT_EQ(purchase.cell(0, "單價"), "45.00");
    office.when("inprem", [](Screen remark) { remark.type("備註", "急件").press("離開"); });
    purchase.rightClickCell(0, "貨品名稱");
    // The cell shows the name, two spaces and the remark of the line. The item's own name is not
    // changed, and the remark is stored in the line's own field.
    EXPECT_EQ(purchase.cell(0, "貨品名稱"), "電線 2.0mm  急件");
    purchase.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(stored({ipitem.goodno, ipitem.saleprice, ipitem.rem}).last(), "B 45 急件");
}

TEST_F(Clerk, FindsAnItemBySearchingAndJumpsToTheStatementMonth) {
    executeSql(office.data(), "UPDATE goods SET sgoodno = 'MK-7' WHERE goodno = 'A10'");
    auto purchase = office.open("input");
    purchase.press("新增");
    // The line gives the search a cell to start from. Its B has to be replaced by what is found,
    // not kept beside it.
    purchase.addLine({{"貨品代號", "B"}});
    office.when("getgoods1", [](Screen search) { search.type("原廠貨號", "MK-7").press("確定"); });
    purchase.rightClickCell(0, "貨品代號");
    EXPECT_EQ(purchase.cell(0, "貨品代號"), "A10");
    // The handler is registered again for the second search. The spaces around the word do not
    // count, and as only one item has it in its name, the code goes straight into the cell.
    office.when("getgoods1", [](Screen search) { search.type("料件名稱", " 管 ").press("確定"); });
    purchase.rightClickCell(0, "貨品代號");
    EXPECT_EQ(purchase.cell(0, "貨品代號"), "A") << "one item named so: no list";
    purchase.clickCell(0, "項次").key(Qt::Key_F5);
    EXPECT_EQ(purchase.focused(), "帳款月份");
}

// The input in use shuts the others and decides: a maker's code or a barcode is taken whole and answers the first
// stored item, a kind lists its items by code and a part of the name lists by name; several hits are listed.
TEST_F(Clerk, SearchesGoodsByTheInputInUse) {
    executeSql(office.data(), "UPDATE goods SET sgoodno = 'MK', kindno = 'K1' WHERE goodno IN ('A1', 'A10')");
    // B gets as its barcode what is another item's code. A search by barcode that also looked at
    // the codes would answer A1 and not B.
    executeSql(office.data(), "UPDATE goods SET gbarcode = 'A1' WHERE goodno = 'B'");
    // The kind has to be stored, as the search offers the kinds as a list to choose from.
    office.store(db::Row(eg::gkind_eg).set(eg::gkind_eg.kindno, "K1"));
    ui::FormSet slip(ui::Opening{.name = "slip"}, "slip", ui::Mode::Edit);
    const trading::GoodsSearchWords words{
        .makerCode = "原廠貨號", .barcode = "條碼編號", .kind = "料件類別", .name = "料件名稱"};
    // What the search answers, or the items that it lists.
    const auto found = [&](const QString& caption, const QString& given, bool lists = false) {
        office.when("getgoods1", [&](Screen search) {
            caption == words.kind ? search.choose(caption, given) : search.type(caption, given);
            // Once an input holds something, only that one still takes input. Blanks alone count
            // as nothing and leave all four open.
            for (const QString& other : {words.makerCode, words.barcode, words.kind, words.name})
                EXPECT_EQ(search.allows(other), given.trimmed().isEmpty() || other == caption)
                    << (caption + u' ' + other).toStdString();
            search.press("確定");
        });
        QString listed;
        if (lists)
            office.when("lookgetg", [&](Screen list) {
                listed = list.column("貨品代號").join(',');
                // Closes the list without choosing. For searches that list, the codes shown are
                // what counts, so they are returned in place of the answer.
                list.key(Qt::Key_Escape);
            });
        const QString answer = trading::searchGoods(slip, "getgoods1", words);
        return lists ? listed : answer;
    };
    // A1 and A10 share this maker's code. For such a code the first one is answered, while a kind
    // with the same two items brings up the list.
    EXPECT_EQ(found(words.makerCode, "MK"), "A1") << "the first stored, without a list";
    EXPECT_EQ(found(words.makerCode, " MK"), "");
    EXPECT_EQ(found(words.barcode, "A1"), "B") << "a barcode, not a code";
    EXPECT_EQ(found(words.kind, "K1", true), "A1,A10");
    // The blanks around the word are dropped, and the percent sign stands for any text, as in an
    // SQL LIKE. The underscore below stands for exactly one character.
    EXPECT_EQ(found(words.name, " 電% "), "B");
    EXPECT_EQ(found(words.name, "_通"), "A10");
    EXPECT_EQ(found(words.name, "%", true), "A,A10,C,B,A1") << "by name";
    EXPECT_EQ(found(words.name, ""), "");
    EXPECT_EQ(office.messages(), Said{});
}

TEST_F(Clerk, BulkAddsFromEarlierLinesWhereTheSlipOffersThemAndLeavesNothingOnCancel) {
    ui::FormSet slip(ui::Opening{.name = "slip"}, "slip", ui::Mode::Edit);
    db::Buffer list(trading::bulkGoods);
    db::Span asked;
    const trading::BulkPicker picker{
        .name = "opgoodadd",
        .quantityWord = "本次出貨數",
        .earlierWord = "銷貨資料檔",
        .earlierDatesWord = "銷貨日期從",
        .earlierLines = [&](db::Database& database, const db::Span& codes, const db::Span& dates) {
            // Keeps the dates that the dialog passes, so that they can be checked after it has
            // closed. The supplied lines do not depend on them.
            asked = dates;
            db::Rows rows;
            // Returns B and C whatever was asked for. That only C is left in the dialog shows that
            // the name is applied to these rows afterwards.
            for (const QString code : {"B", "C"})
                rows.push_back(trading::bulkRowOf(*database.find(goods.goodno, code)));
            EXPECT_EQ(codes.first.text(), "A");
            return rows;
        }};
    office.when("opgoodadd", [](Screen bulk) {
        bulk.choose("銷貨資料檔").type("貨品名稱", "開關").press("資料代入");
        EXPECT_EQ(bulk.rowCount(), 1) << "the name is asked of earlier lines too";
        bulk.press("確定");
    });
    trading::pickGoodsInBulk(slip, list, picker);
    EXPECT_EQ(listed(list.rows(), {trading::bulkGoods.goodno}), List{"C"});
    EXPECT_EQ(asked.first.date(), rt::today());
    // The list still holds C from the first call, and rows have been loaded before the dialog is
    // cancelled. An empty list afterwards means that a cancel clears what was there, and does not
    // merely add nothing.
    office.when("opgoodadd", [](Screen bulk) { bulk.press("資料代入").press("放棄"); });
    trading::pickGoodsInBulk(slip, list, picker);
    EXPECT_TRUE(list.empty());
}

TEST_F(Clerk, TakesADeliveryPlaceOfAnyCustomerWhenNoneIsGiven) {
    office.store(db::Row(ctm).set(ctm.ctmno, "K1").set(ctm.ctmname, "信義建設"));
    using purchasing::ctmaddri;
    // The table has to exist before the row for the delivery place is stored in it.
    office.data().ensureTable(ctmaddri);
    office.store(db::Row(ctmaddri)
                     .set(ctmaddri.ctmno, "K1")
                     .set(ctmaddri.addrno, "02")
                     .set(ctmaddri.addresss, "台北市信義路5段7號")
                     .set(ctmaddri.rctmname, "信義工地")
                     .set(ctmaddri.tel1, "02-8101-2000"));
    auto window = office.open("getictmaddr", {1, ""});
    // With no customer given, the list covers the places of all customers, which is why it shows
    // the customer's name. Choosing a place fills in the customer's code as well as the address.
    office.when("lookctmaddr", [](Screen places) {
        EXPECT_EQ(places.cell(0, "客戶名稱"), "信義建設");
        places.press("確定");
    });
    window.press("代入指送");
    EXPECT_EQ(window.text("客戶代號") + " " + window.text("指送名稱"), "K1 信義工地");
    EXPECT_EQ(window.text("送貨地址"), "台北市信義路5段7號");
    EXPECT_EQ(window.text("連絡人"), "") << "an empty contact empties the box";

    auto shown = office.open("getictmaddr", {2, "K1"});
    EXPECT_EQ(shown.text("客戶代號"), "") << "shown without input, and nothing filled";
    shown.press("代入指送");
}

} // namespace
} // namespace test
