/*
 * Plays an office clerk at the piecework voucher, staff, staff search and work item screens, and
 * checks both what the screens show and what ends up in the database. The tests share a fixture
 * that sets up the firm; they type, click and save through the office object and then compare the
 * messages, the cells and the rows read by stored(). A dialog is answered by a handler registered
 * with office.when() before the action that opens it, so the lines after that action already see
 * its result. Other workstations are played by storing vouchers or rows directly while a screen is
 * in the middle of an edit.
 */
#include "data/sa/employees.h"
#include "firm.h"
#include "support/office/office.h"

#include <QTest>

namespace test {
namespace {

using namespace sa;
using rt::Answer;
using ui::Mode;
using List = QStringList;

class Clerk : public testing::Test {
protected:
    Clerk() { foundFirm(office); }

    // Returns the cells in the fixed order of the headers below, so a whole voucher line compares
    // with one list: staff code, name, quantity, price, income, tax, net, work item name.
    static List line(const Screen& voucher, int row) {
        List shown;
        for (const QString& header : {"員工代號", "員工名稱", "數量", "單價", "所得額", "稅額", "淨額", "項目名稱"})
            shown << voucher.cell(row, header);
        return shown;
    }

    Office office;
};

TEST_F(Clerk, WritesAVoucherWithAFlatTaxOnEveryLine) {
    auto voucher = office.open("qty");
    voucher.press("新增");
    EXPECT_EQ(voucher.text("單號"), "Q00001");
    EXPECT_FALSE(voucher.allows("單號")) << "a serial is drawn at save";
    EXPECT_EQ(voucher.text("日期"), "2024/06/15");
    voucher.addLine({{"員工代號", "S7"}});
    // Reading the messages also uses them up: the check after the save further down expects its
    // own message alone, without this one.
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    // The refused code S7 is still in the cell, so it is selected and deleted first. Two tabs in a
    // row pass over a cell without typing in it.
    voucher.key(Qt::Key_A, Qt::ControlModifier).key(Qt::Key_Delete).type("S2\t\t3\t1200\t\tW1\t");
    voucher.addLine({{"員工代號", "S1"}, {"數量", "1"}, {"單價", "1500"}, {"加工代號", "W2"}});
    EXPECT_EQ(line(voucher, 0), (List{"S2", "李大同", "3", "1,200", "3,600", "0", "3,600", "綁鋼筋"}));

    office.when("gettaxh", [](Screen rate) {
        EXPECT_EQ(rate.text("稅率"), "6.0");
        rate.press("確定");
    });
    voucher.rightClickHeader("稅額");
    // 6% of 3,600 is 216 and 6% of 1,500 is 90; the nets follow as 3,600 - 216 = 3,384 and 1,500 -
    // 90 = 1,410.
    EXPECT_EQ(voucher.column("稅額"), (List{"216", "90"}));
    EXPECT_EQ(voucher.column("淨額"), (List{"3,384", "1,410"}));
    // Income and net follow the new quantity but the tax does not: 2 x 1,500 = 3,000, less the old
    // 90, gives 2,910.
    voucher.typeCell(1, "數量", "2");
    EXPECT_EQ(line(voucher, 1), (List{"S1", "王小明", "2", "1,500", "3,000", "90", "2,910", "點工"}))
        << "the tax stays until a rate is applied again";

    voucher.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(voucher.mode(), Mode::Browse);
    EXPECT_EQ(stored({qtitem.tradeno, qtitem.salesno, qtitem.tradeqty, qtitem.tax, qtitem.fmt}),
              (List{"Q00001 S2 3 216 50", "Q00001 S1 2 90 50"}));
}

// Work items are kept in capitals, so a code typed in small letters names none: it is refused in its cell, as any
// code that is not on file, also by a save asked for from the cell, and the focus stays there.
TEST_F(Clerk, RefusesAWorkItemTypedInSmallLettersInItsCell) {
    auto voucher = office.open("qty");
    voucher.press("新增");
    // No tab follows the last code, so F3 arrives while the cell is still being edited and the
    // save itself has to bring about the check of the cell.
    voucher.key(Qt::Key_F6).type("S2\t\t3\t1200\t\tw1").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    EXPECT_EQ(voucher.focused(), "加工代號");
    voucher.key(Qt::Key_A, Qt::ControlModifier).key(Qt::Key_Delete).type("W1\t");
    EXPECT_EQ(line(voucher, 0), (List{"S2", "李大同", "3", "1,200", "3,600", "0", "3,600", "綁鋼筋"}));
    voucher.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    // One stored line shows that the refused save left nothing behind.
    EXPECT_EQ(stored({qtitem.salesno, qtitem.qitemno}), (List{"S2 W1"}));
}

// Another workstation has the voucher open as well. Whichever of the two changes the date and whichever adds a line,
// every stored line carries the voucher's number, date and income format, as the wage lists select lines by date.
TEST_F(Clerk, KeepsEveryLineOnTheVouchersDateAlsoOneThatAnotherWorkstationAdded) {
    ASSERT_TRUE(Voucher().line("S1", "W1", 1, 100).save());
    // Reads the database afresh at each call, so the same check can be repeated after every save.
    const auto lines = [] { return stored({qtitem.tradeno, qtitem.tradedate, qtitem.salesno, qtitem.fmt}); };
    auto voucher = office.open("qty");
    voucher.press("修改").type("日期", "2024/06/20");
    // Saved after the screen has begun its edit, so the screen does not know this line. Its save
    // must still move the line to the new date and then show it.
    ASSERT_TRUE(Voucher("Q00001").line("S2", "W2", 2, 50).save());
    voucher.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(lines(), (List{"Q00001 2024-06-20 S1 50", "Q00001 2024-06-20 S2 50"}));
    EXPECT_EQ(voucher.column("員工代號"), (List{"S1", "S2"}));

    voucher.press("修改").addLine({{"員工代號", "S2"}, {"數量", "1"}, {"單價", "900"}});
    // The other way round: the date now changes elsewhere while the screen adds a line. The clerk
    // has not touched the date, so the save must keep July 1 and put the new line on it too, not
    // write back the June 20 it was showing.
    ASSERT_TRUE(Voucher("Q00001").set(qty.tradedate, QDate(2024, 7, 1)).save());
    voucher.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(lines(), (List{"Q00001 2024-07-01 S1 50", "Q00001 2024-07-01 S2 50", "Q00001 2024-07-01 S2 50"}));
    EXPECT_EQ(voucher.text("日期"), "2024/07/01");

    // Added behind the screen's back once more. A delete that went by the lines on display would
    // leave this one without a voucher.
    ASSERT_TRUE(Voucher("Q00001").line("S1", "W2", 1, 10).save());
    office.answer(Answer::Yes);
    voucher.press("刪除");
    EXPECT_EQ(office.messages(), Said{"是否確定刪除?"});
    EXPECT_EQ(stored({qty.tradeno}) + lines(), List()) << "also the line that the screen has not shown";
}

TEST_F(Clerk, RoundsTheTaxOfOneLineFromItsIncomeAndOfAllLinesFromTheProduct) {
    rt::Setting{'1', 251}.set("1");
    // An income of 108.4 makes the two ways of rounding differ: 6% of the exact product is 6.504,
    // which gives 7, while 6% of the whole income 108 is 6.48, which gives 6.
    ASSERT_TRUE(Voucher().line("S1", "W1", 1, 108.4_d).save());
    auto voucher = office.open("qty");
    office.when("gettaxh", [](Screen rate) {
        // The voucher is only being browsed here, so the rate form opens but can do nothing except
        // be left. The same click is repeated below in edit mode.
        EXPECT_FALSE(rate.allows("稅率"));
        EXPECT_FALSE(rate.allows("確定"));
        rate.press("離開");
    });
    voucher.rightClickHeader("稅額");

    voucher.press("修改");
    office.when("gettaxh", [](Screen rate) { rate.press("確定"); });
    voucher.rightClickHeader("稅額");
    EXPECT_EQ(voucher.cell(0, "稅額"), "7") << "6.504";
    office.when("gettax", [](Screen tax) {
        EXPECT_EQ(tax.text("所得額"), "108");
        EXPECT_EQ(tax.text("稅額"), "7") << "at the line's own rate, held whole";
        tax.type("稅率", "6");
        EXPECT_EQ(tax.text("稅額"), "6") << "6.48";
        tax.press("確定");
    });
    voucher.rightClickCell(0, "稅額");
    EXPECT_EQ(voucher.cell(0, "稅額"), "6");
    // A rate of 0 takes the tax off again, so the net equals the whole income of 108.
    office.when("gettax", [](Screen tax) { tax.type("稅率", "0").press("確定"); });
    voucher.rightClickCell(0, "稅額");
    EXPECT_EQ(voucher.cell(0, "淨額"), "108");
}

TEST_F(Clerk, LoadsTheStaffStillEmployedTwiceAndFindsOneByName) {
    auto voucher = office.open("qty");
    voucher.press("新增");
    office.when("getallqty", [](Screen load) {
        EXPECT_EQ(load.text("員工代號從"), "S1");
        EXPECT_EQ(load.text("至"), "S3");
        load.type("加工項目", "W2").type("單價", "1500").press("確定");
    });
    voucher.press("帶入資料");
    EXPECT_EQ(voucher.column("員工代號"), (List{"S1", "S2"})) << "S3 leaves on the voucher's date";
    // Confirmed without typing a price, so the lines of this second load have 0. They are added
    // below the first ones, whose prices stay, and the same person may stand on several lines.
    office.when("getallqty", [](Screen load) { load.press("確定"); });
    voucher.press("帶入資料");
    EXPECT_EQ(voucher.column("員工代號"), (List{"S1", "S2", "S1", "S2"}));
    EXPECT_EQ(voucher.column("單價"), (List{"1,500", "1,500", "0", "0"}));

    office.when("getidno", [](Screen search) {
        search.type("中文姓名", "大同");
        EXPECT_FALSE(search.allows("身份證號"));
        search.press("確定");
    });
    voucher.rightClickCell(3, "員工代號");
    EXPECT_EQ(voucher.cell(3, "員工名稱"), "李大同");
    office.when("getidno", [](Screen search) {
        // The name has to be emptied first, because the identity number box is closed as long as a
        // name is in the other one.
        search.type("中文姓名", "");
        EXPECT_TRUE(search.allows("身份證號"));
        search.type("身份證號", "a123456789").press("確定");
    });
    voucher.rightClickCell(2, "員工代號");
    EXPECT_EQ(voucher.cell(2, "員工代號"), "S1") << "an identity number is matched exactly";
    voucher.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(stored({qtitem.salesno}), (List{"S1", "S2", "S1", "S2"}));
}

TEST_F(Clerk, RefusesATypedNumberThatAStoredVoucherCarriesAlsoWhenPicked) {
    // Stored before the setting is switched on, so this voucher still gets the serial Q00001,
    // which the typed number then collides with.
    ASSERT_TRUE(Voucher().line("S1", "W1", 1, 100).save());
    rt::Setting{'5', 100}.set("1");
    auto voucher = office.open("qty");
    voucher.press("新增");
    office.when("seekqty", [](Screen picker) {
        EXPECT_EQ(picker.cell(0, "工作名稱"), "綁鋼筋");
        picker.key(Qt::Key_Return);
    });
    // Picking the voucher puts its number in the field, and the tab out of the field sets off the
    // check. A picked number is thus refused just as a typed one is.
    voucher.doubleClick("單號").key(Qt::Key_Tab);
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"});
    // The focused field is named by its caption with the blanks in it, whereas the other calls
    // find the same field without them.
    EXPECT_EQ(voucher.focused(), "單        號");
    // With typed numbers an empty one is refused at the save; no serial is drawn in its place.
    voucher.type("單號", "").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"單號不可為空白，請確認。"});
    voucher.type("單號", "A-1").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(stored({qty.tradeno}), (List{"Q00001", "A-1"}));

