// What is typed reaches the record that it was typed for, however the clerk goes on, and no other.
#include "data/eg/codes.h"
#include "data/eg/quotation.h"
#include "framework/families/entry.h"
#include "framework/families/print.h"
#include "framework/grid/grid.h"
#include "framework/grid/table.h"
#include "support/office/office.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

using namespace eg;
using test::Screen;

namespace {

// Drives a sample slip with key, mouse and clipboard events and checks what reaches the stored
// record. PagedSlip puts fields, a grid of lines and two further pages into one form. The Typing
// fixture registers it, stores two heads with forty lines under A1, and opens it. Tests then act
// on the screen and read the outcome from its controls, from the slip's counters or through
// save(), which stores the record and fetches A1 again.
class PagedSlip : public ui::Entry {
public:
    // The member initializers have run before this body, so m_lines is already bound when the grid
    // takes it. The grid in turn must exist before form() can place it on its page.
    explicit PagedSlip(const ui::Opening& opening) : Entry(opening, "單據", quot_v, quot.quotno) {
        printWith("pslip");
        auto& grid = ui::xbrowse(*this, m_lines,
                                 {ui::Cell("細目", qitem.edname).onEnter([this] { ++cellsEntered; }),
                                  ui::Cell("數量", qitem.tradeqty).decimals(2).onLeave([this] { ++cellsLeft; })});
        form({toolbars({}),
              ui::row({fgetkey("單號", quot.quotno).recordKey({}), getkey("名稱", quot.engename),
                       fgetkey("業務", quot.salesno).picks("seekegsales", egsales.salesno).upperCase(),
                       combo("類別", quot.tkindno, {"甲"}).editable(), button("旁鈕", [] {})}),
              ui::stdpage({{"明細", {grid}},
                           {"地址頁", {getkey("地址", quot.address), getkey("金額", quot.amount)}},
                           {"狀態頁", {chkbox("結案", quot.clsmark)}}})});
    }

