/*
 * Plays a clerk at the sales and receipt screens and checks what they show, what they say and what
 * ends up stored. Tests lay down earlier documents with Sale and Receipt, open a screen and drive
 * it by keys, buttons and cells. A dialog runs inside the key or press that opens it, so its
 * script has to be handed to office.when beforehand, as an answer has to be given to
 * office.answer. Reading office.messages() also empties it, so a reading covers what was said
 * since the last one.
 */
#include "firm.h"
#include "platform/os/files.h"
#include "runtime/log.h"
#include "runtime/workstation.h"
#include "support/books/books.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

namespace test {
namespace {

using List = QStringList;

// The opening stock is the base of the check in TearDown, which runs after each test body. A test
// that stores goods with a quantity of their own has to take stock again before it trades.
class Counter : public testing::Test {
protected:
    Counter() {
        // The firm comes first: a count taken before it would not know of the 10 pieces of A.
        foundSalesFirm(office);
        opening = takeStock(office.data());
    }
    void TearDown() override { EXPECT_EQ(tradingDiscrepancies(office.data(), opening), List()); }

    Office office;
    StockTaking opening;
};

// Goes from an empty slip to a settled one without the mouse. One of each item is sold, and 10 +
// 20 + ... + 100 = 550 is the figure that the subtotal, the cash dialog and the stored sale have
// to share.
TEST_F(Counter, AClerkSellsTenGoodsByBarcodeAndGivesChangeByKeyboardAlone) {
    std::vector<db::Row> items;
    for (int i = 1; i <= 10; ++i) {
        items.push_back(db::Row(goods)
                            .set(goods.goodno, QString("G%1").arg(i, 2, 10, QChar('0')))
                            .set(goods.goodname, QString("燈泡%1").arg(i))
                            .set(goods.gbarcode, QString("47100%1").arg(i, 2, 10, QChar('0')))
                            .set(goods.listprice, 10 * i)
                            .set(goods.quantity, 5));
    }
    office.store(items);
    // The constructor's count knows nothing of these goods and their 5 pieces each, so stock is
    // taken again before the sale.
    opening = takeStock(office.data());
    trading::barcodeFirst.set("1");

    auto sale = office.open("output");
    sale.key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(sale.text("銷貨單號"), "S00001");
    EXPECT_EQ(sale.focused(), "銷貨日期");
    sale.key(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(sale.focused(), "客戶代號");
    // The two bare Returns pass over boxes that keep their values, then come the warehouse and the
    // customer.
    sale.key(Qt::Key_H, Qt::AltModifier).type("\n\nW1\nC1\n");
    EXPECT_EQ(sale.text("付款方式"), "月結 30天期票,結帳日:25");
    EXPECT_EQ(sale.text("帳款月份"), "202406");
    sale.key(Qt::Key_G, Qt::AltModifier).key(Qt::Key_F5);
    EXPECT_EQ(sale.focused(), "帳款月份") << "F5 in the 項次 cell";
    sale.key(Qt::Key_G, Qt::AltModifier);
    // The first Return steps from the 項次 cell to the goods code, the 1 is the quantity, and the
    // Returns after it walk on to a new line. The last round therefore leaves an empty eleventh
    // line.
    for (int i = 1; i <= 10; ++i)
        sale.type(QString("\n47100%1\n1\n\n\n").arg(i, 2, 10, QChar('0')));
    EXPECT_EQ(sale.rowCount(), 11);
    EXPECT_EQ(sale.cell(9, "貨品代號"), "G10") << "found by its barcode";
    EXPECT_EQ(sale.cell(9, "單價"), "100.00") << "the list price";
    EXPECT_EQ(sale.text("金額小計"), "550");
    sale.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(sale.mode(), ui::Mode::Browse);

    office.when("getmoney", [](Screen cash) {
        EXPECT_EQ(cash.text("未收"), "550");
        cash.type("1000\n");
        EXPECT_EQ(cash.text("找零金額"), "450");
        cash.key(Qt::Key_F3);
    });
    sale.key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(office.messages(), Said{"此筆收帳沖完!"});
    const db::Row stored = office.stored(outp.tradeno, "S00001");
    // The payment is stored as the 550 owed, not the 1000 handed over; the change is kept as a
    // remark, and Y marks the sale as settled.
    EXPECT_EQ(List({stored[outp.tamount].toString(), stored[outp.moneypay].toString(), stored[outp.clsmark],
                    stored[outp.remark]}),
              (List{"550", "550", "Y", " 找零:450"}));
    EXPECT_EQ(office.stored(ctm.ctmno, "C1")[ctm.usecredit].toString(), "0");
    EXPECT_EQ(office.stored(goods.goodno, "G10")[goods.quantity].toString(), "4");
    sale.key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(office.messages(), Said{"此筆應收帳款已沖完!!"});
}

// A minus amount has to be stopped in the box, at F3 and in sales::collectCash itself, with no
// cashin row made and the sale's payment and the customer's credit left as they were.
TEST_F(Counter, CashBelowZeroIsRefusedInItsBoxAndNothingIsCollected) {
    ASSERT_TRUE(Sale().to("C1").line("A", 10, 100).save());
    const db::Row before = office.stored(outp.tradeno, "S00001");
    const QString credit = office.stored(ctm.ctmno, "C1")[ctm.usecredit].toString();
    auto sale = office.open("output");
    office.when("getmoney", [this](Screen cash) {
        // The Return after -300 brings the first refusal. Reading the messages empties them, so
        // the same text further down has to come from F3.
        cash.type("-300\n");
        EXPECT_EQ(office.messages(), Said{"收現金額不可小於0,請重新輸入"});
        EXPECT_EQ(cash.focused(), "收現") << "the refusal keeps the cash box";
        EXPECT_EQ(cash.text("找零金額"), "0");
        cash.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"收現金額不可小於0,請重新輸入"}) << "確定 takes no minus cash either";
        cash.press("取消");
    });
    sale.key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_FALSE(office.data().exists(db::from(cashin)));
    EXPECT_EQ(office.stored(outp.tradeno, "S00001")[outp.moneypay], before[outp.moneypay]);
    EXPECT_EQ(office.stored(ctm.ctmno, "C1")[ctm.usecredit].toString(), credit);