    office.when("qtyfmt", [](Screen query) { query.type("計件單號", "Q00001").press("確定"); });
    voucher.press("查詢");
    EXPECT_EQ(voucher.text("單號"), "Q00001");
    office.when("lookqtybrs", [](Screen browse) { browse.key(Qt::Key_Return); });
    voucher.press("browbtn");
    EXPECT_EQ(voucher.text("單號"), "A-1");
}

TEST_F(Clerk, KeepsStaffAndRefusesACodeThatIsStoredMeanwhile) {
    auto staff = office.open("sales");
    EXPECT_EQ(staff.text("員工代號"), "S1");
    staff.press("新增");
    EXPECT_EQ(staff.text("到職日期"), "2024/06/15");
    staff.type("員工代號", "S2");
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"});
    staff.type("員工代號", "S4").type("員工名稱", "張三");
    // S4 was still free when it was typed, so the check at the field has passed and only the save
    // can find the duplicate.
    office.store(db::Row(sales).set(sales.salesno, "S4"));
    staff.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"});
    EXPECT_EQ(staff.mode(), Mode::Add);
    // The form stayed in add mode with its contents, so a new code is enough: the name typed for
    // S4 is stored with S5.
    staff.type("員工代號", "S5").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(stored({sales.salesno, sales.salesname}), (List{"S1 王小明", "S2 李大同", "S3 陳志強", "S4", "S5 張三"}));

    office.when("salessfmt", [](Screen query) {
        query.type("員工名稱", "小明");
        query.press("確定");
    });
    staff.press("查詢");
    EXPECT_EQ(staff.text("員工名稱"), "王小明");
    office.when("looksalesbrs", [](Screen browse) { browse.press("離開"); });
    staff.press("下筆").press("browbtn");
    EXPECT_EQ(staff.text("員工代號"), "S1") << "quitting the browse shows the first";
}

