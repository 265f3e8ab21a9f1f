// A call that comes in while the clerk types into a screen of the main window.
#include "contact/screens.h"
#include "data/st/customers.h"
#include "runtime/ending.h"
#include "runtime/telephone.h"
#include "shell/screens/main_window.h"
#include "support/office/office.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace test {
namespace {

struct CallsAtWork : testing::Test, Office {
    CallsAtWork() {
        window.show();
        window.startWork();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~CallsAtWork() override {
        rt::calls() = {};
        rt::onEndProgram({});
    }

    /// As the clerk presses it, wherever the keyboard is.
    static void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QTest::qWait(10);
    }
    static void type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }

    shell::MainWindow window;
};

TEST_F(CallsAtWork, APopUpLeavesTheKeyboardWhereTheClerkTypesAndOneKeyTakesHimToIt) {
    store(db::Row(st::ctm).set(st::ctm.ctmno, "C1").set(st::ctm.ctmname, "大同營造"));
    Screen quotation = open("quot");
    contact::popUpCall(0, 0, {.type = "客戶", .code = "C1", .number = "0223456789", .name = "大同營造"});
    contact::popUpCall(1, 0, {.type = "未知來電", .number = "0911222333"});
    contact::popUpCall(2, 0, {.type = "未知來電", .number = "0922333444"});
    contact::popUpCall(3, 0, {.type = "未知來電", .number = "0933444555"});
    const std::array popUps{screen("opentel1"), screen("opentel2"), screen("opentel3"), screen("opentel4")};
    const Screen& first = popUps[0];
    ASSERT_TRUE(std::ranges::all_of(popUps, &Screen::isOpen));
    QTest::qWait(20); // placed at their sides

    // The clerk, who has not seen them yet, goes on with the quotation.
    key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(quotation.mode(), ui::Mode::Add) << "the clerk's Alt+A is the screen's 新增";
    EXPECT_EQ(quotation.focused(), "估價日期");
    key(Qt::Key_Return);
    EXPECT_EQ(quotation.focused(), "客戶業主");
    type("K001");
    EXPECT_EQ(quotation.text("客戶業主"), "K001");
    const auto inSight = [&](const QString& caption) {
        const QWidget& control = quotation.control(caption);
        const QRect seen(control.mapTo(&window, QPoint()), control.size());
        return std::ranges::none_of(popUps, [&](const Screen& popUp) {
            return seen.intersects(QRect(popUp.form().mapTo(&window, QPoint()), popUp.form().size()));
        });
    };
    for (const char* caption : {"新增", "存檔", "說明", "估價單號", "客戶業主", "客戶名稱"})
        EXPECT_TRUE(inSight(caption)) << caption;

    // The box reports the first call again: its pop-up comes to the front, and the keyboard stays.
    QWidget* const typing = QApplication::focusWidget();
    contact::popUpCall(0, 0, {.type = "客戶", .code = "C1", .number = "0223456789", .name = "大同營造"});
    EXPECT_EQ(window.findChild<QMdiArea*>()->subWindowList(QMdiArea::StackingOrder).back(),
              qobject_cast<QMdiSubWindow*>(first.form().parentWidget()));
    EXPECT_EQ(QApplication::focusWidget(), typing);
    EXPECT_EQ(std::ranges::count(ui::openScreens(), "opentel1", &ui::FormSet::name), 1);

    // Ctrl+T goes to the newest call, again to the one before it, and there the pop-up's own letters work.
    for (const Screen& popUp : {popUps[3], popUps[2], popUps[1], popUps[0]}) {
        key(Qt::Key_T, Qt::ControlModifier);
        EXPECT_TRUE(popUp.form().isAncestorOf(QApplication::focusWidget())) << popUp.form().name().toStdString();
    }
    key(Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(first.isOpen()) << "answered";
    EXPECT_EQ(screen("ctm").text("客戶代號"), "C1");
    EXPECT_EQ(quotation.text("客戶業主"), "K001");
    screen("ctm").form().release();
    for (const Screen& popUp : popUps)
        if (popUp.isOpen())
            popUp.form().release();
    quotation.form().release();
    messages();
}

} // namespace
} // namespace test
