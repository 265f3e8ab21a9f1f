// The real program on a real display, from its first start in an empty folder to its exit.
#include "data/eg/codes.h"
#include "data/eg/users.h"
#include "platform/db/copier.h"
#include "platform/os/secrets.h"
#include "runtime/log.h"
#include "support/display/display.h"
#include "support/folder/folder.h"

using rt::syszqlog;
using test::VirtualDisplay;

namespace {

// Starts the built program as a process of its own on a virtual display and works it by key
// presses sent to windows found by their titles; this text is the part of the main window's title
// that the tests look for. As the program runs beside the test, a step waits for a window, a log
// row or the end of the process before the next one relies on it. Results are read from the exit
// code, the output and the data folder.
const QString mainWindow = "軟體版本";

void leaveByTheMenu(const VirtualDisplay& display, QProcess& program) {
    // Pad 7 holds the entry that ends the program, and Up reaches it from the top of the menu.
    // What the program wrote to its error output is shown with a failure.
    display.press(mainWindow, "alt+7 Up Return");
    ASSERT_TRUE(program.waitForFinished());
    const std::string said = program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(program.exitCode(), 0) << said;
}

TEST(Program, AFirstStartInAnEmptyFolderReachesTheQuotationScreen) {
    const VirtualDisplay display;
    const QTemporaryDir folder;
    const auto program = display.start("quentrel", folder.path());
    VirtualDisplay::await("the main screen", [&] { return display.showsMainScreen(); });
    display.press(mainWindow, "Return");
    display.press("估價單處理系統", "alt+a");
    leaveByTheMenu(display, *program); // with an entry under way
    EXPECT_TRUE(QFile::exists(folder.filePath("data/quentrel.sqlite")));
}

TEST(Program, AUserLogsInAndSavesAUnitByKeyboard) {
    test::ProgramFolder folder;
    rt::setting::rightsControl.set("1");
    rt::setting::logging.set("1");
    // Written to the folder because the program is another process and sees just what is stored
    // there. The log must be on, as its rows tell the test how far the program has come.
    rt::saveSettings();
    rt::prepareLog();
    folder.store(
        {db::Row(eg::usermark).set(eg::usermark.logno, "wang").set(eg::usermark.logid, os::passwordDigest("pw")),
         db::Row(eg::useritem).set(eg::useritem.logno, "wang").set(eg::useritem.funno, "01-01")});
    const auto await = [&](const QString& what, const db::Query& query) {
        VirtualDisplay::await(what, [&] { return folder.data().exists(query); });
    };
    const db::Query log = db::from(syszqlog).where(syszqlog.dbuser == "wang");

    const VirtualDisplay display;
    const auto program = display.start("quentrel", folder.path());
    display.press("系統登入處理", "w a n g Return p w Return Return");
    await("the main screen", log);
    display.press(mainWindow, "alt+2 Down Down Down Return");
    await("the screen of units", log.where(db::begins(syszqlog.sysname, "單位")));
    // The second Alt+E falls between the two letters and must not disturb the entry: the unit
    // saved is kg.
    display.press(mainWindow, "alt+e Return k alt+e g F3");
    display.press("訊息視窗", "Return");
    EXPECT_TRUE(folder.data().find(eg::engunit.unitname, "kg"));
    display.press(mainWindow, "alt+c");
    await("the screen's end", log.where(syszqlog.tradeno == "離開處理"));
    leaveByTheMenu(display, *program);
}

TEST(Program, ADamagedDataFileLeadsToTheRestoreScreen) {
    test::ProgramFolder folder;
    if (rt::database().location().engine != db::Location::Engine::Sqlite)
        GTEST_SKIP() << "about the data file";
    folder.store(db::Row(eg::engunit).set(eg::engunit.unitname, "kg"));
    // The copy must be taken while the data are whole, and the database closed before its file is
    // overwritten.
    db::saveCopy(folder.data(), folder.path("bak"));
    rt::closeDatabase();
    folder.write("data/quentrel.sqlite", "garbage");

    const VirtualDisplay display;
    const auto program = display.start("quentrel", folder.path());
    display.press("選擇視窗", "Return");
    display.press("資料庫還原", "Return Return Return");
    display.press("選擇視窗", "Return");
    display.press("訊息視窗", "Return"); // the restore has succeeded
    display.press("資料庫還原", "Escape");
    // The data are opened again only after the program has ended and let go of the file.
    ASSERT_TRUE(program->waitForFinished());
    EXPECT_TRUE(folder.data().find(eg::engunit.unitname, "kg"));
}

TEST(Program, AnErrorThatNobodyHandlesIsShownOnceAndEndsNothing) {
    QProcess program;
    program.start(QCoreApplication::applicationDirPath() + "/unhandled", {});
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // The whole output is compared, so a second report of the same error would fail the test.
    EXPECT_EQ(QString(program.readAllStandardOutput()), "磁碟已滿\n");
}

} // namespace
