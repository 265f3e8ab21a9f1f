/*
 * Drives the contract entry screen by simulated keys and clicks, then checks what it shows and
 * which rows it leaves in the database. A test stores its starting rows, sets up handlers for the
 * windows about to open and answers for the questions, and only then makes the press that needs
 * them. Reading office.messages() also empties it, so each check covers just the messages since
 * the last one. stored() gives one text per row with the columns joined by spaces, and empty
 * columns at the end leave no trace.
 */
#include "data/eg/quotation.h"
#include "data/st/suppliers.h"
#include "fixture.h"
#include "support/data/temporary_data.h"
#include "support/desktop/desktop.h"

namespace {

using eg::qitem;
using eg::qitemi;
using eg::quot;
using Entry = ContractTest;

TEST_F(Entry, ANewContractIsNumberedAddedUpAndRegistered) {
    Screen screen = office.open("cont1").press("新增");
    EXPECT_EQ(screen.focused(), "簽約日期");
    // The empty line is not stored. The other gives 5 × 25.5 = 127.5, which is kept as 128; with
    // tax of 6 the total is 134, and the same 134 goes into the enge row.
    screen.type("客戶業主", "K001")
        .choose("外加")
        .addLine({})
        .addLine({{"細目", "配管"}, {"數量", "5"}, {"單價", "25.5"}});
    // Each line break moves on to the next field, so the empty entry skips one and 李監工 lands in
    // attention2.
    office.when("attentionc", [](Screen contacts) { contacts.type("王主任\n0912\n\n李監工").key(Qt::Key_Escape); });
    office.answer(rt::Answer::Yes);
    screen.press("更多聯絡資料").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), savedQuestion);
    EXPECT_EQ(stored({cont1.engeno, cont1.amount, cont1.tax, cont1.tamount, cont1.tel1, cont1.atel, cont1.attention2}),
              Texts{"C00001 128 6 134 02-2700 0912 李監工"});
    EXPECT_EQ(stored({citem.engeno, citem.edname, citem.ctmno, citem.tradedate}), Texts{"C00001 配管 K001 2024-05-15"});
    EXPECT_EQ(stored({enge.engeno, enge.amount}), Texts{"C00001 134"});
    // After the yes, the screen is already on another new contract with the next number.
    EXPECT_EQ(screen.text("工程代號"), "C00002");
}

TEST_F(Entry, ARefusedNumberOrDateKeepsTheEntry) {
    // This row takes the number that the new contract is about to use. The first F3 is therefore
    // refused, and the second saves the same entry, 廠房 included, as C00002.
    office.store(headerRow("C00001").set(cont1.dmark, 2));
    Screen screen = office.open("cont1").press("新增").type("工程名稱", "廠房").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此單號已存在,請重新存檔!"});
    EXPECT_EQ(screen.focused(), "簽約日期");
    EXPECT_EQ(screen.key(Qt::Key_F3).text("工程代號"), "C00002");
    EXPECT_EQ(office.messages(), savedQuestion);

    contract::numbering.modeSetting.set("1");
    screen.press("新增").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"請輸入單號"});

    contract::numbering.modeSetting.set("3");
    office.answer(rt::Answer::Cancel);
    // Delete empties the date. Leaving the field and pressing F3 each complain, hence the same
    // message twice, and nothing is stored.
    screen.press("還原").press("新增").key(Qt::Key_Delete).type("\n").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), (Said{"合約日期未輸入", "合約日期未輸入"}));
    EXPECT_EQ(screen.mode(), Mode::Add);
    EXPECT_EQ(stored({cont1.engeno, cont1.engename}), (Texts{"C00001", "C00002 廠房"}));
}

