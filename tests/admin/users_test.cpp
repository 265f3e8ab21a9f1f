// Users and their rights, from the screen to the login.
#include "admin/users.h"

#include "shell/login.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"
#include "support/print/print.h"

namespace {

using eg::useritem;
using eg::usermark;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

const QString goOn = "存檔完畢!是否繼續";

// The rights strings compared below have ten characters, 1 for given and 0 for withheld. The first
// seven stand for 可用, 新增, 查詢, 修改, 刪除, 列印 and 調整, so taking 刪除 away from a full string leaves
// 1111011111.
class Users : public testing::Test {
protected:
    void add(const QString& code, const QString& password = {}) {
        screen.press("新增").type("使用識別碼", code);
        if (!password.isEmpty())
            screen.type("使用者密碼", password);
        save();
    }
    // Reading the messages also takes them away, so a message that came up earlier has to be read
    // before this call or it fails the comparison. The expectation is not fatal: after a failed
    // save the test runs on.
    void save() {
        screen.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{goOn});
    }
    void toggle(const QString& function, const QString& right) { toggle(screen, function, right); }
    // Static, so that lambdas can call it for another screen without holding the fixture. The row
    // is the place of the function's number in the 代號 column.
    static void toggle(test::Screen& where, const QString& function, const QString& right) {
        where.clickCell(where.column("代號").indexOf(function), right);
    }
    db::Rows rightsOf(const QString& code) { return office.stored(eg::useritem_v.query({code})); }
    // Looks the function up without naming a user, so it suits tests in which one user alone has
    // rights rows.
    QString stored(const QString& function) { return office.stored(useritem.funno, function)[useritem.usright]; }
    std::string said() { return office.messages().join(u'|').toStdString(); }

    // Must stand before screen, whose initialiser calls office.open: members are built in the
    // order of their declaration.
    test::Office office;
    test::Screen screen = office.open("usermark");
};

TEST(MenuItems, AreTheMenusCellsInOrderUnderDistinctNames) {
    const db::Rows items = admin::menuitem();
    QStringList cells;
    QSet<QString> names;
    for (const db::Row& item : items) {
        cells << item[useritem.funno];
        names << item[useritem.funname];
    }
    EXPECT_EQ(names.size(), 107);
    EXPECT_TRUE(std::ranges::is_sorted(cells));
    // is_sorted lets equal neighbours pass. removeDuplicates returns how many entries it took out,
    // so 0 closes that gap.
    EXPECT_EQ(cells.removeDuplicates(), 0);
    EXPECT_EQ(cells.last(), "07-11");
}

TEST_F(Users, TheLoginTakesWhatTheScreenStored) {
    // The code is stored without its leading blank. The password has sixteen characters and the
    // login below succeeds with the first fifteen, so the X does not count.
    screen.press("新增").type("使用識別碼", " AMY").type("使用者密碼", "123456789012345X").press("顯示成本");
    toggle("03-01", "刪除");
    toggle("07-04", "可用");
    save();
    EXPECT_EQ(rightsOf("AMY").size(), 107);
    EXPECT_THAT(office.stored(usermark.logno, "AMY")[usermark.logid].toStdString(), Not(HasSubstr("123456789")));
    EXPECT_EQ(rightsOf("AMY").front()[useritem.logid], "");

    // logIn returns a value when it refuses, so nullopt is the successful outcome here and in the
    // tests below.
    EXPECT_NE(shell::logIn("AMY", ""), std::nullopt);
    EXPECT_EQ(shell::logIn("AMY", "123456789012345"), std::nullopt);
    EXPECT_TRUE(rt::user().seesCosts);
    EXPECT_EQ(rt::rights(1, 1), "1111111111");
    // Rights are asked for by the two halves of the function's number: 3 and 1 are 03-01, which
    // lost 刪除, its fifth character. Losing 可用 cleared all ten of 07-04.
    EXPECT_EQ(rt::rights(3, 1), "1111011111");
    EXPECT_EQ(rt::rights(7, 4), "0000000000");
}

TEST_F(Users, OpenGivesTheOtherRightsBackOnlyWhenNoneIsGiven) {
    screen.press("新增").type("使用識別碼", "AMY");
    for (const char* right : {"可用", "可用"})
        toggle("01-01", right);
    // The first 可用 clears the row, 查詢 gives one right back, and the second 可用 finds a right given
    // and adds just itself: 1010000000. On 01-01 nothing was given in between, so all ten return.
    for (const char* right : {"可用", "查詢", "可用"})
        toggle("01-02", right);
    save();
    EXPECT_EQ(stored("01-01"), "1111111111");
    EXPECT_EQ(stored("01-02"), "1010000000");
}