    // Raised by the grid's callbacks; tests read them by casting the screen's form back to
    // PagedSlip.
    int cellsEntered = 0;
    int cellsLeft = 0;

private:
    db::Buffer& m_lines = lines(qitem_v);
};

/// Opens the right-click menu of the widget and chooses to paste, if a menu comes.
void pasteByMenu(QWidget& widget, const QString& text) {
    QApplication::clipboard()->setText(text);
    // Queued before the event is sent, because a menu that runs its own event loop would hold up
    // sendEvent until it closes. Without a popup the callback does nothing.
    QTimer::singleShot(0, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Paste is found by its position as the third action, so this depends on the order of
            // the menu.
            menu->actions().at(2)->trigger();
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {1, 1}, widget.mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(&widget, &event);
    // Gives the queued choice its turn if sending the event ran no event loop.
    QApplication::processEvents();
}

// Sends a press marked as auto-repeat, with no release, straight to the focused widget, so the
// form must have one.
void repeatKey(const Screen& screen, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent held(QEvent::KeyPress, key, modifiers, {}, true);
    QApplication::sendEvent(screen.form().focusWidget(), &held);
}

struct Typing : testing::Test {
    Typing() {
        ui::registerScreen<PagedSlip>("slip");
        office.store({db::Row(quot).set(quot.quotno, "A1"), db::Row(quot).set(quot.quotno, "A2"),
                      db::Row(egsales).set(egsales.salesno, "S")});
        // Grid row n shows line n + 1. Forty lines are the base for the counts of 39 after one
        // deletion.
        for (int line = 1; line <= 40; ++line)
            office.store(db::Row(qitem).set(qitem.quotno, "A1").set(qitem.pkno, line));
        screen = office.open("slip");
    }
    db::Row save() {
        screen.press("存檔");
        EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
        return office.stored(quot.quotno, "A1");
    }

    // Declared before the screen, so it is built first and destroyed last.
    test::Office office;
    Screen screen{nullptr};
};

TEST_F(Typing, APasteByMouseAfterAButtonIsSaved) {
    screen.press("修改").click("名稱").press("旁鈕");
    pasteByMenu(screen.form(), "貼上");
    EXPECT_EQ(save()[quot.engename], "貼上");
}

TEST_F(Typing, AnAmountReplacesTheOldOneAfterAClickOrAButton) {
    // The button commits 6010 without a new click on the field. Typing 25 must then replace the
    // amount, giving 25 and not 601025.
    screen.press("修改").press("地址頁").click("金額").type("6010").press("旁鈕");
    EXPECT_EQ(screen.control("金額").value(), Value(6010_d));
    screen.type("25");
    EXPECT_EQ(save()[quot.amount], 25_d);
}

TEST_F(Typing, TheInputMethodIsOffWhereOnlyDigitsGo) {
    const auto composes = [&] {
        // Asks the focused widget the question by which Qt decides whether to compose. An
        // unanswered query holds an invalid value, which also reads as false.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(screen.form().focusWidget(), &query);
        return query.value(Qt::ImEnabled).toBool();
    };
    screen.press("修改").clickCell(0, "數量");
    EXPECT_FALSE(composes());
    screen.clickCell(0, "細目");
    EXPECT_TRUE(composes());
    screen.press("地址頁").click("金額");
    EXPECT_FALSE(composes());
}

TEST_F(Typing, NothingIsPastedBesideARefusedField) {
    // Only salesman S is stored, so NOBODY is refused and the paste into the neighbouring field
    // must leave it empty.
    screen.press("修改").type("業務", "NOBODY");
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    pasteByMenu(*screen.control("名稱").editor(), "貼上");
    EXPECT_EQ(screen.text("名稱"), "");
}

TEST_F(Typing, ACellCopiedFromASpreadsheetComesWithoutItsLineEnd) {
    // The tab becomes a blank and the line end goes, giving "一 二". The amount loses its blanks
    // too, and 1,250.5 shows with the cell's two decimals.
    QApplication::clipboard()->setText("一\t二\r\n");
    screen.press("修改").click("名稱").key(Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setText(" 1,250.5 \r\n");
    screen.clickCell(0, "數量").key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(save()[quot.engename], "一 二");
    EXPECT_EQ(screen.cell(0, "數量"), "1,250.50");
}

TEST_F(Typing, ASingleKeyThatTheBoxRewritesStillCounts) {
    // The boxes change both keys: "s" becomes "S", a stored salesman, and the full-width digit
    // becomes 5.
    screen.press("修改").click("業務").type("s").clickCell(0, "數量").type("５");
    EXPECT_EQ(save()[quot.salesno], "S");
    EXPECT_EQ(screen.cell(0, "數量"), "5.00");
}

TEST_F(Typing, AClickOnAPageLeavesNoCaretInAFieldThatWasNotEntered) {
    screen.press("修改").clickCell(0, "細目").press("地址頁");
    EXPECT_EQ(screen.form().focusWidget(), &screen.form());
    // The line break enters the address field and is not part of its text. On the second visit End
    // enters it behind the old text, so 5號 is appended.
    screen.type("\n中山路").press("明細").press("地址頁").key(Qt::Key_End).type("5號");
    EXPECT_EQ(save()[quot.address], "中山路5號");

    // Saving has ended the editing, so Space must not tick the box.
    screen.press("明細").clickCell(0, "細目").press("狀態頁").key(Qt::Key_Space);
    EXPECT_EQ(screen.text("結案"), "0") << "while browsing";
}

TEST_F(Typing, DeletingALineKeepsWhatIsBeingTypedAboveTheGrid) {
    screen.press("修改").click("名稱").type("新廠").press("刪除一行");
    EXPECT_EQ(screen.text("名稱"), "新廠");
    // The refused salesman stops the second deletion, so only the first counts: 40 - 1 = 39.
    screen.click("業務").type("NOBODY").press("刪除一行");
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    EXPECT_EQ(screen.rowCount(), 39);
}

TEST_F(Typing, TheGridsOwnLeaveRuleAlsoHoldsAtItsEdge) {
    static_cast<ui::Grid&>(screen.control("xbrowse1")).check([] { return false; });
    // Backtab in the first cell would leave the grid altogether, yet the failing check must still
    // hold the cursor there.
    screen.press("修改").clickCell(0, "細目").key(Qt::Key_Backtab);
    EXPECT_EQ(screen.focused(), "細目");
}

TEST_F(Typing, ALineToolEntersItsCellOnce) {
    screen.press("修改").press("插入一行");
    EXPECT_EQ(static_cast<PagedSlip&>(screen.form()).cellsEntered, 1);
}

TEST_F(Typing, ACellThatAButtonCommittedIsLeftOnceByTheNextClick) {
    const auto& slip = static_cast<PagedSlip&>(screen.form());
    screen.press("修改").clickCell(0, "數量").type("3").press("旁鈕").clickCell(0, "細目");
    EXPECT_EQ(slip.cellsLeft, 1);
    // Two more leaves, 1 + 2 = 3: one for the 4 that the button committed, and one for the 5 typed
    // after returning to the cell.
    screen.clickCell(1, "數量").type("4").press("旁鈕").clickCell(1, "數量").type("5").clickCell(1, "細目");
    EXPECT_EQ(slip.cellsLeft, 3) << "typed into again, it is left again";
    EXPECT_EQ(screen.cell(1, "數量"), "5.00");
}

TEST_F(Typing, SpaceOpensAListUntilSomethingIsTypedIntoIt) {
    auto* list = screen.control("類別").findChild<QComboBox*>();
    screen.press("修改").click("類別").key(Qt::Key_Space);
    EXPECT_TRUE(list->view()->isVisible());
    // Closed by hand, so that the next check shows whether the second Space opens it again.
    list->hidePopup();
    screen.type("乙").key(Qt::Key_Space);
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_EQ(list->currentText(), "乙 ");
}

TEST_F(Typing, UndoAlsoClearsAListBox) {
    screen.press("修改").click("類別").type("乙").key(Qt::Key_F4);
    EXPECT_EQ(screen.control("類別").findChild<QLineEdit*>()->text(), "");
}

TEST_F(Typing, AKeyHeldDownNeitherDeletesLinesNorUndoes) {
    // The real key press deletes one line. A repeated Delete that worked would leave 38, and a
    // repeated F4 could bring lines back, so 39 rules out both.
    screen.press("修改").clickCell(5, "細目").key(Qt::Key_Delete, Qt::ControlModifier);
    repeatKey(screen, Qt::Key_Delete, Qt::ControlModifier);
    repeatKey(screen, Qt::Key_F4);
    EXPECT_EQ(screen.rowCount(), 39);
}

TEST_F(Typing, AGridThatWasScrolledAwayShowsTheCellThatIsTypedIn) {
    screen.press("修改").clickCell(0, "細目");
    QScrollBar& bar = *screen.form().findChild<QTableView*>()->verticalScrollBar();
    bar.setValue(bar.maximum());
    screen.type("x");
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(Typing, TheKeyboardReachesAnotherWindowWithoutLeavingTheField) {
    const Screen other = office.open("engunit");
    // Opening the other window came last, so the slip is activated again before the switch. The
    // unknown salesman must neither block the switch nor be cleared.
    screen.press("修改").click("業務").type("NOBODY").form().activateWindow();
    screen.key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeWindow(), &other.form());
    EXPECT_EQ(screen.text("業務"), "NOBODY");
}

TEST_F(Typing, PrintOpensItsWindowAfreshForAnotherRecord) {
    // The slip's constructor only names "pslip"; the window itself is declared here, before the
    // first key asks for it.
    ui::declare(ui::Print{.name = "pslip", .conditions = [](ui::PrintWindow& ask) -> ui::Gather {
                              ask.givenKey("單號", quot.quotno);
                              return {};
                          }});
    // The first window is opened on A1 and left open. After the step to A2, printing again must
    // show the new number.
    screen.key(Qt::Key_P, Qt::AltModifier).press("下筆").press("列印");
    EXPECT_EQ(office.screen("pslip").text("單號"), "A2");
}

} // namespace