    // Called without a screen, the rule still holds. The message begins with a W here that the
    // screen does not show.
    const rt::Outcome refused = sales::collectCash("S00001", -300);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.message, "W收現金額不可小於0,請重新輸入");
    EXPECT_FALSE(office.data().exists(db::from(cashin)));
}

// The edit begins before the 50 is collected, so the screen holds a sale without that payment.
// Saving must write the new lines and total yet leave moneypay at 50: 3 × 100 + 40 = 340, with 5
// percent tax 357, of which 307 stays on the customer's credit.
TEST_F(Counter, AnEditedSaleStoresItsLinesAndKeepsTheCashThatAnotherClerkTookMeanwhile) {
    ASSERT_TRUE(Sale().to("C1").line("A", 2, 100).line("B", 1, 40).save());
    auto sale = office.open("output");
    sale.press("修改").typeCell(0, "銷貨數量", "3");
    sales::Collected collected;
    ASSERT_TRUE(sales::collectCash("S00001", 50, &collected));
    sale.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_EQ(sale.mode(), ui::Mode::Browse);
    EXPECT_EQ(sale.column("銷貨數量"), (List{"3.000", "1.000"}));
    const db::Row stored = office.stored(outp.tradeno, "S00001");
    EXPECT_EQ(List({stored[outp.tamount].toString(), stored[outp.moneypay].toString()}), (List{"357", "50"}));
    EXPECT_EQ(office.stored(ctm.ctmno, "C1")[ctm.usecredit].toString(), "307");
    EXPECT_EQ(office.stored(goods.goodno, "A")[goods.quantity].toString(), "7");
}

