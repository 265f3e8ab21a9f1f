// The customer, goods and supplier screens, as a clerk works in them.
#include "data/eg/codes.h"
#include "data/st/counters.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/references.h"
#include "data/st/suppliers.h"
#include "masterdata/codes.h"
#include "runtime/numbering.h"
#include "runtime/telephone.h"
#include "support/office/office.h"

#include <QProcess>

using namespace st;
using masterdata::customerCodes;
using masterdata::goodsCodes;
using test::Screen;

namespace {

// What a successful save says, and nothing besides. Reading the messages also empties them, so
// each comparison covers only what was said since the last reading.
const Said saved{"存檔完畢!是否繼續"};

db::Row customer(const QString& code, const QString& name = {}) {
    return db::Row(ctm).set(ctm.ctmno, code).set(ctm.ctmname, name);
}

db::Row item(const QString& code, const QString& name = {}) {
    return db::Row(goods).set(goods.goodno, code).set(goods.goodname, name);
}

// Turns both outcomes into text, so that one table can hold codes and refusals alike. Only an
// Error counts as a refusal; anything else thrown fails the test.
QString refusalOf(const masterdata::CodeNumbering& numbering, const QString& typed) {
    try {
        return "took " + numbering.take(typed);
    } catch (const Error& error) {
        return error.message();
    }
}

// Starts both numberings in mode 1, where the clerk types the code. Tests of drawn codes switch to
// 0 for serials or 2 for groups before they open a screen or take a code.
struct MasterRecords : testing::Test {
    MasterRecords() {
        customerCodes.mode.set("1");
        goodsCodes.mode.set("1");
    }
    test::Office office;
};

TEST_F(MasterRecords, ASerialCodePassesTheHighestStoredOneOfItsShape) {
    customerCodes.mode.set("0");
    customerCodes.prefix.set("A");
    rt::setLastNumber(baseqno.ctmseqno, "A00041");
    // Only A00057 has the shape of the counter, an A and five digits. The others have four digits,
    // a letter among the digits, six digits, or another prefix, and must not raise the serial.
    office.store({customer("A00057"), customer("A0099"), customer("A000X7"), customer("A000999"), customer("B00090")});

    auto screen = office.open("ctm");
    screen.press("新增");
    // The new entry shows the counter plus one. The code is settled only on saving, when the
    // stored A00057 pushes it on to A00058.
    EXPECT_EQ(screen.text("客戶代號"), "A00042");
    EXPECT_EQ(screen.focused(), "客戶名稱");
    screen.type("大安建設").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(office.stored(ctm.ctmno, "A00058")[ctm.paytrem], "期票");
    EXPECT_EQ(rt::lastNumber(baseqno.ctmseqno), "A00058");

    screen.press("修改").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(rt::lastNumber(baseqno.ctmseqno), "A00058") << "an edit draws no code";

    // After A99999 the next serial would need a sixth digit, so the draw is refused, and the
    // counter must stay where the last good draw left it.
    office.store(customer("A99999"));
    EXPECT_EQ(refusalOf(customerCodes, {}), "流水號已用完,請改用其他編號方式");
    EXPECT_EQ(rt::lastNumber(baseqno.ctmseqno), "A00058");
}

TEST_F(MasterRecords, AGroupGivesItsNextFreeSerialOrSaysWhyNot) {
    customerCodes.mode.set("2");
    customerCodes.groupDigits.set("3");
    office.store({customer("AB002"), customer("FULL999"),
                  db::Row(ctmkseq).set(ctmkseq.ckno, "FULL").set(ctmkseq.seqno, "998"),
                  db::Row(ctmkseq).set(ctmkseq.ckno, "OLD").set(ctmkseq.seqno, "0007")});
    // The order matters, as all entries draw from the same data. The first takes AB001; the second
    // passes over the stored AB002 and takes AB003, the blank after the question mark being
    // ignored. Without a question mark the text is the code itself. Seven letters and three digits
    // still fit, eight do not, and four Chinese characters are too long as well, so they count for
    // more than one place each.
    const std::pair<const char*, const char*> cases[] = {
        {"?AB", "took AB001"},
        {"? AB", "took AB003"},
        {"AB", "took AB"},
        {"?ABCDEFG", "took ABCDEFG001"},
        {"?ABCDEFGH", "ABCDEFGH長度超過允許範圍,請修正!"},
        {"?北中南東", "北中南東長度超過允許範圍,請修正!"},
        {"?OLD", "此群組流水碼應為4碼,不可變更為3碼,請重新輸入群組代號!"},
        {"?FULL", "FULL群組流水碼已用完,請重新輸入群組代號!"},
    };
    for (const auto& [typed, outcome] : cases)
        EXPECT_EQ(refusalOf(customerCodes, typed), outcome);
    EXPECT_EQ(office.stored(ctmkseq.ckno, "AB")[ctmkseq.seqno], "003");
    // The next serial, 999, belongs to a stored customer, so the group is used up. The refusal
    // must not move its counter.
    EXPECT_EQ(office.stored(ctmkseq.ckno, "FULL")[ctmkseq.seqno], "998");
}

TEST_F(MasterRecords, WorkstationsTakingCodesAtOnceNeverGetTheSameOne) {
    constexpr int takes = 20;
    // The stored codes lie in the way on purpose: the group has to skip 005, while the goods
    // serial has to start after 00003.
    office.store({customer("AB005"), item("G00003")});
    std::array<QProcess, 4> workstations;
    // Separate processes on the same data folder, because threads in one program would not show
    // whether the locking holds between workstations.
    for (QProcess& workstation : workstations)
        workstation.start(QCoreApplication::applicationDirPath() + "/code_taker",
                          {office.path(), QString::number(takes)});
    // Each process writes a line once it is up. Waiting for all of them before releasing any makes
    // the draws overlap; otherwise the first could be done before the last had started.
    for (QProcess& workstation : workstations)
        ASSERT_TRUE(workstation.waitForReadyRead()) << workstation.readAllStandardError().toStdString();
    for (QProcess& workstation : workstations) // all have started, and wait for this
        workstation.closeWriteChannel();

    QStringList drawn, expected;
    for (QProcess& workstation : workstations) {
        workstation.waitForFinished(120'000);
        ASSERT_EQ(workstation.exitCode(), 0) << workstation.readAllStandardError().toStdString();
        // The first line is the sign of readiness, not a code, and is dropped.
        drawn << QString(workstation.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(1);
    }
    // Four workstations with 20 takes each draw 80 codes of either kind. With 005 skipped the
    // group runs from 001 to 081, and the goods run from 00004 to 00083.
    for (int serial = 1; expected.size() < takes * std::ssize(workstations); ++serial) {
        if (serial != 5)
            expected << QString::asprintf("AB%03d", serial);
    }
    for (int serial = 4; serial <= 3 + takes * std::ssize(workstations); ++serial)
        expected << QString::asprintf("G%05d", serial);
    // The order in which the processes draw is open, so both lists are sorted. Their equality then
    // rules out a code drawn twice as well as a gap.
    drawn.sort();
    expected.sort();
    EXPECT_EQ(drawn, expected);
    // The first draws of a new group may coincide, and must still leave a single counter row.
    EXPECT_EQ(office.data().count(db::from(ctmkseq)), 1);
    EXPECT_EQ(office.stored(ctmkseq.ckno, "AB")[ctmkseq.seqno], "081");
    EXPECT_EQ(rt::lastNumber(baseqno.goodseqno), "G00083");
}

TEST_F(MasterRecords, ARefusedCodeKeepsTheEntry) {
    goodsCodes.mode.set("2");
    goodsCodes.groupDigits.set("9");
    auto screen = office.open("goods");
    // The first save fails for want of a code. The second fails because twelve letters and nine
    // digits are too long. The name typed at the start must outlast both, as the save below stores
    // it.
    screen.press("新增").type("料件名稱", "PVC管").key(Qt::Key_F3).type("?ABCDEFGHIJKL").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said({"料件代號無法為空白,故不可存檔", "ABCDEFGHIJKL長度超過允許範圍,請修正!"}));
    screen.type("料件代號", "?P").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(office.stored(goods.goodno, "P000000001")[goods.goodname], "PVC管");
}

TEST_F(MasterRecords, ACopiedCustomerKeepsItsOwnCodeAndIsToldOfItsNamesake) {
    office.store(customer("K1", "大安建設").set(ctm.salesno2, "S1").set(ctm.deptno2, "D1").set(ctm.rem, "老客戶"));
    auto screen = office.open("ctm");
    // Only the missing code may be complained of: pressing Enter in a record under edit and then
    // undoing the edit must pass without a message.
    screen.press("修改").type("\n").press("還原").press("新增").press("複製");
    EXPECT_EQ(office.messages(), Said{"客戶代號無法為空白"});

    // K9 does not exist, so the prompt says so and stays open for K1.
    office.when("ctmcopy", [](Screen prompt) { prompt.type("K9\nK1\n\n"); });
    // The namesake is only pointed out, and the save still goes through.
    screen.type("客戶代號", "K2").press("複製").type("\n").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said({"此資料不在檔內", "有相同之客戶名稱,客戶代號為 K1"}) + saved);
    const db::Row copy = office.stored(ctm.ctmno, "K2");
    // The copy takes over the salesperson and the remark but leaves the department blank, hence
    // nothing between the two bars.
    EXPECT_EQ(copy[ctm.salesno2] + "|" + copy[ctm.deptno2] + "|" + copy[ctm.rem], "S1||老客戶");
}

TEST_F(MasterRecords, ACustomersPagesAreSavedAndUndoneWithIt) {
    office.store(
        {customer("K1"), db::Row(eg::egsales).set(eg::egsales.salesno, "S1").set(eg::egsales.salesname, "王小明")});
    rt::Setting{'2', 131, 2}.set("11");
    rt::Setting{'2', 143, 8}.set("工地");
    auto screen = office.open("ctm");
    // Outside an edit the page opens for reading only, so its field must refuse input.
    office.when("attention", [](Screen page) {
        EXPECT_FALSE(page.allows("聯絡人"));
        page.key(Qt::Key_Escape);
    });
    screen.press("contacts").press("修改");
    // This entry is undone with the record in the next step. The empty attention2 at the end shows
    // that a page's changes do not outlive 還原.
    office.when("attention", [](Screen page) { page.type("林主任").key(Qt::Key_Escape); });
    screen.press("contacts").press("還原").press("修改");

    office.when("ctmm", [](Screen page) { page.choose("國外").type("發票統編", "12345675").press("關閉"); });
    // Under the settings above, the first user field is hidden, the second goes by the caption 工地,
    // and the third keeps its standard caption.
    office.when("ctmsusr", [](Screen page) {
        EXPECT_FALSE(page.shows("自定(C1)"));
        page.type("工地", "內湖").type("自定(C3)", "甲").press("關閉");
    });
    screen.press("details").press("自定頁").choose("工程業務", "S1");
    // The choice made on the details page must show on the main screen before anything is saved.
    EXPECT_EQ(screen.text("區域別"), "國外");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    const db::Row stored = office.stored(ctm.ctmno, "K1");
    EXPECT_EQ(QStringList({stored[ctm.attention2], stored[ctm.ctmidno], stored[ctm.udcname2], stored[ctm.udcname3],
                           stored[ctm.salesno2]}),
              QStringList({"", "12345675", "內湖", "甲", "S1"}));
}

TEST_F(MasterRecords, ACustomerIsFoundByOneCriterionNarrowedByUserFields) {
    office.store({customer("K1", "大安建設").set(ctm.idno, "22"), customer("K2", "大同電機").set(ctm.idno, "11"),
                  customer("K3", "大有營造").set(ctm.idno, "33").set(ctm.udcname1, "北"),
                  customer("K4").set(ctm.idno, "11")});
    rt::Setting{'2', 130}.set("1");
    rt::Setting{'2', 298}.set("1");
    auto screen = office.open("ctm");
    // Sets the clerk's answers before 查詢 opens the window, then gives the code of the customer the
    // screen ends up on.
    const auto find = [&](std::function<void(Screen)> clerk) {
        office.when("ctmsfmt", std::move(clerk));
        return screen.press("查詢").text("客戶代號");
    };
    // Three names contain 大, and only K3 among them also has 北 in its first user field.
    EXPECT_EQ(find([](Screen ask) { ask.type("客戶名稱", "大").type("自定(C1)", "北").press("確定"); }), "K3");
    // No customer here has a telephone, so nothing can match, and the screen shows K1.
    EXPECT_EQ(find([](Screen ask) { ask.type("電話", "02").press("確定"); }), "K1");
    // Typing a tax ID shuts off the other criteria. K2 and K4 share the number 11, and K2 comes
    // first.
    EXPECT_EQ(find([](Screen ask) {
                  ask.type("統一編號", "11");
                  EXPECT_FALSE(ask.allows("客戶名稱") || ask.allows("自定(C1)"));
                  ask.press("確定");
              }),
              "K2");
    // By code the next record would be K3.
    EXPECT_EQ(screen.press("下筆").text("客戶代號"), "K4") << "the navigator goes on in the order of the tax IDs";
}

TEST_F(MasterRecords, TheContactCentreButtonsWaitForItsWindows) {
    for (const auto& [name, mail, sms] : {std::tuple{"ctm", "郵件", "簡訊"}, {"sup", "傳郵件", "傳簡訊"}}) {
        Screen screen = office.open(name);
        const std::pair<const char*, const char*> buttons[] = {
            {mail, "addmail"}, {sms, "addmsg2"}, {"留言", "addmsg"}, {"撥號", "callout"}};
        // Compares with the registry rather than with a fixed answer, as another test in this
        // program registers some of these windows and they stay registered.
        for (const auto& [caption, window] : buttons)
            EXPECT_EQ(screen.allows(caption), ui::isRegistered(window)) << name << " " << caption;
    }
}

TEST_F(MasterRecords, ACallerIsShownAndHandedToTheContactCentre) {
    // Stands in for the contact centre's windows, which lie in another folder.
    static QStringList handed; // outlives the test, as the registry does
    handed.clear();
    for (const char* name : {"addmsg", "callout"})
        ui::registerScreen(name, [](const ui::Opening& opening) {
            handed << opening.arguments[0].text();
            auto window = std::make_unique<ui::FormSet>(opening, "");
            window->release();
            return window;
        });
    office.store(
        {customer("K1"), customer("K2").set(ctm.tel1, "02-1").set(ctm.mobtel, "09").set(ctm.tellist, "03,04,05")});
    rt::setting::callerIdMode.set("0");
    // The second argument identifies the call, and is what the message window is later handed.
    auto screen = office.open("ctm", {"K2", "M7"});
    EXPECT_TRUE(rt::calls().handling);
    // In mode 0 each button only gives a message, and no window is opened.
    screen.press("留言").press("撥號");
    EXPECT_EQ(office.messages().size(), 2);

    rt::setting::callerIdMode.set("3");
    screen.press("留言").press("留言").press("撥號").press("首筆").press("撥號");
    // The call's M7 goes out once, and a second message gets an empty text. Dialling hands over
    // four numbers at most, so 05 is left off. K1 has no number, so the last press hands over
    // nothing and gives a message.
    EXPECT_EQ(handed, QStringList({"M7", "", "02-1,09,03,04"}));
    EXPECT_EQ(office.messages(), Said{"未輸入任何電話可以撥號"});
    // Marks a line as busy, to show that leaving the screen clears the lines along with the call.
    rt::calls().lineBusy[2] = true;
    screen.press("離開");
    EXPECT_FALSE(rt::calls().handling || rt::calls().lineBusy[2]);
}

TEST_F(MasterRecords, AGoodsItemThatAPurchaseHasMovedMeanwhileIsEditedAgainAndKeepsItsStock) {
    office.store({item("G1").set(goods.quantity, 5), item("G2").set(goods.gbarcode, "471")});
    auto screen = office.open("goods");
    // G2 already has this barcode. That only draws a warning, and the edit goes on.
    screen.press("修改").type("條碼編號", "471").type("標準售價", "120");
    // The purchase is committed after the clerk began editing, so the screen still holds a stock
    // of 5 while the data says 8.
    db::Transaction purchase(office.data());
    purchase.updateAll(goods, goods.goodno == "G1", [](db::Row& row) { row.add(goods.quantity, 3); });
    purchase.commit();
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said({"有相同之條碼編號,貨品代號為 G2", "存檔不成功!請檢查及重新輸入!(01111111111)"}));
    EXPECT_EQ(office.stored(goods.goodno, "G1")[goods.quantity], 8);
    // Nothing of the refused save may be stored, not even a price that the purchase never touched.
    EXPECT_EQ(office.stored(goods.goodno, "G1")[goods.listprice], 0);
    EXPECT_EQ(screen.mode(), ui::Mode::Browse);