TEST_F(Entry, AFailedSaveShowsTheFirstContractAndAFailedDeleteTheLast) {
    office.store({headerRow("A"), headerRow("B"), headerRow("C"), db::Row(enge).set(enge.engeno, "A")});
    Screen screen = office.open("cont1").press("下筆").press("修改");
    // Writes to enge fail until the end of the test, so this one object breaks both the save of B
    // and the delete of A.
    const test::FailingWrites broken(office.data(), enge);
    EXPECT_EQ(screen.key(Qt::Key_F3).text("工程代號"), "A");
    office.answer(rt::Answer::Yes);
    EXPECT_EQ(screen.press("刪除").text("工程代號"), "C");
    EXPECT_EQ(office.messages(), (Said{"存檔不成功,請重存!001000", "是否確定刪除?", "存檔不成功!請重存!"}));
}

TEST_F(Entry, ACopyIsUnbilledAndSubLinesStayWithTheirLine) {
    office.store({headerRow("C1", 2), lineRow("C1", 1, "配管").set(citem.shipqty, 1).set(citem.debtamt, 9),
                  lineRow("C1", 2, "配線"), subLineRow("C1", 2, "電線")});
    Screen screen = office.open("cont1").press("修改");
    // The copy of row 0 goes to the end as row 2 with key 3. Item number 0 on row 1 drops 配線 at
    // the save, and its sub-line 電線 goes too. Key_Down on the last row then adds row 3, which gets
    // key 4.
    screen.clickCell(0, "細目").press("覆製一行").typeCell(1, "項次", "0").clickCell(2, "細目").key(Qt::Key_Down);
    office.when("cont1i", [](Screen materials) {
        materials.addLine({{"材料名稱", "燈泡"}, {"數量", "2"}, {"單價", "9"}}).key(Qt::Key_F3);
    });
    // Renumbering the line to 9 after its sub-line was entered must not part them: they are joined
    // by pkno 4, not by the item number.
    screen.typeCell(3, "細目", "燈具").doubleClickCell(3, "細項").typeCell(3, "項次", "9").key(Qt::Key_F3);
    EXPECT_EQ(stored({citem.pkno, citem.edname, citem.shipqty, citem.debtamt, citem.iqty}),
              (Texts{"1 配管 1 9 0", "3 配管 0 0 0", "4 燈具 0 0 1"}));
    EXPECT_EQ(stored({citemi.engeno, citemi.pkno, citemi.goodname}), Texts{"C1 4 燈泡"});
}

TEST_F(Entry, NoKeyIsLostOrStraysWhenTheOnlyLineHasBeenDropped) {
    office.when("cont1ip", [](Screen schedule) { schedule.key(Qt::Key_Escape); });
    Screen screen = office.open("cont1").press("新增").addLine({}).press("分期付款");
    EXPECT_EQ(screen.rowCount(), 0);
    // With no row left, the first key has to create one. A letter p left behind by Alt+P in either
    // cell would break the match with 5ab.
    screen.type("5").key(Qt::Key_P, Qt::AltModifier).type("\n\n\nab").key(Qt::Key_P, Qt::AltModifier).type("\n");
    EXPECT_EQ(screen.cell(0, "項次") + screen.cell(0, "細目"), "5ab");
}

// Stores quotation Q1 with keys and item numbers that run against the order of storing: 門 goes in
// first with key 9 and number 2, then 窗 with key 4 and number 1. A test can so tell which order a
// contract follows.
struct FromQuotation : ContractTest {
    FromQuotation() {
        const auto line = [](int key, int number, const QString& detail) {
            db::Row row = db::Row(qitem).set(qitem.quotno, "Q1").set(qitem.pkno, key).set(qitem.sortno, number);
            return row.set(qitem.edname, detail).set(qitem.tradeqty, 2).set(qitem.saleprice, 50);
        };
        db::Row header = db::Row(quot).set(quot.quotno, "Q1").set(quot.tradedate, signingDay).set(quot.clsmark, 1);
        header.set(quot.imaxno, 9);
        db::Row subLine = db::Row(qitemi).set(qitemi.quotno, "Q1").set(qitemi.pkno, 4).set(qitemi.line_no, 7);
        office.store({header.set(quot.engename, "廠房").set(quot.ctmno, "K001").set(quot.taxmark, 1), line(9, 2, "門"),
                      line(4, 1, "窗"), subLine.set(qitemi.goodname, "玻璃").set(qitemi.pquan2, 1.5_d)});
    }
    // The handler must be in place before the press, because the press opens the window it fills
    // in.
    void take(Screen& screen, const QString& number) {
        office.when("quotsfmt", [=](Screen query) { query.type("估價單號", number).press("確定"); });
        screen.press("代估價單");
    }
};

