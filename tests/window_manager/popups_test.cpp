// A call's pop-up on a desktop whose window manager frames the windows and hands out the keyboard, while the clerk
// types into a screen of the main window or a small window over it.
#include "contact/screens.h"
#include "data/eg/codes.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "runtime/ending.h"
#include "runtime/settings.h"
#include "runtime/telephone.h"
#include "shell/screens/main_window.h"
#include "support/office/office.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

namespace test {
namespace {

struct PopUps : testing::Test, Office {
    PopUps() {
        store({db::Row(st::ctm).set(st::ctm.ctmno, "K001").set(st::ctm.ctmname, "大同營造"),
               db::Row(eg::gkind_eg)
                   .set(eg::gkind_eg.kindno, "板材")
                   .set(eg::gkind_eg.line_no, 1)
                   .set(eg::gkind_eg.calfun, "nA*nB")
                   .set(eg::gkind_eg.aname, "長"),
               db::Row(st::goods)
                   .set(st::goods.goodno, "G1")
                   .set(st::goods.goodname, "夾板")
                   .set(st::goods.kindno, "板材")});
        rt::Setting{'2', 188}.set("1"); // F2 in a sub-line's quantity opens the calculator
        window.showMaximized();
        window.startWork();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~PopUps() override {
        rt::calls() = {};
        rt::onEndProgram({});
    }

    /// As the clerk presses it, wherever the window manager has put the keyboard.
    static void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        QTest::qWait(20);
    }
    /// Whether the keyboard is in `screen`, or comes there soon: the window manager activates a window in its time.
    static bool hasKeyboard(const Screen& screen) {
        return QTest::qWaitFor(
            [&] {
                const QWidget* keyboard = QApplication::focusWidget();
                return screen.isOpen() && keyboard && screen.form().isAncestorOf(keyboard);
            },
            3000);
    }

    /// The pop-up of that call.
    static Screen popUp(int line, const QString& number) {
        const QString name = "opentel" + QString::number(line + 1);
        for (ui::FormSet* shown : ui::openScreens())
            if (shown->name() == name && Screen(shown).text("L" + QString::number(line + 1)) == number)
                return Screen(shown);
        ADD_FAILURE() << "no pop-up of " << number.toStdString() << " on line " << line + 1;
        return Screen(nullptr);
    }
    Screen call(int line, int call, const QString& number) {
        contact::popUpCall(line, call, {.type = "未知來電", .number = number});
        return popUp(line, number);
    }

    /// Where it shows on the screen, frame and all; and the room that it has there.
    struct Place {
        QRect outer;
        QRect own;
        QRect room;
    };
    Place placeOf(const Screen& popUp) const {
        const ui::FormSet& form = popUp.form();
        const QRect own(form.mapToGlobal(QPoint()), form.size());
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(form.parentWidget())) {
            const QWidget& view = *frame->mdiArea()->viewport();
            return {QRect(frame->mapToGlobal(QPoint()), frame->size()), own,
                    QRect(view.mapToGlobal(QPoint()), view.size())};
        }
        return {form.frameGeometry(), own, form.screen()->geometry()};
    }
    /// Once the window manager has had time to map and frame a window of its own, as it would a title bar.
    void expectShownWhole(const Screen& popUp) const {
        ASSERT_TRUE(popUp.isOpen());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popUp.form().window()));
        QTest::qWait(200);
        const Place place = placeOf(popUp);
        EXPECT_EQ(place.outer, place.own) << "no title bar";
        EXPECT_TRUE(place.room.contains(place.outer)) << "wholly in sight";
        EXPECT_EQ(place.outer.bottom(), place.room.bottom()) << "at the foot of the screen or desktop";
        const QRect inside = place.own.marginsRemoved({4, 4, 4, 4});
        for (const QPoint point : {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()}) {
            const QWidget* seen = QApplication::widgetAt(point);
            EXPECT_TRUE(seen && (seen == &popUp.form() || popUp.form().isAncestorOf(seen))) << "in front";
        }
    }

    shell::MainWindow window;
};

TEST_F(PopUps, OneThatArrivesOverAPickerShowsWholeThereOutlivesItAndTheKeyboardComesBackFromIt) {
    Screen quotation = open("quot");
    key(Qt::Key_A, Qt::AltModifier);
    key(Qt::Key_Return);
    ASSERT_EQ(quotation.focused(), "客戶業主");
    when("seekctm", [&](Screen owners) {
        ASSERT_TRUE(hasKeyboard(owners));
        const Screen first = call(0, 0, "0911222333");
        const Screen second = call(1, 0, "0922333444");
        expectShownWhole(first);
        expectShownWhole(second);
        EXPECT_TRUE(hasKeyboard(owners)) << "the clerk picks on";

        key(Qt::Key_T, Qt::ControlModifier);
        EXPECT_TRUE(hasKeyboard(second)) << "the newest call, over the picker";
        key(Qt::Key_C, Qt::AltModifier);
        EXPECT_FALSE(second.isOpen());
        EXPECT_TRUE(hasKeyboard(owners)) << "back where the clerk was, not at the other pop-up";
        EXPECT_FALSE(first.form().isAncestorOf(QApplication::focusWidget()));
        key(Qt::Key_Return);
    });
    key(Qt::Key_F2);
    EXPECT_EQ(quotation.text("客戶業主"), "K001");
    ASSERT_TRUE(hasKeyboard(quotation));
    const QString typing = quotation.focused();

    const Screen first = popUp(0, "0911222333");
    expectShownWhole(first);
    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(hasKeyboard(first)) << "the pop-up stays in reach once the picker has closed";
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(hasKeyboard(quotation));
    EXPECT_EQ(quotation.focused(), typing);
}