// 插入一行 puts the new line below the one clicked, so the quantities 2, 1 become 2, 3, 1, and the
// lines are numbered in the order shown. The messages are read without a check, just to clear
// them.
TEST_F(Counter, ALineInsertedIntoAStoredSaleIsShownAndNumberedWhereTheClerkPutIt) {
    ASSERT_TRUE(Sale().to("C1").line("A", 2, 100).line("B", 1, 40).save());
    auto sale = office.open("output");
    sale.press("修改").clickCell(0, "貨品代號").press("插入一行").typeCell(1, "貨品代號", "A");
    sale.typeCell(1, "銷貨數量", "3").key(Qt::Key_F3);
    office.messages();
    EXPECT_EQ(sale.mode(), ui::Mode::Browse);
    EXPECT_EQ(sale.column("銷貨數量"), (List{"2.000", "3.000", "1.000"}));
    EXPECT_EQ(sale.column("項次"), (List{"1", "2", "3"}));

    sale.press("修改").clickCell(2, "貨品代號").press("覆製一行").key(Qt::Key_F3);
    office.messages();
    EXPECT_EQ(sale.column("銷貨數量"), (List{"2.000", "3.000", "1.000", "1.000"})) << "the copy of the last line";
    EXPECT_EQ(sale.column("項次"), (List{"1", "2", "3", "4"}));
}

// Where a delete leaves its gap, a line added at the end takes the number past the last line, not its place.
TEST_F(Counter, ALineAddedAfterDeletesIsNumberedPastTheLastLine) {
    rt::Setting{'1', 26}.set("1");
    // The quantities equal the line numbers, so the quantity column tells which lines are left.
    ASSERT_TRUE(
        Sale().to("C1").line("A", 1, 100).line("B", 2, 40).line("B", 3, 40).line("A", 4, 100).line("A", 5, 100).save());
    auto sale = office.open("output");
    // After the first delete the line numbered 3 has moved up to row 1, so the same row is deleted
    // twice to take out 2 and 3.
    sale.press("修改").clickCell(1, "銷貨數量").key(Qt::Key_Delete, Qt::ControlModifier);
    sale.clickCell(1, "銷貨數量").key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(sale.column("項次"), (List{"1", "4", "5"}));
    sale.addLine({{"貨品代號", "B"}, {"銷貨數量", "6"}});
    EXPECT_EQ(sale.column("項次"), (List{"1", "4", "5", "6"}));
    sale.key(Qt::Key_F3);
    office.messages();
    EXPECT_EQ(sale.column("銷貨數量"), (List{"1.000", "4.000", "5.000", "6.000"}));
}

// Subtotal, tax and total as the boxes show them.
QString money(const Screen& sale) {
    return sale.text("金額小計") + " " + sale.text("加  值  稅") + " " + sale.text("銷貨總計");
}

// Runs the same steps on a stored sale and on a new one, as both have to work the money out alike.
// At 5 percent, 2 × 100 + 40 gives 240, 12 and 252; a third piece of A gives 340, 17 and 357;
// without the line of B, 300, 15 and 315 remain.
TEST_F(Counter, TheSubtotalTaxAndTotalFollowAChangedQuantityAndADeletedLine) {
    ASSERT_TRUE(Sale().to("C1").set(outp.taxmark, 1).line("A", 2, 100).line("B", 1, 40).save());
    auto sale = office.open("output");
    // The stored sale S00001 is edited first and the new one becomes S00002, which gives the list
    // at the end its order.
    for (const bool editing : {true, false}) {
        const char* slip = editing ? "a stored sale" : "a new sale";
        if (editing) {
            sale.press("修改");
        } else {
            sale.press("新增").type("客戶代號", "C1").choose("外加");
            sale.addLine({{"貨品代號", "A"}, {"銷貨數量", "2"}, {"單     價", "100"}});
            sale.addLine({{"貨品代號", "B"}, {"銷貨數量", "1"}, {"單     價", "40"}});
            EXPECT_EQ(office.messages(), Said{"注意!銷貨後,庫存量將小於安全庫存"}) << "none of B in stock";
        }
        EXPECT_EQ(money(sale), "240 12 252") << slip;
        sale.typeCell(0, "銷貨數量", "3");
        EXPECT_EQ(money(sale), "340 17 357") << slip << ", a quantity changed";
        sale.clickCell(1, "單     價").key(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(sale.rowCount(), 1) << slip;
        EXPECT_EQ(money(sale), "300 15 315") << slip << ", a line deleted";
        sale.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), editing ? Said{} : Said{"存檔完成,是否繼續"}) << slip;
    }
    EXPECT_EQ(stored({outp.tradeno, outp.amount, outp.tax, outp.tamount}),
              (List{"S00001 300 15 315", "S00002 300 15 315"}))
        << "as shown";
}

