// A clerk's calls: one that rings on the caller-ID box and one that waits at the telephone host.
#include "contact/numbers.h"
#include "contact/screens/watch.h"
#include "data/cr/messages.h"
#include "data/sa/employees.h"
#include "data/st/customers.h"
#include "platform/files/dbf.h"
#include "runtime/configuration.h"
#include "runtime/telephone.h"
#include "support/folder/folder.h"
#include "support/office/office.h"
#include "support/terminal.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace test {
namespace {

using cr::svevent;
using st::ctm;

struct Calls : testing::Test, Office {
    Calls() {
        setToday({2024, 3, 5}, {14, 5});
        contact::setting::messageNumbering.set("0");
        contact::setting::messagePrefix.set("M");
        store(db::Row(ctm).set(ctm.ctmno, "C1").set(ctm.ctmname, "大同營造").set(ctm.tel1, "02-2345-6789"));
        store(db::Row(sa::sales).set(sa::sales.salesno, "E1").set(sa::sales.salesname, "林志明"));
    }
    ~Calls() override { rt::calls() = {}; }

    QWidget mainScreen;
    contact::CallWatch watch{&mainScreen};
};

TEST_F(Calls, ACallOnTheBoxPopsUpAtItsCornerIsAnsweredAndWaitsOnTheBoard) {
    const int box = posix_openpt(O_RDWR | O_NOCTTY);
    grantpt(box);
    unlockpt(box);
    rt::setting::callerIdMode.set("2");
    contact::setting::outsideLines.set("4");
    rt::setConfiguration("callerid/device", QString::fromLocal8Bit(ptsname(box)));
    watch.start();

    ASSERT_EQ(::write(box, "RING 2\r\nCID 2 0223456789\r\n", 26), 26);
    QTest::qWait(20);
    watch.tick();
    Screen popUp = screen("opentel2");
    EXPECT_EQ(popUp.text("來電名稱"), "大同營造");
    QTest::qWait(10);
    const QRect room = popUp.form().screen()->availableGeometry();
    const QRect placed = popUp.form().window()->frameGeometry();
    EXPECT_EQ(placed.right(), room.right()) << "line 2 opens at the bottom right";
    EXPECT_EQ(placed.bottom(), room.bottom());
    EXPECT_EQ(stored(svevent.tradeno, "M00001")[svevent.askmemo], "未接來電") << "filed as it opens";

    popUp.press("接聽電話2");
    EXPECT_FALSE(popUp.isOpen());
    EXPECT_TRUE(rt::calls().lineBusy[1]) << "the answered line is not read meanwhile";
    Screen customer = screen("ctm");
    EXPECT_EQ(customer.text("客戶代號"), "C1");
    when("addmsg", [](Screen message) { message.type("轉交業務", "E1").type("留言", "請回電確認報價").press("留言"); });
    customer.press("留言");
    EXPECT_EQ(messages(), Said{"留言完成!"});

    ASSERT_EQ(::write(box, "CID 2 0911\nCID 1 0922\n", 22), 22);
    QTest::qWait(20);
    watch.tick();
    EXPECT_TRUE(screen("opentel1").isOpen()) << "the other lines still pop up";
    screen("opentel1").press("關閉");

    run("registry", {}, [](Screen board) {
        EXPECT_EQ(board.column("留言單號"), (QStringList{"M00001", "M00002"}));
        EXPECT_EQ(board.cell(0, "留  言  內  容"), "請回電確認報價") << "the message filed on the answered call";
        EXPECT_EQ(board.cell(1, "來電電話"), "0922");
        const auto* table = board.form().findChild<QTableView*>();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(186, 254, 239))
            << "the dismissed call waits in the colour of a missed call";
        board.press("結束作業");
    });
    ::close(box);
}

/// The windows of their own that show: the pop-ups, since the test has no main window's desktop.
int shownWindows() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(
        std::count_if(windows.begin(), windows.end(), [](const QWidget* window) { return window->isVisible(); }));
}