    // Going back to the record reads it afresh, so this save passes, and it must not write the old
    // stock of 5 over the 8.
    screen.press("首筆").press("修改").type("標準售價", "120").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(office.stored(goods.goodno, "G1")[goods.quantity], 8);
    EXPECT_EQ(office.stored(goods.goodno, "G1")[goods.listprice], 120);
}

TEST_F(MasterRecords, OfTwoClerksEditingOneCustomerTheLaterSaveIsRefusedWhateverFieldItChanged) {
    office.store({customer("C1", "大安建設"), customer("C2", "信義營造")});
    auto screen = office.open("ctm");
    screen.press("修改").type("客戶名稱", "大安建設公司");
    db::Transaction other(office.data()); // the other clerk saves the telephone; a sale moves the credit used
    // Neither field is one that the first clerk changes. The refusal therefore has to rest on the
    // record as a whole.
    other.updateAll(ctm, ctm.ctmno == "C1", [](db::Row& row) { row.set(ctm.tel1, "02-2700").add(ctm.usecredit, 500); });
    other.commit();
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(01111111111)"});
    const db::Row stored = office.stored(ctm.ctmno, "C1");
    EXPECT_EQ(stored[ctm.ctmname], "大安建設");
    EXPECT_EQ(stored[ctm.tel1], "02-2700");
    EXPECT_EQ(stored[ctm.usecredit], 500);
    EXPECT_EQ(screen.text("客戶代號"), "C2") << "the last record is shown, as after any failed save";

    // Edited anew from the stored record, the customer keeps the other clerk's telephone beside
    // the new name.
    screen.press("首筆").press("修改").type("客戶名稱", "大安建設公司").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(office.stored(ctm.ctmno, "C1")[ctm.ctmname], "大安建設公司");
    EXPECT_EQ(office.stored(ctm.ctmno, "C1")[ctm.tel1], "02-2700");
}