TEST_F(FromQuotation, ItsLinesComeInStoredOrderUnderNewKeys) {
    // An unsaved edit of the same quotation on another screen must neither reach the contract,
    // which gets the stored 廠房, nor be lost.
    Screen other = office.open("quot").press("修改").type("工程名稱", "還沒存的名稱");
    Screen screen = office.open("cont1").press("新增");
    take(screen, "Q1");
    EXPECT_EQ(screen.text("客戶名稱"), "大同建設");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), savedQuestion);
    // Two lines of 2 × 50 make 200, and tax of 10 brings 210. The quotation's clsmark of 1 and
    // imaxno of 9 are not carried over; imaxno becomes 2, the highest key given here.
    EXPECT_EQ(stored({cont1.quotno, cont1.engename, cont1.tamount, cont1.clsmark, cont1.imaxno}),
              Texts{"Q1 廠房 210 0 2"});
    EXPECT_EQ(stored({citem.sortno, citem.pkno, citem.edname, citem.quotno}), (Texts{"1 1 門 Q1", "2 2 窗 Q1"}));
    // The sub-line follows 窗 from key 4 to its new key 2, and its own line_no 7 becomes 1.
    EXPECT_EQ(stored({citemi.pkno, citemi.line_no, citemi.goodname, citemi.pquan2}), Texts{"2 1 玻璃 1.5"});
    EXPECT_EQ(other.text("工程名稱"), "還沒存的名稱");
    EXPECT_FALSE(screen.press("修改").allows("代估價單"));
}

TEST_F(FromQuotation, ALineInsertedIntoTheSavedQuotationIsStoredAfterTheOthers) {
    Screen quotation = office.open("quot").press("修改");
    // The new line is second on the screen but comes last in the contract. Were the save to delete
    // and rewrite all rows in screen order, 紗窗 would come between the other two.
    quotation.clickCell(0, "細目").press("插入一行").typeCell(1, "細目", "紗窗").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    Screen screen = office.open("cont1").press("新增");
    take(screen, "Q1");
    EXPECT_EQ(screen.column("細目"), (Texts{"門", "窗", "紗窗"})) << "the others stay the rows they were";
}

TEST_F(FromQuotation, AnUnknownNumberOrANoChangesNoLine) {
    Screen screen = office.open("cont1").press("新增").addLine({{"細目", "舊"}});
    take(screen, "Q9");
    EXPECT_EQ(office.messages(), (Said{"此資料不在檔內", "資料不在檔內", "此資料不在檔內"}));
    EXPECT_EQ(screen.text("估價單號"), "");
    // No answer was set up, so the question about replacing the existing line counts as a no.
    take(screen, "Q1");
    EXPECT_EQ(office.messages(), Said{"此單已有資料,是否刪除重新抓入"});
    EXPECT_EQ(screen.column("細目"), Texts{"舊"});
}