TEST_F(Calls, ACallThatTheBoxReportsAgainAndAgainHasOnePopUpWhichComesToTheFront) {
    Terminal box;
    rt::setting::callerIdMode.set("2");
    contact::setting::outsideLines.set("2");
    rt::setConfiguration("callerid/device", box.device());
    watch.start();
    const int before = shownWindows();
    const auto tick = [&] {
        QTest::qWait(50);
        watch.tick();
    };
    {
        const std::jthread repeating = box.stream("CID 1 0223456789\r\n", 60'000, 20);
        for (int ticks = 0; ticks < 5; ++ticks)
            tick();
        EXPECT_EQ(shownWindows(), before + 1);
        const QWidget* first = screen("opentel1").form().window();

        box.answer("CID 2 0911\r\n");
        tick();
        EXPECT_EQ(shownWindows(), before + 2) << "a call on another line has a pop-up of its own";
        tick();
        EXPECT_EQ(shownWindows(), before + 2);
        EXPECT_EQ(screen("opentel1").form().window(), first) << "the call reported again keeps its pop-up";
    }
    box.answer("IDLE 1\r\nCID 1 0223456789\r\n");
    tick();
    EXPECT_EQ(shownWindows(), before + 3) << "after the line has hung up, it is another call";
    EXPECT_EQ(test::stored({svevent.tradeno, svevent.tel}),
              (QStringList{"M00001 0223456789", "M00002 0911", "M00003 0223456789"}))
        << "a missed call filed for each call, and none for a report again";
    for (ui::FormSet* shown : ui::openScreens())
        shown->release();
}

// A long report holds the main screen while line 1 takes two calls; the box goes on reporting the second after its
// pop-up was dismissed, and after the first was answered, until the line hangs up.
TEST_F(Calls, EachCallBetweenTwoTicksPopsUpAndIsFiledOnceHoweverOftenTheBoxReportsIt) {
    Terminal box;
    rt::setting::callerIdMode.set("2");
    contact::setting::outsideLines.set("1");
    rt::setConfiguration("callerid/device", box.device());
    watch.start();
    const auto tick = [&](const QByteArray& reports) {
        box.answer(reports);
        QTest::qWait(50);
        watch.tick();
    };
    tick("RING 1\r\nCID 1 0223456789\r\nIDLE 1\r\nRING 1\r\nCID 1 0911\r\n");
    QList<Screen> popUps;
    for (ui::FormSet* shown : ui::openScreens())
        if (shown->name() == "opentel1")
            popUps << Screen(shown);
    ASSERT_EQ(popUps.size(), 2) << "both calls pop up";
    EXPECT_EQ(popUps[0].text("來電名稱"), "大同營造");
    EXPECT_EQ(popUps[1].text("L1"), "0911");
    popUps[1].press("關閉");
    tick("CID 1 0911\r\n");
    EXPECT_FALSE(popUps[1].isOpen()) << "the call reported again is the one dismissed";

    popUps[0].press("接聽電話1");
    tick("CID 1 0911\r\n");
    screen("ctm").press("離開");
    ASSERT_FALSE(rt::calls().lineBusy[0]);
    tick("");
    EXPECT_EQ(test::stored({svevent.tradeno, svevent.tel}), (QStringList{"M00001 0223456789", "M00002 0911"}))
        << "each call is filed once";
    for (ui::FormSet* shown : ui::openScreens())
        EXPECT_NE(shown->name(), "opentel1") << "and pops up no more";
}

TEST_F(Calls, ABoxThatIsAbsentAtTheStartIsFoundOnceItIsPluggedIn) {
    rt::setting::callerIdMode.set("2");
    contact::setting::outsideLines.set("1");
    const QString link = path("ttyBox");
    rt::setConfiguration("callerid/device", link);
    watch.start();
    EXPECT_EQ(messages(), Said{"來電顯示設備未正確連接,無法啟動ruda功能"});
    watch.tick();

    Terminal box;
    ASSERT_TRUE(QFile::link(box.device(), link));
    watch.tick();
    box.answer("CID 1 0223456789\r\n");
    QTest::qWait(50);
    watch.tick();
    Screen popUp = screen("opentel1");
    ASSERT_TRUE(popUp.isOpen());
    EXPECT_EQ(popUp.text("來電名稱"), "大同營造");
    popUp.press("關閉");
    EXPECT_EQ(messages(), Said{});
}

TEST_F(Calls, OfTwoCallsWaitingAtTheHostThePanelShowsTheEarlier) {
    rt::setting::callerIdMode.set("1");
    contact::setting::hostFolder.set(path() + "/");
    rt::user().extension = "201";
    using Type = files::DbfField::Type;
    files::writeDbf(path("fstatus.dbf"),
                    {{{"callid", Type::Text, 20},
                      {"telidno", Type::Text, 5},
                      {"wstatus", Type::Text, 1},
                      {"datem", Type::Text, 14},
                      {"memo", Type::Text, 10}},
                     {{"0911", "201", "1", "20240305140510", "x"}, {"0223456789", "201", "1", "20240305140455", ""}}});
    watch.start();
    watch.tick();
    EXPECT_FALSE(watch.panel().isHidden());
    EXPECT_EQ(watch.panel().text(), "來電: 0223456789  大同營造");
    files::writeDbf(path("fstatus.dbf"), {{{"callid", Type::Text, 20},
                                           {"telidno", Type::Text, 5},
                                           {"wstatus", Type::Text, 1},
                                           {"datem", Type::Text, 14}},
                                          {{"0911", "201", "1", "20240305140510"}}});
    watch.tick();
    EXPECT_EQ(watch.panel().text(), "來電: 0911  未知來電");
    files::writeDbf(path("fstatus.dbf"), {{{"callid", Type::Text, 20},
                                           {"telidno", Type::Text, 5},
                                           {"wstatus", Type::Text, 1},
                                           {"datem", Type::Text, 14}},
                                          {}});
    watch.tick();
    EXPECT_TRUE(watch.panel().isHidden());
}

} // namespace
} // namespace test
