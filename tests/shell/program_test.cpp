// The real program on a real display, from its first start in an empty folder to its exit.
#include "data/eg/users.h"
#include "platform/os/secrets.h"
#include "runtime/log.h"
#include "support/display/display.h"
#include "support/folder/folder.h"

using rt::syszqlog;
using test::VirtualDisplay;

namespace {

void leaveByTheMenu(const VirtualDisplay& display, QProcess& program) {
    display.input({"key", "alt+7", "Up", "Return"});
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(Program, AFirstStartInAnEmptyFolderReachesTheMainScreen) {
    const VirtualDisplay display;
    const QTemporaryDir folder;
    const auto program = display.start("quentrel", folder.path());
    VirtualDisplay::await("the main screen", [&] { return display.showsMainScreen(); });
    leaveByTheMenu(display, *program);
    EXPECT_TRUE(QFile::exists(folder.filePath("data/quentrel.sqlite")));
}

TEST(Program, AUserLogsInAndSavesAUnitByKeyboard) {
    test::ProgramFolder folder;
    rt::setting::rightsControl.set("1");
    rt::setting::logging.set("1");
    rt::saveSettings();
    rt::prepareLog();
    folder.store({db::Row(eg::usermark).set(eg::usermark.logno, "wang").set(eg::usermark.logid, os::passwordDigest("pw")),
                  db::Row(eg::useritem).set(eg::useritem.logno, "wang").set(eg::useritem.funno, "01-01")});
    const auto logged = [&](const QString& document) {
        return folder.data().count(db::from(syszqlog).where(syszqlog.dbuser == "wang" && syszqlog.tradeno == document));
    };

    const VirtualDisplay display;
    const auto program = display.start("quentrel", folder.path());
    VirtualDisplay::await("the login", [&] { return display.colourAt(VirtualDisplay::centre).lightness() % 255 < 100 && display.colourAt(VirtualDisplay::centre) != Qt::black; });
    display.input({"type", "wang\npw\n\n"});
    VirtualDisplay::await("the main screen", [&] { return display.showsMainScreen(); });
    EXPECT_EQ(logged("進入處理"), 1);
    leaveByTheMenu(display, *program);
}

} // namespace