TEST_F(PopUps, OneThatArrivesOverTheCalculatorStaysInFrontOfTheLinesEarlierCall) {
    const Screen earlier = call(0, 0, "0911222333");
    expectShownWhole(earlier);
    Screen quotation = open("quot");
    when("quoti", [&](Screen subLines) {
        when("getoqtyw", [&](Screen calculator) {
            const Screen last = call(0, 1, "0933444555");
            expectShownWhole(last);
            calculator.type("5\n4").key(Qt::Key_F3);
            expectShownWhole(last);
        });
        subLines.type("\nG1\n\n\n").key(Qt::Key_F2);
        EXPECT_EQ(subLines.cell(0, "數量"), "20.00");
        EXPECT_TRUE(popUp(0, "0933444555").form().isVisible()) << "over the window beneath";
        subLines.key(Qt::Key_F3);
    });
    quotation.press("新增").key(Qt::Key_F6).type("\n\n\n隔間\n2\n\n\n").key(Qt::Key_F2);

    const Screen last = popUp(0, "0933444555");
    expectShownWhole(last); // in front of the earlier call, which lies at the same corner
    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(hasKeyboard(last));
    quotation.click("估價日期");
    EXPECT_TRUE(hasKeyboard(quotation));
    expectShownWhole(last); // and of the screen that the clerk turns back to
    EXPECT_TRUE(earlier.isOpen());
    EXPECT_EQ(placeOf(last).outer, placeOf(earlier).outer) << "at line 1's corner";
}

TEST_F(PopUps, OneThatMovesFromTheCalculatorStaysInFrontOfTheMaterialsWindow) {
    // As the calculator closes, the materials window rises and the pop-up moves on over it. Which of the two the
    // window manager hears of first varies from call to call, so the clerk takes a few calls one after another.
    Screen quotation = open("quot");
    when("quoti", [&](Screen subLines) {
        subLines.type("\nG1\n\n\n");
        for (int nth = 0; nth < 12 && !HasFailure(); ++nth) {
            const QString number = "09334445" + QString::number(10 + nth);
            SCOPED_TRACE(nth);
            when("getoqtyw", [&](Screen calculator) {
                expectShownWhole(call(0, nth, number));
                calculator.type("5\n4").key(Qt::Key_F3);
            });
            subLines.key(Qt::Key_F2);
            const Screen moved = popUp(0, number);
            expectShownWhole(moved);
            EXPECT_TRUE(hasKeyboard(subLines)) << "the clerk types on";
            key(Qt::Key_T, Qt::ControlModifier);
            EXPECT_TRUE(hasKeyboard(moved));
            key(Qt::Key_C, Qt::AltModifier);
            EXPECT_TRUE(hasKeyboard(subLines));
        }
        EXPECT_EQ(subLines.cell(0, "數量"), "20.00");
        subLines.key(Qt::Key_F3);
    });
    quotation.press("新增").key(Qt::Key_F6).type("\n\n\n隔間\n2\n\n\n").key(Qt::Key_F2);
}

TEST_F(PopUps, ClosingOneOfTwoTakesTheKeyboardBackToWhereTheClerkTypes) {
    Screen quotation = open("quot");
    key(Qt::Key_A, Qt::AltModifier);
    key(Qt::Key_Return);
    const Screen first = call(0, 0, "0911222333");
    const Screen second = call(1, 0, "0922333444");
    ASSERT_TRUE(hasKeyboard(quotation));
    key(Qt::Key_K);
    EXPECT_EQ(quotation.focused(), "客戶業主");

    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(hasKeyboard(second));
    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(hasKeyboard(first)) << "the one before it";
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(first.isOpen());
    EXPECT_TRUE(hasKeyboard(quotation)) << "not at the other pop-up's 關閉";
    key(Qt::Key_0);
    EXPECT_EQ(quotation.text("客戶業主"), "k0");

    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(hasKeyboard(second));
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(hasKeyboard(quotation));
    EXPECT_EQ(quotation.focused(), "客戶業主");
}

} // namespace
} // namespace test