// The clerk types an unknown code, agrees to make the item and then gives up the sale. The item
// has to be stored apart from the sale to be still there after 還原.
TEST_F(Counter, AnItemMadeWhileSellingOutlivesTheAbandonedSale) {
    sales::goodsMadeOnline.set("1");
    auto sale = office.open("output");
    sale.press("新增").type("客戶代號", "C1");
    office.answer(rt::Answer::Yes);
    office.when("newgoods", [](Screen item) {
        // The unknown code arrives as the barcode, and the goods code is still to be chosen. A is
        // refused twice and a blank once before NEW2 is taken, which gives the three messages
        // after the question.
        EXPECT_EQ(item.text("條碼編號"), "NEW1");
        item.type("貨品代號", "A");
        item.press("確定");
        item.type("貨品代號", " ");
        item.press("確定");
        item.type("貨品代號", "NEW2").type("貨品名稱", "新燈具").press("確定");
    });
    sale.addLine({{"貨品代號", "NEW1"}});
    EXPECT_EQ(office.messages(),
              (Said{"資料不在檔內,是否新增?", "此編號已存在檔內", "此編號已存在檔內", "貨品代號無法為空白"}));
    EXPECT_EQ(sale.cell(0, "貨品代號"), "NEW2");
    sale.press("還原");
    const db::Row made = office.stored(goods.goodno, "NEW2");
    EXPECT_EQ(List({made[goods.goodname], made[goods.gbarcode], made[goods.quantity].toString()}),
              (List{"新燈具", "NEW1", "0"}));

    office.answer(rt::Answer::Yes);
    office.when("newgoods", [](Screen item) { item.press("離開"); });
    sale.press("新增").addLine({{"貨品代號", "NEW3"}});
    EXPECT_EQ(office.messages(), Said{"資料不在檔內,是否新增?"});
    EXPECT_EQ(sale.focused(), "貨品代號");
    EXPECT_FALSE(rt::database().find(goods.goodno, "NEW3"));
}

// Four attempts leave two marks each: a save that fails, a save that works, a delete that is
// declined and one that is confirmed. The marks of the failed save must be in the log although its
// writes were rolled back.
TEST_F(Counter, TheLogTellsTheStartOfASaveAndItsRevertAfterTheRollback) {
    rt::setting::logging.set("1");
    rt::prepareLog();
    auto sale = office.open("output");
    sale.press("新增").type("客戶代號", "C1").addLine({{"貨品代號", "A"}, {"銷貨數量", "2"}});
    {
        // Writes to dgoods fail as long as this object lives; the braces end it before the second
        // sale, which must succeed.
        const FailingWrites refused(office.data(), dgoods);
        sale.key(Qt::Key_F3);
    }
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!"});
    sale.press("新增").type("客戶代號", "C1").addLine({{"貨品代號", "A"}, {"銷貨數量", "2"}});
    sale.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    // No answer has been set here, so the delete is dropped and the log gets ABORT.
    sale.press("刪除");
    EXPECT_EQ(office.messages(), Said{"確定刪除本筆資料"});
    office.answer(rt::Answer::Yes);
    sale.press("刪除");
    EXPECT_EQ(office.messages(), Said{"確定刪除本筆資料"});
    List marks;
    for (const db::Row& row : rt::database().rows(db::from(rt::syszqlog).where(rt::syszqlog.okmark != "")))
        marks << row[rt::syszqlog.tradeno] + " " + row[rt::syszqlog.okmark] + " " + row[rt::syszqlog.transnote];
    EXPECT_EQ(marks.size(), 8) << marks.join("; ").toStdString();
    EXPECT_TRUE(marks.at(0).startsWith("S00001 START")) << marks.at(0).toStdString();
    EXPECT_TRUE(marks.at(1).startsWith("S00001 REVERT"));
    EXPECT_TRUE(marks.at(2).startsWith("S00002 START"));
    EXPECT_TRUE(marks.at(3).startsWith("S00002 COMMIT"));
    EXPECT_TRUE(marks.at(4).startsWith("S00002 START"));
    EXPECT_TRUE(marks.at(5).startsWith("S00002 ABORT"));
    EXPECT_TRUE(marks.at(7).startsWith("S00002 COMMIT"));
}

