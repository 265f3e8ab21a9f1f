/*
 * Runs the maintenance actions against a small office database: the structure update from a
 * folder, the emptying and reindexing run, and the check of slip numbers. Tests give an answer as
 * a user would type it, then compare the messages, the rows that are left and the copies made on
 * disk. Refusals matter as much as successes, so the customer K1 serves as the mark that the data
 * stayed. The last fixture repeats the work on a panel bound to a second database, to show that
 * neither touches the other.
 */
#include "admin/users.h"
#include "data/eg/catalog.h"
#include "data/eg/codes.h"
#include "data/st/sales.h"
#include "framework/controls/maintenance.h"
#include "platform/os/secrets.h"
#include "runtime/settings.h"
#include "upkeep.h"

namespace {

using eg::engunit;
using eg::useritem;
using eg::usermark;
using st::outp;
using Maintenance = UpkeepTest;

const Said updated{"資料結構更新完成"};
const QString inUse = "資料庫:CR使用中,請離線後,確認無使用者正在使用";

db::Rows account(const QString& code) {
    return {db::Row(usermark).set(usermark.logno, code), db::Row(useritem).set(useritem.logno, code)};
}

TEST_F(Maintenance, AnUpdateCarriesOlderRowsIntoTheNewStructureAndKeepsACopyOfEachRun) {
    office.store(db::Row(usermark).set(usermark.logno, "BOSS").set(usermark.logid, "secret"));
    // Dropping a column makes the stored table look like one of an older structure, which the
    // update has to bring up to date without losing its rows.
    test::executeSql(office.data(), "ALTER TABLE ctm DROP COLUMN website");

    EXPECT_EQ(maintain("結構更新", "bak\\"), "UPDATED");
    EXPECT_EQ(office.messages(), updated);
    EXPECT_TRUE(os::passwordMatches(office.stored(usermark.logno, "BOSS")[usermark.logid], "secret"));

    addCustomer("K2");
    maintain("結構更新", "BAK\\");
    EXPECT_EQ(office.messages(), updated);
    EXPECT_EQ(customers(), (Said{"K1", "K2"}));
    // The folder bak itself holds the state of the latest run, K2 included, while each run also
    // leaves a folder named by date and time.
    EXPECT_EQ(customersIn("bak"), customers());
    EXPECT_EQ(entries("bak", QDir::Dirs), (Said{"20260617_093000", "20260617_093001"}));
}

TEST_F(Maintenance, NewEmptiesTheDataAfterADatedCopyFromWhichItCanBeRead) {
    EXPECT_EQ(maintain("結構更新", "new"), "UPDATED");
    EXPECT_EQ(office.messages(), updated);
    EXPECT_EQ(customers(), Said{});

    // The first run's dated copy was made before the tables were emptied, so reading it brings K1
    // back.
    maintain("結構更新", "..\\BAK\\20260617_093000\\");
    EXPECT_EQ(office.messages(), updated);
    EXPECT_EQ(customers(), Said{"K1"});
}

TEST_F(Maintenance, AnUnsoundSourceIsRefusedAndTheDataStays) {
    // Two slips with the number S1 cannot both go into a table whose slip number is unique, so the
    // whole source is refused.
    office.write("twice/outp.tsv", "tradeno\nS1\nS1\n");
    const std::pair<QString, QString> cases[] = {
        {"", "不可為空白"},
        {office.path("data"), "資料目錄本身"},
        {"BAKK\\", "沒有資料"},
        {office.path("twice"), "OUTP"},
    };
    for (const auto& [answer, complaint] : cases) {
        // The answer is queued for this case alone, since it is the one that gets as far as the
        // question; the others are refused before it.
        if (answer == office.path("twice"))
            office.answer(rt::Answer::Yes); // to take the folder that has no record
        EXPECT_EQ(maintain("結構更新", answer), std::nullopt);
        EXPECT_TRUE(office.messages().join(u'|').contains(complaint)) << answer.toStdString();
        EXPECT_EQ(customers(), Said{"K1"});
    }
}

TEST_F(Maintenance, NothingRunsBesideAnotherWorkstationOrAnOpenScreen) {
    {
        // A second connection to the same data stands for the other workstation. It lasts until
        // the end of the block, so the block must close before the open screen is tried on its
        // own.
        const db::Database other(rt::dataLocation());
        EXPECT_EQ(maintain("結構更新", "BAK\\"), std::nullopt);
        maintain("執行維護", "ZAP");
        EXPECT_EQ(office.messages(), (Said{inUse, inUse}));
    }
    const QString title = office.open("ctm").press("修改").form().windowTitle();
    maintain("結構更新", "SMP\\");
    EXPECT_EQ(office.messages(), Said{inUse + "\n請先關閉「" + title + "」"});
    EXPECT_EQ(customers(), Said{"K1"});
    // The empty folder shows that the refusal comes before any copy is made.
    EXPECT_EQ(entries("bak", QDir::AllEntries), Said{});
}

TEST_F(Maintenance, OnlyZapInCapitalsEmptiesTheTablesAndNeverTheUsers) {
    office.store(account("BOSS"));
    EXPECT_EQ(maintain("執行維護", "zap"), std::nullopt);
    EXPECT_EQ(customers(), Said{"K1"});
    maintain("執行維護", "ZAP");
    // Messages were not read after the first run, so the list covers both runs.
    EXPECT_EQ(office.messages(), (Said{"資料索引完成", "資料索引完成"}));
    EXPECT_EQ(customers(), Said{});
    EXPECT_TRUE(admin::someoneCanLogIn(office.data()));
}

TEST_F(Maintenance, LoadingTheSampleLocksNobodyOut) {
    office.store(account("BOSS"));
    // With rights control on, a sample that replaced the accounts would leave no one able to log
    // in.
    rt::setting::rightsControl.set("1");
    maintain("結構更新", "SMP\\");
    EXPECT_EQ(office.messages(), updated);
    EXPECT_TRUE(admin::someoneCanLogIn(office.data()));
}

TEST_F(Maintenance, TheSlipRepairKeepsTheFirstOfEachNumberSoThatAnUpdateSucceeds) {
    // S2 and the blank number each occur twice. Keeping the first of each leaves first, only and
    // blank, which come back in the order of their numbers: blank, S1, S2.
    office.write("text/outp.tsv", "tradeno\tctmno\nS2\tfirst\nS1\tonly\nS2\tsecond\n\tblank\n\tagain\n");
    {
        QDir().mkpath(office.path("file"));
        db::Database old(db::Location::inFolder(office.path("file")), db::Database::IfMissing::Create);
        // This loose table has no unique key, so that the repeated numbers can be stored at all.
        // Its two columns stand in the order of the text file, because the rows are rebuilt from
        // their values by position.
        const db::Table& loose =
            db::Table::adHoc("outp", {{"tradeno", db::Type::Text, 10}, {"ctmno", db::Type::Text, 10}});
        old.ensureTable(loose);
        const auto text = db::DataSet::inFolder(office.path("text"));
        db::Transaction transaction(old);
        text->read(*text->tables().front(), [&](const db::Rows& slips) {
            for (const db::Row& slip : slips)
                transaction.insert(db::Row(loose, 0, slip.values()));
        });
        transaction.commit();
    }
    for (const QString folder : {"text", "file"}) {
        office.answer(rt::Answer::Yes);
        maintain("檢核銷貨單號", folder);
        EXPECT_EQ(office.messages(),
                  (Said{"確定檢核" + folder + "資料", "資料檢核完成!,請重新進入系統,執行匯入結構更新!"}));
        // The flag is read and reset in one step, so that the second folder has to set it again.
        EXPECT_TRUE(std::exchange(ended, false));
        maintain("結構更新", "..\\" + folder);
        EXPECT_EQ(office.messages(), updated);
        EXPECT_EQ(valuesOf(office.data(), outp.ctmno), (Said{"blank", "only", "first"}));
    }
    office.answer(rt::Answer::Yes);
    maintain("檢核銷貨單號", "nowhere");
    EXPECT_EQ(office.messages().back(), "資料儲存位置錯誤!,請重新進入系統!");
    EXPECT_TRUE(ended);
}

/// A screen that keeps the panel's own actions, over the engineering database.
struct Panel : UpkeepTest {
    Panel() {
        ui::registerScreen("panel", [](const ui::Opening& opening) {
            auto screen = std::make_unique<ui::FormSet>(opening, "維護", ui::Mode::Edit);
            screen->form({*new ui::MaintenancePanel(*screen, eg::catalog)});
            return screen;
        });
        office.store(db::Row(engunit).set(engunit.unitname, "包"));
    }