TEST_F(MasterRecords, CostsAreHiddenFromThoseWhoMayNotSeeThem) {
    rt::setting::rightsControl.set("1");
    auto screen = office.open("goods");
    EXPECT_FALSE(screen.shows("平均成本") || screen.shows("標準成本") || screen.shows("最低成交價"));
    // The costs must stay hidden on the second page too, which is a window of its own.
    office.when("goodsn", [](Screen page) {
        EXPECT_FALSE(page.shows("平均成本"));
        page.press("關閉");
    });
    screen.press("MORE");
}

TEST_F(MasterRecords, APicturePathThatDoesNotFitIsRefusedWhole) {
    office.store(item("G1").set(goods.photopath, "old.jpg"));
    auto screen = office.open("goods");
    screen.press("修改");
    // The file name alone has over 60 characters, and the folder comes on top. The old path must
    // remain, since a shortened one would lead to no picture.
    office.whenChoosing(office.write(QString(60, u'x') + ".jpg", "x"));
    screen.press("請選一張圖形檔:");
    EXPECT_THAT(office.messages().join("").toStdString(), testing::HasSubstr("路徑太長"));
    EXPECT_EQ(screen.text("照片檔名"), "old.jpg");
    // Relies on the test folder having a path short enough for the field.
    const QString fits = office.write("p.jpg", "x");
    office.whenChoosing(fits);
    screen.press("請選一張圖形檔:").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(office.stored(goods.goodno, "G1")[goods.photopath].trimmed(), fits);
}