// A firm that shows fewer decimals of quantities than a line was stored with sees the line's figure whole, so that
// it checks by hand; a pass through the cell leaves it as it is.
TEST_F(Counter, SeesAQuantityStoredWithMoreDecimalsThanItsMaskWhole) {
    ASSERT_TRUE(Sale().to("C1").line("A", 2.5_d, 22).line("A", 0.273_d, 165).save());
    // Set after the sale is stored, so that 0.273 keeps its three decimals in the file. The totals
    // use the stored figure: 0.273 × 165 = 45.045, shown as 45.
    rt::setting::quantityDecimals.set("2");
    auto sale = office.open("output");
    EXPECT_EQ(sale.column("銷貨數量"), (List{"2.50", "0.273"}));
    EXPECT_EQ(sale.column("單價"), (List{"22.00", "165.00"}));
    EXPECT_EQ(sale.column("總價"), (List{"55", "45"}));
    sale.press("修改").clickCell(1, "銷貨數量").type("\n").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{}) << "nothing changed";
    EXPECT_EQ(sale.mode(), ui::Mode::Browse);
    EXPECT_EQ(stored({opitem.tradeqty}), (List{"2.5", "0.273"}));
}

// The first screen is opened before the script exists and shows the mobile number; the second is
// opened after it is written and shows the unpaid total. C1 has one sale open, 100 and 5 percent
// tax, so that total equals the sale's own 105.
TEST_F(Counter, TheSitesScriptShowsTheCustomersUnpaidTotalInPlaceOfTheMobileNumber) {
    ASSERT_TRUE(Sale().to("C1").line("A", 1, 100).save());
    const QString unpaid = office.stored(outp.tradeno, "S00001")[outp.tamount].toString();
    auto plain = office.open("output");
    EXPECT_TRUE(plain.shows("手機"));
    EXPECT_FALSE(plain.shows("未收"));
    os::writeFile(rt::programPath("prg/scr_output.js"), "ooKey.pshowunpay = true;");
    auto sale = office.open("output");
    EXPECT_EQ(office.messages(), Said{});
    EXPECT_FALSE(sale.shows("手機"));
    ASSERT_TRUE(sale.shows("未收"));
    EXPECT_EQ(sale.press("新增").type("客戶代號", "C1").text("未收"), unpaid);
    sale.press("放棄");
}

TEST_F(Counter, TheCostStaysHiddenFromAUserWithoutTheCostRight) {
    rt::setting::rightsControl.set("1");
    rt::user().seesCosts = false;
    auto sale = office.open("output");
    EXPECT_FALSE(sale.headers().contains("單位成本"));
    EXPECT_FALSE(sale.shows("成本總計"));
    rt::user().seesCosts = true;
    auto again = office.open("output");
    EXPECT_TRUE(again.headers().contains("單位成本"));
}

// Two sales of 105 each are open, for 202405 and 202407. A receipt for 202406 takes in the first
// alone, and 5 in cash with the cheque of 100 pays it off exactly. The later sale stays on the
// credit in use: 210 - 105 = 105.
TEST_F(Counter, AReceiptLoadsTheUnpaidSalesOfTheMonthAndBeforeAndTakesACheque) {
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202405").line("A", 1, 100).save());
    ASSERT_TRUE(Sale().to("C1").set(outp.monthsec, "202407").line("A", 1, 100).save());
    auto receipt = office.open("stcashin");
    receipt.press("新增").type("客戶代號", "C1").type("帳款月份", "202406").type("本次收現", "5");
    // Escape ends it as its one button does, and what it took stays with the receipt.
    office.when("cashckin",
                [](Screen cheque) { cheque.type("票據號碼", "CK9").type("票面金額", "100").key(Qt::Key_Escape); });
    receipt.press("票據明細");
    EXPECT_EQ(receipt.text("沖帳總計"), "105") << "worked out again when the dialog closes";
    receipt.press("代入未沖").press("自動沖帳");
    EXPECT_EQ(receipt.rowCount(), 1);
    EXPECT_EQ(receipt.cell(0, "目前未收額"), "105");
    receipt.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    EXPECT_EQ(office.stored(outp.tradeno, "S00001")[outp.clsmark], "Y");
    EXPECT_EQ(office.stored(ctm.ctmno, "C1")[ctm.usecredit].toString(), "105");
    EXPECT_EQ(office.stored(ck::checkin.checkno, "CK9")[ck::checkin.cashino], "R00001");
}

