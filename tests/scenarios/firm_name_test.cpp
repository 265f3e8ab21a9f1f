// The firm's name in the main window's title and heading, as soon as the data brings it.
#include "shell/screens/main_window.h"
#include "support/office/office.h"

#include <QLabel>

namespace test {
namespace {

using testing::HasSubstr;

// Takes one main window through three changes of the firm's name, a sample load, a typed title and
// a restore, and looks at it after each without reopening it. The steps build on each other: the
// backup is taken while the sample firm's name still stands, so the restore must bring that name
// back over the typed one.
TEST(FirmName, ShowsAtOnceWhenTheSampleFirmIsLoadedATitleIsTypedOrARestoreBringsAnotherFirm) {
    Office office;
    shell::MainWindow window;
    window.show();
    window.startWork();
    QCoreApplication::processEvents();
    const auto* heading = window.findChild<QLabel*>("company");
    ASSERT_TRUE(heading);
    EXPECT_FALSE(heading->isVisible()) << "a new installation has no name";
    const auto shows = [&](const QString& name) {
        EXPECT_THAT(window.windowTitle().toStdString(), HasSubstr(("公司名稱:" + name + " ").toStdString()));
        EXPECT_EQ(heading->text(), name);
        EXPECT_TRUE(heading->isVisible());
    };

    office.run("autondx", {}, [](Screen maintenance) { maintenance.type("SMP\\").key(Qt::Key_U, Qt::AltModifier); });
    EXPECT_EQ(office.messages(), Said{"資料結構更新完成"});
    shows("禾信水電裝修工程有限公司");

    // The answer is set before the run, because the question comes up while the copy window is
    // open; the warning and the closing message must then appear in this order.
    const auto copyData = [&](const QString& name, const QString& done) {
        office.answer(rt::Answer::Yes);
        office.run(name, {}, [](Screen copy) { copy.key(Qt::Key_F3).press("關閉"); });
        EXPECT_EQ(office.messages(), (Said{"請確定其他人員已離開系統，以免造成資料的流失", done}));
    };
    copyData("pbackup", "資料庫備份完成，請重新進入系統");
    office.run("settitle", {}, [](Screen title) { title.type("澄嵐水電工程有限公司\n").key(Qt::Key_F3); });
    EXPECT_EQ(office.messages(), Said{"更新完成"});
    shows("澄嵐水電工程有限公司");

    copyData("preduce", "資料庫還原成功，請重新進入系統");
    shows("禾信水電裝修工程有限公司");
    EXPECT_EQ(rt::saved().title.trimmed(), "禾信水電裝修工程有限公司") << "what is saved next keeps it";
}

} // namespace
} // namespace test