TEST_F(MasterRecords, GoodsPagesKeepTheLastGoodWeightAndTheLongTexts) {
    office.store(item("G1"));
    // Fixes the day, so that the date filled in by a click can be compared.
    office.setToday({2024, 5, 15});
    rt::Setting{'1', 282}.set("1");
    rt::Setting{'2', 121, 8}.set("色號");
    auto screen = office.open("goods");
    screen.press("修改");
    // 2/3 gives 0.6667, rounded to four places. The next result is too large and the last divides
    // by zero; each gives a message and leaves the weight alone. The formula is stored as last
    // typed, so 1/0 ends up beside 0.6667.
    office.when("getgw", [](Screen page) {
        page.type("計算式:", "2/3")
            .press("試算")
            .type("計算式:", "99999*99999")
            .press("試算")
            .type("計算式:", "1/0")
            .press("試算")
            .press("確定");
    });
    screen.press("算");
    EXPECT_EQ(office.messages().size(), 2);

    office.when("goodsn", [](Screen page) { page.click("建檔日期").press("詳細規格").press("關閉"); });
    // Opened by 詳細規格 from within the goodsn page, so both handlers have to be set before MORE is
    // pressed.
    office.when("editdesc", [](Screen page) {
        EXPECT_EQ(page.form().windowTitle(), "G1 料件規格說明");
        page.type("耐壓").press("關閉");
    });
    office.when("goodsusr", [](Screen page) { page.type("色號", "R1").press("關閉"); });
    screen.press("MORE").press("自定頁").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    const db::Row stored = office.stored(goods.goodno, "G1");
    EXPECT_EQ(stored[goods.unitgw], 0.6667_d);
    EXPECT_EQ(stored[goods.datadate], QDate(2024, 5, 15));
    EXPECT_EQ(
        QStringList({stored[goods.ugwexpress], stored[goods.desc11], stored[goods.desc12], stored[goods.udcname30]}),
        QStringList({"1/0", "耐壓", "", "R1"}));
}