// Cash typed at one collection screen and a discount at another: neither save is refused over the total, which the
// screens show as F3 stores it, and the customer's credit in use follows the total stored.
TEST_F(Counter, OfTwoClerksWhoCollectOneReceiptInDifferentWaysBothSaveAndTheCreditFollowsTheTotal) {
    const QString refused = "存檔不成功,請重存!\n另一工作站已將備註改為「那裡」。\n"
                            "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留";
    const struct {
        bool remarksToo; // which clash, so that the first F3 here is refused
        Said told;
    } cases[] = {{false, {}}, {true, {refused}}};
    const Said unsettled{"沖帳總計不等於實際沖帳總額,是否繼續存檔"};
    // The receipts here settle no sales, so their total differs from that of the lines and each
    // save asks about it first. This answers yes, takes that question off the front and hands back
    // what else was said.
    const auto save = [&](Screen& receipt) {
        office.answer(rt::Answer::Yes);
        receipt.key(Qt::Key_F3);
        Said said = office.messages();
        EXPECT_EQ(said.takeFirst(), unsettled.front());
        return said;
    };
    for (const auto& [remarksToo, told] : cases) {
        SCOPED_TRACE(remarksToo ? "a remark changed on both besides" : "cash here, a discount there");
        Receipt stored;
        ASSERT_TRUE(stored.from("C1", 100, 10).save());
        const QString number = stored.header[cashin.cashino];
        const Decimal credit = office.stored(ctm.ctmno, "C1")[ctm.usecredit];
        // Both screens load the receipt before either saves, so each holds the old total of 110.
        Screen receipt = office.open("stcashin").press("尾筆").press("修改");
        Screen other = office.open("stcashin").press("尾筆").press("修改");
        ASSERT_EQ(receipt.text("沖帳序號"), number);
        receipt.type("本次收現", "300");
        other.type("折讓金額", "50");
        if (remarksToo)
            receipt.type("備註", "此處"), other.type("備註", "那裡");
        // The other clerk stores 100 + 50 = 150 first. This screen then brings its 300 and must
        // keep the 50, so the total is 350, not the 310 that its old discount would give.
        EXPECT_EQ(save(other), Said{});
        EXPECT_EQ(save(receipt), told);
        EXPECT_EQ(receipt.text("沖帳總計"), "350");
        if (remarksToo)
            EXPECT_EQ(save(receipt), Said{});
        EXPECT_EQ(listed(office.stored(db::from(cashin).where(cashin.cashino == number)),
                         {cashin.cashpay, cashin.dispay, cashin.totpay}),
                  List{"300 50 350"});
        EXPECT_EQ(office.stored(ctm.ctmno, "C1")[ctm.usecredit], credit - 240) << "110 taken off before, 350 now";
        receipt.press("離開");
        other.press("離開");
    }
}