TEST_F(Users, APasswordChangesOnlyWhenOneIsTyped) {
    add("AMY", "first");
    EXPECT_EQ(screen.press("修改").text("使用者密碼"), "");
    screen.type("使用者密碼", "undone").key(Qt::Key_F4);
    screen.press("修改").click("使用者密碼").type("名稱", "王小美");
    save();
    EXPECT_EQ(shell::logIn("AMY", "first"), std::nullopt);

    screen.press("修改").type("使用者密碼", " second ");
    save();
    EXPECT_EQ(shell::logIn("AMY", "second"), std::nullopt);

    // A character typed and deleted counts as emptying the field, unlike the mere click above, and
    // the screen asks before it drops the password. No has to come before Yes, since Yes removes
    // the password that No is shown to keep.
    for (const auto& [answer, password] : {std::pair{rt::Answer::No, "second"}, {rt::Answer::Yes, ""}}) {
        office.answer(answer);
        screen.press("修改").click("使用者密碼").type("x").key(Qt::Key_Backspace).key(Qt::Key_F3);
        EXPECT_THAT(said(), HasSubstr("是否取消此使用者的密碼"));
        EXPECT_EQ(shell::logIn("AMY", password), std::nullopt);
    }
}

TEST_F(Users, CodesThatTheLoginCouldNotTellApartAreRefused) {
    add("ACCOUNTANT1");
    screen.press("新增").key(Qt::Key_F3);
    EXPECT_EQ(said(), "使用識別碼不可空白");
    for (const auto& [code, refusal] : {std::pair{"ACCOUNTANT1", "此編號已存在檔內"},
                                        {" ACCOUNTANT1", "此編號已存在檔內"},
                                        {"ACCOUNTANT2", "前10碼與 ACCOUNTANT1 相同"}}) {
        screen.key(Qt::Key_A, Qt::ControlModifier).type(code).key(Qt::Key_F3);
        EXPECT_THAT(said(), HasSubstr(refusal));
        EXPECT_EQ(screen.focused(), "使用識別碼");
    }

    // The tab leaves the field while no similar code is stored. The row that arrives afterwards is
    // caught because the save checks the code again; both codes share the ten letters SUPERVISOR.
    screen.key(Qt::Key_A, Qt::ControlModifier).type("SUPERVISOR1\t");
    office.store(db::Row(usermark).set(usermark.logno, "SUPERVISOR2")); // on another workstation
    screen.key(Qt::Key_F3);
    EXPECT_THAT(said(), HasSubstr("前10碼與 SUPERVISOR2 相同"));
    screen.key(Qt::Key_A, Qt::ControlModifier).type("BOSS");
    save();
    // ACCOUNTANT1 and BOSS have 107 rows each. The refused codes left none, and SUPERVISOR2 was
    // stored without rights.
    EXPECT_EQ(office.data().count(db::from(useritem)), 2 * 107);
}

TEST_F(Users, RightsFollowTheirFunctionsByNameWhenTheMenuHasChanged) {
    db::Rows old = admin::menuitem();
    for (db::Row& item : old)
        item.set(useritem.logno, "AMY").set(useritem.ok1, false);
    old[0].set(useritem.funname, "舊名稱");
    // The name still belongs to 01-02, so the rights move there from 09-09. ok1 and ok2 are the
    // second and third characters, hence 1001111111 below. 01-01, whose old name the menu does not
    // know, gets all ten instead.
    old[1].set(useritem.funno, "09-09").set(useritem.ok2, false);
    old.push_back(db::Row(usermark).set(usermark.logno, "AMY"));
    office.store(old);

    screen.press("首筆").press("修改").key(Qt::Key_F4);
    EXPECT_EQ(said(), "檢核項目有更新,請再定義權限");
    // Undoing left the stored rows alone. 09-09 sorts after 07-11, the menu's last number, so it
    // is found at the back.
    EXPECT_EQ(rightsOf("AMY").back()[useritem.funno], "09-09");

    screen.press("修改");
    office.messages();
    save();
    EXPECT_EQ(rightsOf("AMY").size(), 107);
    EXPECT_EQ(stored("01-01"), "1111111111");
    EXPECT_EQ(stored("01-02"), "1001111111");
    EXPECT_EQ(stored("01-03"), "1011111111");
    screen.press("修改");
    EXPECT_EQ(office.notes().last(), "檢核項目完成");
}