TEST_F(MasterRecords, GoodsAreFoundByAllCriteriaTogetherAndShowTheirStock) {
    const QString longKind = "電線電纜類材料";
    // Only G3 meets both criteria. G1 contains ab but has no category, and G2 has the category but
    // spells its name in capitals. The warehouses are stored in reverse to show that the list
    // sorts them.
    office.store({item("G1", "Xab1"), item("G2", "AB").set(goods.kindno, longKind),
                  item("G3", "ab").set(goods.kindno, longKind),
                  db::Row(eg::gkind_eg).set(eg::gkind_eg.kindno, longKind),
                  db::Row(dgoods).set(dgoods.goodno, "G3").set(dgoods.stno, "W2"),
                  db::Row(dgoods).set(dgoods.goodno, "G3").set(dgoods.stno, "W1")});
    auto screen = office.open("goods");
    office.when("goodsfmt", [&](Screen ask) {
        // The first 確定 comes with no criterion; it gives a message and leaves the window open for
        // the real search.
        ask.press("確定").type("料件名稱", "ab").choose("料件類別", longKind).press("確定");
    });
    office.when("looksqty", [](Screen list) {
        EXPECT_EQ(list.column("庫別代號"), QStringList({"W1", "W2"}));
        list.type("\n");
    });
    screen.press("查詢").press("查詢各個分倉庫存");
    office.when("goodsfmt", [](Screen ask) { ask.type("料件名稱", "zz").press("確定"); });
    screen.press("查詢").press("查詢各個分倉庫存");
    EXPECT_EQ(office.messages(), Said({"未輸入任何條件", "查無此資料", "無分倉庫存"}));

    // G1 is taken, so the prompt says so and asks again. G4 is free and becomes the result.
    EXPECT_EQ(office.run("goodadd", {}, [](Screen prompt) { prompt.type("G1\nG4\n\n"); }), "G4");
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"});
}