// Each figure builds on the one before: 33 pieces at 102 make 3,366; 90 percent means a discount
// of 336.6, entered as a line of goods Z at -337; 3366 - 337 = 3029 is stored. The cost is 33 × 60
// = 1980, from the scost of A.
TEST_F(Counter, TheLineDialogsWorkOutPricesQuantitiesAndTheDiscountLine) {
    executeSql(office.data(), "UPDATE goods SET pquan1 = 12, punit1 = '箱' WHERE goodno = 'A'");
    auto sale = office.open("output");
    sale.press("新增").type("客戶代號", "C1").addLine({{"貨品代號", "A"}});
    EXPECT_EQ(sale.cell(0, "單價"), "100.00") << "the list price";
    office.when("getoqty", [](Screen quantity) {
        // 2 packs of 12, 1 of 6 and 3 loose pieces: 24 + 6 + 3 = 33.
        quantity.type("2\t12\t1\t6\t3\t");
        quantity.press("試算");
        EXPECT_EQ(quantity.text("出貨數量"), "33.000");
        quantity.key(Qt::Key_F3);
    });
    sale.rightClickCell(0, "銷貨數量");
    EXPECT_EQ(sale.cell(0, "銷貨數量"), "33.000");
    office.when("stdforms", [](Screen price) {
        price.type("售        價", "120").type("折        數", "85").press("試算");
        EXPECT_EQ(price.text("單位售價"), "102.00");
        price.key(Qt::Key_F3);
    });
    sale.rightClickCell(0, "單價");
    EXPECT_EQ(sale.cell(0, "單價"), "102.00");
    EXPECT_EQ(sale.text("金額小計"), "3,366");
    office.when("getdiscount", [](Screen rate) { rate.type("折數", "90").key(Qt::Key_F3); });
    sale.press("總計折");
    EXPECT_EQ(sale.cell(1, "貨品代號"), "Z");
    EXPECT_EQ(sale.cell(1, "單價"), "-337.00");
    office.when("getdiscrate", [](Screen rate) { rate.key(Qt::Key_F3); });
    sale.press("％");
    EXPECT_EQ(sale.cell(0, "單價"), "102.00") << "100 percent changes nothing";
    sale.key(Qt::Key_F3);
    office.messages();
    const db::Row stored = office.stored(outp.tradeno, "S00001");
    EXPECT_EQ(stored[outp.amount].toString() + " " + stored[outp.costamt].toString(), "3029 1980");
}

// Pressing ％ takes the clerk out of the cell and commits the 9, which leaves 1 piece, below the 2
// to be kept. The warning comes then; clicking on afterwards must not report the same quantity
// again.
TEST_F(Counter, AQuantityThatAButtonCommittedWarnsOfTheSafetyStockOnceWhenTheClerkClicksOn) {
    auto sale = office.open("output");
    sale.press("新增").type("客戶代號", "C1").addLine({{"貨品代號", "A"}});
    office.messages();
    sale.clickCell(0, "銷貨數量").type("9");
    office.when("getdiscrate", [](Screen rate) { rate.key(Qt::Key_Escape); });
    sale.press("％");
    EXPECT_EQ(office.messages(), Said{"注意!銷貨後,庫存量將小於安全庫存"}) << "10 in stock, 2 kept";
    sale.clickCell(0, "貨品名稱");
    EXPECT_EQ(office.messages(), Said{}) << "the quantity was left already";
}

// The dialog draws either on the goods, where A, B and Z are offered, or on the customer's sales,
// where B alone is. Row 1 of the goods is B, which comes in at its list price 50, not the 45 of
// the earlier sale.
TEST_F(Counter, GoodsComeInBulkFromTheGoodsTableOrFromTheCustomersEarlierSales) {
    ASSERT_TRUE(Sale().to("C1").line("B", 1, 45).save());
    auto sale = office.open("output");
    sale.press("新增").type("客戶代號", "C1");
    office.when("opgoodadd", [](Screen bulk) {
        bulk.press("資料代入");
        EXPECT_EQ(bulk.rowCount(), 3);
        bulk.clickCell(1, "選擇").typeCell(1, "本次出貨數", "4");
        bulk.key(Qt::Key_F3);
    });
    sale.press("整批");
    EXPECT_EQ(sale.rowCount(), 1);
    EXPECT_EQ(sale.cell(0, "貨品代號"), "B");
    EXPECT_EQ(sale.cell(0, "銷貨數量"), "4.000");
    EXPECT_EQ(sale.cell(0, "單價"), "50.00");
    office.when("opgoodadd", [](Screen bulk) {
        bulk.press("銷貨資料檔").type("銷貨日期從", "2024/06/01").press("資料代入");
        EXPECT_EQ(bulk.rowCount(), 1) << "only what the customer bought";
        bulk.press("放棄");
    });
    sale.press("整批");
    EXPECT_EQ(office.messages(), Said{"無資料代入"});
}