// One box at a time: an identity number answers the first staff member who has it, exactly; a part of either name,
// or nothing, lists by the Chinese name. Finding nobody, or leaving the list, gives no answer.
TEST_F(Clerk, FindsStaffByIdentityNumberOrAPartOfTheName) {
    // Shares the identity number with S1 and a part of each name with others, so that the searches
    // below have more than one match to choose from.
    office.store(db::Row(sales)
                     .set(sales.salesno, "S4")
                     .set(sales.salesname, "王大明")
                     .set(sales.esalesname, "Ma Lee")
                     .set(sales.idno, "A123456789"));
    const List boxes{"身份證號", "中文姓名", "英文姓名"};
    // What the search answers, or the staff that it lists.
    const auto found = [&](const QString& caption, const QString& typed, bool lists = false) {
        // Filled by the list's handler before it escapes. Escaping gives the search no answer, so
        // for a list the codes shown are returned instead of the answer.
        QString listed;
        if (lists)
            office.when("lookidno", [&](Screen list) {
                listed = list.column("員工代號").join(',');
                list.key(Qt::Key_Escape);
            });
        const std::optional<QString> answer = office.run("getidno", {}, [&](Screen search) {
            search.type(caption, typed);
            // Typing in one box closes the other two; with nothing typed all three stay open.
            for (const QString& other : boxes)
                EXPECT_EQ(search.allows(other), typed.isEmpty() || other == caption) << other.toStdString();
            search.press("確定");
        });
        return lists ? listed : answer.value_or("none");
    };
    EXPECT_EQ(found("身份證號", "A123456789"), "S1") << "the first of two";
    EXPECT_EQ(found("身份證號", "a123456789"), "none");
    // A single match is answered at once, while the next search matches both S1 and S4 and
    // therefore opens the list.
    EXPECT_EQ(found("中文姓名", "小明"), "S1");
    EXPECT_EQ(found("中文姓名", "明", true), "S4,S1");
    EXPECT_EQ(found("英文姓名", "lee"), "none");
    EXPECT_EQ(found("英文姓名", "Lee", true), "S4,S2") << "by the Chinese name";
    // This is not the order of the character codes, which would put 李 (U+674E) before 王 (U+738B).
    EXPECT_EQ(found("中文姓名", "", true), "S4,S1,S2,S3");
    // A search that finds nobody ends without a message.
    EXPECT_EQ(office.messages(), Said{});
}

TEST_F(Clerk, KeepsWorkItemsInCapitalsAndRefusesACodeTwice) {
    auto items = office.open("worktype");
    // The first line is stored under W3, in capitals; the second has a name but no code and is
    // left out of the save without a message.
    items.press("修改").addLine({{"工作項目", "w3"}, {"名稱", "綁模"}}).addLine({{"名稱", "無代號"}});
    items.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(stored({worktype.qitemno, worktype.qitemname}), (List{"W1 綁鋼筋", "W2 點工", "W3 綁模"}));

    // Rows count from 0, so this renames W3 to the code of the first row, and the save refuses the
    // clash within the list itself.
    items.press("修改").typeCell(2, "工作項目", "W1");
    items.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"});
    EXPECT_EQ(items.mode(), Mode::Edit);
    items.typeCell(2, "工作項目", "W4");
    // Stored only after W4 was typed, so the clash is with the database and not with a row on the
    // screen. The screen stays in edit mode in both cases.
    office.store(db::Row(worktype).set(worktype.qitemno, "W4"));
    items.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"}) << "stored by another workstation meanwhile";
    EXPECT_EQ(items.mode(), Mode::Edit);
}

} // namespace
} // namespace test