TEST_F(MasterRecords, ASuppliersAddressesAreComposedAndCopiedByKeys) {
    const auto node = [](const char* number, const char* parent, const char* name) {
        return db::Row(addr)
            .set(addr.serno, number)
            .set(addr.fatherno, parent)
            .set(addr.name, name)
            .set(addr.areano, "106");
    };
    // Each place names its parent by number, which makes a tree of three levels: city, district,
    // road.
    office.store(
        {node("100001", "", "台北市"), node("200001", "100001", "大安區"), node("300001", "200001", "仁愛路")});
    auto screen = office.open("sup");
    screen.press("新增").type("\n永豐水電材料行\n發票地\n");
    office.when("getaddr", [](Screen composer) {
        composer.press("縣市").press("鄉鎮市區").press("路村街").press("三").press("段").type("5號\n\n");
    });
    // One list opens for each level, and each opening needs a handler of its own. Every list has a
    // single entry, which Enter takes.
    for (int level = 0; level < 3; ++level)
        office.when("seekcity1", [](Screen list) { list.type("\n"); });
    // The button has no caption to press it by, so it is reached as a child of the address field.
    static_cast<ui::Button*>(screen.control("公司地址").findChild<ui::Control*>())->press();
    // Typing goes on behind the composed address. Here F3 does not save: a save without a code
    // would have added a second complaint to the one checked below. After F3 and F4 the factory
    // address holds the composed text, and the invoice address keeps its own.
    screen.type("2樓").key(Qt::Key_F3).key(Qt::Key_F4);
    const QString composed = "106  台北市大安區仁愛路三段5號2樓";
    EXPECT_EQ(
        QStringList({screen.text("發票地址"), screen.text("工廠地址"), screen.text("郵遞區號"), screen.text("簡稱")}),
        QStringList({"發票地", composed, "106", "永豐水電"}));

    // F5 puts the invoice address into the company address, as the stored record shows at the end.
    screen.key(Qt::Key_F5).press("存檔");
    EXPECT_EQ(office.messages(), Said{"廠商代號無法為空白,故不可存檔"});
    // After the refusal the cursor stands in the code field, so V1 can be typed without naming the
    // field.
    screen.type("V1").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(office.stored(sup.supno, "V1")[sup.addressc], "發票地");
    EXPECT_EQ(office.stored(sup.supno, "V1")[sup.datadate], rt::today());
}

} // namespace