TEST_F(Entry, AnImportKeepsNamelessRowsThatHaveAQuantity) {
    Screen screen = editContract();
    // The second data row has neither name nor quantity and is not stored, yet it uses up number 2
    // and key 4. The third is kept for its quantity of 2, as number 3 with key 5. Keys go on after
    // the replaced lines' 1 and 2.
    const QString path = office.write("a.csv", "頭\n,,甲,1,5\n,,,0,3\n,,,2,7\n");
    office.when("quotin", [&](Screen dialog) { dialog.choose("CSV").type("匯入檔案名稱", path).press("匯入"); });
    office.answer(rt::Answer::Yes);
    screen.press("檔案匯入").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此工程合約已有資料,是否刪除重新抓入"});
    EXPECT_EQ(stored({citem.sortno, citem.pkno, citem.edname}), (Texts{"1 3 甲", "3 5"}));
    EXPECT_EQ(stored({citemi.pkno}), Texts{});
}

TEST_F(Entry, TheWindowsOfALineWriteIntoIt) {
    Screen screen = editContract();
    office.when("cont2", [](Screen detail) { detail.type("細目內容", "配管及試壓").key(Qt::Key_Escape); });
    screen.rightClickCell(0, "細目");
    office.when("catfform", [](Screen files) {
        files.type("說明(4)", "施工前").type("照片檔名", "none.jpg").rightClick("照片檔名").key(Qt::Key_Escape);
    });
    screen.clickCell(1, "附件").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"附件none.jpg不存在,無法開啟"});
    EXPECT_EQ(stored({citem.edname, citem.atfname1, citem.atrem4}), (Texts{"配管及試壓", "配線 none.jpg 施工前"}));

    const test::Desktop desktop;
    // Once the file exists, the bare name stored in the line has to open as this full path.
    const QString picture = office.write("none.jpg", "x");
    office.when("catfform", [](Screen files) { files.rightClick("照片檔名").key(Qt::Key_Escape); });
    screen.clickCell(1, "附件");
    EXPECT_EQ(desktop.opened, Texts{picture});
}

TEST_F(Entry, APicturePathTooLongForItsFieldIsRefusedAndNotCut) {
    Screen screen = editContract();
    office.when("catfform", [](Screen files) { files.doubleClick("照片檔名").key(Qt::Key_Escape); });
    // The file name alone has 44 characters. The field must stay empty, since a shortened path
    // would point to a different file.
    office.whenChoosing(office.write(QString(40, u'x') + ".jpg", "x"));
    screen.clickCell(0, "附件").key(Qt::Key_F3);
    EXPECT_THAT(office.messages().join("").toStdString(), testing::HasSubstr("路徑太長"));
    EXPECT_EQ(stored({citem.atfname1}), (Texts{"", ""}));
}

TEST_F(Entry, TheDealWindowAndTheInquiryWorkOnTheirOpenersContract) {
    office.store(db::Row(st::sup).set(st::sup.supno, "V1"));
    Screen screen = editContract();
    office.when("cont1m", [](Screen deal) {
        deal.type("保證票金額", "5000").type("進貨廠商", "V9").type("進貨廠商", "V1").press("確定");
    });
    screen.form().open("cont1m", {static_cast<int>(Mode::Edit)});
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});

    // This change stays unsaved in the opener's buffer. The inquiry must still list the stored 電線,
    // and it opens in Browse although Edit is passed to it.
    screen.form().bufferOf(citemi)->set(citemi.goodname, "還沒存");
    office.when("cont1srh", [](Screen inquiry) {
        EXPECT_EQ(inquiry.mode(), Mode::Browse);
        inquiry.doubleClickCell(1, "細項").clickCell(0, "附件").press("結束查詢");
    });
    office.when("cont1i2", [](Screen materials) {
        EXPECT_EQ(materials.column("材料名稱"), Texts{"電線"});
        materials.key(Qt::Key_Escape);
    });
    office.when("catfform2", [](Screen files) { files.key(Qt::Key_Escape); });
    screen.form().open("cont1srh", {static_cast<int>(Mode::Edit)});
    screen.key(Qt::Key_F3);
    EXPECT_EQ(stored({cont1.ckproamo, cont1.supno}), Texts{"5000 V1"});
}

} // namespace