TEST_F(Users, TwoAdministratorsWhoRebuildTheRightsForAChangedMenuKeepEachOthersChanges) {
    db::Rows old = admin::menuitem();
    for (db::Row& item : old)
        item.set(useritem.logno, "AMY");
    old[0].set(useritem.funname, "舊名稱");
    old.push_back(db::Row(usermark).set(usermark.logno, "AMY"));
    office.store(old);
    test::Screen other = office.open("usermark");
    screen.press("首筆");
    for (test::Screen* where : {&screen, &other}) {
        where->press("修改");
        EXPECT_EQ(said(), "檢核項目有更新,請再定義權限");
    }
    toggle(other, "01-03", "刪除");
    other.key(Qt::Key_F3);
    EXPECT_EQ(said(), goOn.toStdString());

    toggle("01-04", "調整");
    // Both screens rebuilt 01-01 and the other one has stored it by now, so a change to this row
    // is refused, and the change to 01-04 waits with it.
    toggle("01-01", "列印");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(said(), "功能 01-01 的權限已由其他工作站存入,請還原後重新修改") << "both rebuilt its row";
    EXPECT_EQ(screen.mode(), ui::Mode::Edit);
    // A second click puts 列印 back. With no change of its own left in 01-01, the save goes through
    // and keeps 01-03 from the other screen beside 01-04 from this one.
    toggle("01-01", "列印");
    save();
    EXPECT_EQ(rightsOf("AMY").size(), 107) << "one row for each function";
    EXPECT_EQ(stored("01-01"), "1111111111");
    EXPECT_EQ(stored("01-03"), "1111011111");
    EXPECT_EQ(stored("01-04"), "1111110111");
}