// The list opens from within the query, so its script is registered before the query runs. #1 is
// replaced by the address in C1's record. A query that finds nothing gives no value at all.
TEST_F(Counter, TheSalesQueryFillsAnAddressShortcutAndSaysWhenItFindsNothing) {
    ASSERT_TRUE(Sale().to("C2").line("A", 1, 1).save());
    ASSERT_TRUE(Sale().to("C1").set(outp.addresss, "10048台北市中正區忠孝西路一段1號").line("A", 1, 1).save());
    office.when("lookoutp", [](Screen list) {
        EXPECT_EQ(list.column("銷貨單號"), List{"S00002"});
        list.key(Qt::Key_Return);
    });
    const auto picked = office.run("outpsfmt", {}, [](Screen query) {
        query.type("客戶代號", "C1").type("送貨地址", "#1");
        EXPECT_EQ(query.text("送貨地址"), "10048台北市中正區忠孝西路一段1號");
        query.press("確定");
    });
    EXPECT_EQ(picked.value_or("").trimmed(), "S00002");
    const auto none = office.run("outpsfmt", {}, [](Screen query) { query.type("發票號碼", "X9").press("確定"); });
    EXPECT_EQ(office.messages(), Said{"查無此銷貨資料"});
    EXPECT_FALSE(none) << "nothing chosen";
}

// The rights are a row of ten 0s and 1s, and the two runs differ at index 6, which decides whether
// prgsetbtn is shown. The screen is opened as menu item {6, 64}, the one the rights were set for.
TEST_F(Counter, ThePrintOfASaleOffersItsProgramOnlyWhereTheSaleMayBeAdjusted) {
    ASSERT_TRUE(Sale().to("C1").line("A", 1, 100).save());
    rt::setting::rightsControl.set("1");
    rt::user().seesCosts = true;
    for (const QString& cell : {QString("1111111111"), QString("1111110111")}) {
        rt::setRights(6, 64, cell);
        auto sale = office.openFromMenu("output", {6, 64});
        office.when("poutput", [&](Screen print) {
            EXPECT_EQ(print.shows("prgsetbtn"), cell.at(6) == '1') << cell.toStdString();
            print.press("自訂格式").type("報表名稱", "..\\rpt\\x").press("prtbtn");
            EXPECT_EQ(office.messages(), Said{"報表名稱只能是檔名,不可含路徑"});
            print.press("exitbtn");
        });
        sale.press("prnbtn");
        sale.form().release();
    }
}

// A maker's code shared by A and B takes A without asking. A name with one hit is taken at once,
// its outer blanks ignored. The % matches the three goods and opens a list, where Escape must
// leave B in place.
TEST_F(Counter, TheGoodsSearchFindsByMakersCodeOrByANameThatSeveralShare) {
    executeSql(office.data(), "UPDATE goods SET sgoodno = 'MK-1' WHERE goodno IN ('A', 'B')");
    auto sale = office.open("output");
    sale.press("新增").type("客戶代號", "C1").addLine({{"貨品代號", "Z"}});
    office.when("getgoods", [](Screen search) { search.type("原廠代號", "MK-1").key(Qt::Key_F3); });
    sale.rightClickCell(0, "貨品代號");
    EXPECT_EQ(sale.cell(0, "貨品代號"), "A") << "the first in stored order, without a list";
    office.when("getgoods", [](Screen search) { search.type("貨品名稱", " 電線 ").key(Qt::Key_F3); });
    sale.rightClickCell(0, "貨品代號");
    EXPECT_EQ(sale.cell(0, "貨品代號"), "B") << "one hit, at once";
    office.when("getgoods", [](Screen search) { search.type("貨品名稱", "%").key(Qt::Key_F3); });
    office.when("lookgetg", [](Screen list) {
        EXPECT_EQ(list.rowCount(), 3);
        list.key(Qt::Key_Escape);
    });
    sale.rightClickCell(0, "貨品代號");
    EXPECT_EQ(sale.cell(0, "貨品代號"), "B") << "a cancelled list leaves the line as it was";
}

} // namespace
} // namespace test