    /// Whether the panel is still open.
    bool press(const QString& button, const QString& answer) {
        // A discarded test::Screen does not close the screen behind it, so a panel that stays open
        // is left through its own button; otherwise it would block the next update.
        test::Screen screen = office.open("panel");
        screen.control("暫存目錄").setValue(answer);
        const bool stays = screen.press(button).isOpen();
        if (stays)
            screen.press("離開");
        return stays;
    }
    QStringList units() { return valuesOf(office.data(), engunit.unitname); }
};

TEST_F(Panel, RunsTypedCommands) {
    EXPECT_TRUE(press("執行維護", "@msgbox('S好')"));
    EXPECT_TRUE(press("執行維護", "@quit"));
    EXPECT_EQ(office.messages(), (Said{"好", "完成msgbox('S好')指令,請繼續<@QUIT結束>", "結束資料維護"}));
    EXPECT_FALSE(press("執行維護", "#QUOT@msgbox('S好')"));
    // The single 好 comes before both index messages, so it belongs to #QUOT; in small letters the
    // command is not run, though the panel still reindexes and closes.
    EXPECT_FALSE(press("執行維護", "#quot@msgbox('S好')"));
    EXPECT_EQ(office.messages(), (Said{"好", "資料索引完成", "資料索引完成"}));
}

TEST_F(Panel, WorksOnItsOwnDatabaseOnly) {
    press("結構更新", "BAK\\");
    // 包 is not the first unit of the sample, which begins with 式, so the two updates can be told
    // apart.
    EXPECT_EQ(units(), Said{"包"});
    press("結構更新", "SMP\\");
    EXPECT_EQ(units().front(), "式");
    press("執行維護", "ZAP");
    EXPECT_EQ(units(), Said{});
    EXPECT_EQ(office.messages(), updated + updated + Said{"資料索引完成"});
    EXPECT_EQ(customers(), Said{"K1"});

    // The screen stays open although its handle is dropped, and that is what makes the next update
    // refuse and leave the units empty.
    office.open("quot");
    EXPECT_TRUE(press("結構更新", "SMP\\"));
    EXPECT_EQ(office.messages().back(), "本系統目前有使用使用中,請使用者離線後,再執行");
    EXPECT_EQ(units(), Said{});
}

} // namespace