TEST_F(Users, OfTwoAdministratorsNeitherUndoesTheOtherAndTwoChangesOfOneFieldRefuseTheLater) {
    add("AMY");
    test::Screen other = office.open("usermark");
    using Edit = std::function<void(test::Screen&)>;
    const auto tick = [](const char* function, const char* right) {
        return [=](test::Screen& where) { toggle(where, function, right); };
    };
    struct Case {
        const char* name;
        Edit theirs;
        std::vector<Edit> ours;
        std::map<QString, QString> stored; ///< rights strings by function
        bool refused = false;
    };
    // The cases share one user and run in order, so each uses functions that the earlier ones left
    // alone. The refused case leaves the first screen editing, and a case after it could not begin
    // with 修改 as the others do.
    const std::vector<Case> cases{
        {"two rights of one function", tick("01-01", "新增"), {tick("01-01", "查詢")}, {{"01-01", "1001111111"}}},
        {"rights of two functions",
         tick("01-02", "刪除"),
         {tick("01-03", "列印")},
         {{"01-02", "1111011111"}, {"01-03", "1111101111"}}},
        {"one right, the same way",
         tick("01-04", "修改"),
         {tick("01-05", "調整"), tick("01-04", "修改")},
         {{"01-04", "1110111111"}, {"01-05", "1111110111"}}},
        {"the name, two ways",
         [](test::Screen& where) { where.type("名稱", "王小美"); },
         {tick("01-06", "調整"), [](test::Screen& where) { where.type("名稱", "王大美"); }},
         {{"01-06", "1111111111"}},
         true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        screen.press("修改");
        other.press("修改");
        each.theirs(other);
        other.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{goOn});
        for (const Edit& edit : each.ours)
            edit(screen);
        screen.key(Qt::Key_F3);
        if (each.refused) {
            EXPECT_EQ(office.messages(),
                      Said{"存檔不成功!請檢查及重新輸入!(01111111111)\n另一工作站已將名稱改為「王小美」。\n"
                           "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
            EXPECT_EQ(screen.mode(), ui::Mode::Edit);
            EXPECT_EQ(screen.text("名稱"), "王大美") << "the entry stays";
        } else {
            EXPECT_EQ(office.messages(), Said{goOn});
        }
        // Where both took 修改 away from 01-04 it stays off, 1110111111, and is not switched back.
        // In the refused case 01-06 keeps all its rights, since no part of that save is stored.
        for (const auto& [function, rights] : each.stored)
            EXPECT_EQ(stored(function), rights) << function.toStdString();
    }
    EXPECT_EQ(office.stored(usermark.logno, "AMY")[usermark.logname], "王小美");
}

TEST_F(Users, AFailedSaveLeavesTheOldRights) {
    add("AMY");
    for (const db::Table* table : std::initializer_list<const db::Table*>{&usermark, &useritem}) {
        // Built anew in each pass, so the user row fails in the first and the rights rows in the
        // second. Either way the screen returns to the stored values and can be edited again.
        const test::FailingWrites failing(office.data(), *table);
        screen.press("修改").type("名稱", "王小美");
        toggle("01-01", "可用");
        screen.key(Qt::Key_F3);
        EXPECT_THAT(said(), HasSubstr("存檔不成功"));
        EXPECT_EQ(stored("01-01"), "1111111111");
        EXPECT_EQ(screen.text("名稱"), "");
    }
}

TEST_F(Users, TheLastUserStaysWhileTheLoginIsOn) {
    add("AMY");
    add("BOB");
    rt::setting::rightsControl.set("1");
    // The screen stands on BOB, the last one added, so the first pass deletes him and the second
    // meets AMY alone. The question comes before the refusal, so each pass needs its answer.
    for (const char* expected : {"是否確定刪除?", "是否確定刪除?|已啟動密碼,不可刪除最後一位使用者"}) {
        office.answer(rt::Answer::Yes);
        screen.press("刪除");
        EXPECT_EQ(said(), expected);
    }
    EXPECT_EQ(rightsOf("BOB").size(), 0);
    EXPECT_EQ(shell::logIn("AMY", ""), std::nullopt);
}

TEST_F(Users, BrowsingChoosesAUserAndQuittingItStays) {
    add("AMY");
    add("BOB");
    office.when("lookusermarkbrs", [](test::Screen list) { list.press("離開"); });
    EXPECT_EQ(screen.press("瀏灠").text("使用識別碼"), "BOB");
    office.when("lookusermarkbrs", [](test::Screen list) { list.doubleClickCell(0, "名稱"); });
    EXPECT_EQ(screen.press("瀏灠").text("使用識別碼"), "AMY");
    EXPECT_EQ(office.run("seekuser", {"B"}, [](test::Screen list) { list.key(Qt::Key_Return); }), "BOB");
}

TEST_F(Users, TheToolbarAndThePrintWindowObeyTheRights) {
    screen.press("新增").type("使用識別碼", "AMY").type("名稱", "王小美").type("使用者密碼", "pass");
    // These rights belong to the very screen being tested: reopened after the login it lacks 修改,
    // and its print window lacks the preview. Eight of the ten rights remain, which are the eight
    // circles printed for 07-03.
    toggle("07-03", "查詢");
    toggle("07-03", "修改");
    save();
    screen.press("離開");
    rt::setting::rightsControl.set("1");
    shell::logIn("AMY", "pass");

    screen = office.open("usermark");
    EXPECT_FALSE(screen.shows("修改"));
    test::PdfPrinter printer;
    office.when("pusermark", [](test::Screen print) {
        EXPECT_FALSE(print.shows("螢幕預視"));
        print.press("印表列印").press("結束離開");
    });
    screen.press("列印");
    EXPECT_THAT(printer.text(), HasSubstr("王小美"));
    EXPECT_THAT(printer.text(), HasSubstr("共 107 項功能"));
    EXPECT_THAT(printer.lines(), Contains("07-03 系統密碼設定 ○ ○ ○ ○ ○ ○ ○ ○ 系統維護"));
}

TEST_F(Users, AClearPasswordFromElsewhereIsHashedOnce) {
    db::Rows rows{db::Row(usermark).set(usermark.logno, "AMY").set(usermark.logid, "clear and over fifteen"),
                  admin::menuitem().front().set(useritem.logno, "AMY").set(useritem.logid, "clear")};
    std::ranges::for_each(rows, admin::hashClearPassword);
    // The second pass must leave the hash as it is, because a hash hashed again would no longer
    // match at the login. The rights row ends with an empty password, not with a hash.
    std::ranges::for_each(rows, admin::hashClearPassword);
    office.store(rows);
    EXPECT_EQ(shell::logIn("AMY", "clear and over fifteen"), std::nullopt);
    EXPECT_EQ(rightsOf("AMY").front()[useritem.logid], "");
}

} // namespace
