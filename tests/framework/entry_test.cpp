// The entry family, its controls and its grid, on a small document screen over the quotation's tables.
#include "data/eg/codes.h"
#include "data/eg/quotation.h"
#include "framework/families/codetable.h"
#include "framework/families/entry.h"
#include "platform/os/files.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

using namespace eg;
using ui::Cell;

namespace {

// A small document with a header from quot and lines from qitem. The two counters make the timing
// of rules visible to the tests: imaxno rises on each accepted leave of the seller, m_changes on
// each change of a quantity.
class Slip : public ui::Entry {
public:
    explicit Slip(const ui::Opening& opening) : Entry(opening, "單據", quot_v, quot.quotno) {
        auto& number = fgetkey("單號", quot.quotno).recordKey("answers");
        // The rule runs when the box is left with an accepted value, changed or not. A refused
        // value does not reach it.
        auto& seller = fgetkey("業務", quot.salesno).picks("answers", egsales.salesno).onLeave([this] {
            header.set(quot.imaxno, header[quot.imaxno] + 1);
        });
        // The lines buffer can be used here because members are set up before the constructor's
        // body runs, whatever their place in the class.
        auto& grid = ui::xbrowse(
            *this, m_lines,
            {Cell("項次", qitem.sortno).onEnter([this] { m_lines.set(qitem.sortno, m_lines.currentIndex() + 1); }),
             {"細目", qitem.edname},
             Cell("單位", qitem.unitname).picks("answers", engunit.unitname),
             Cell("數量", qitem.tradeqty).decimals(2).onChange([this] { ++m_changes; }).warns([this] {
                 // An empty text means no warning. The S in front is not part of what the clerk
                 // reads: the message shown begins with 第.
                 return m_lines[qitem.tradeqty] < 0 ? QString("S第%1次修改,數量為負數").arg(m_changes) : QString();
             }),
             Cell("加倍", ui::Format::number(), [](const db::Row& line) { return line[qitem.tradeqty] * 2; }),
             Cell("備註", qitem.ddesc).endsLine(),
             {"成本", qitem.cost}});
        // The order of the fields here is also the order in which Enter walks through them, which
        // the typed texts of the tests rely on.
        form({toolbars({}),
              ui::fields({{number, getkey("日期", quot.tradedate), getkey("聯絡人", quot.contact)},
                          {seller, shownName("姓名", seller, egsales.salesname), shown("離開次數", quot.imaxno)},
                          {opkey("稅別", quot.taxmark, {"外加", "零稅"}), chkbox("結案", quot.clsmark)}}),
              grid});
    }

private:
    // Gives each line its document's number and a pkno from 1 in the order the lines stand, as
    // qitem refuses two lines with the same pair. It runs on each save, so lines that changed
    // places get new numbers.
    bool prepareSave() override {
        // The counter lives in the lambda itself, which is why that is mutable; it starts at 0 and
        // is raised before use.
        m_lines.editAll([&, key = 0](db::Row& line) mutable {
            line.set(qitem.quotno, header[quot.quotno]).set(qitem.pkno, ++key);
        });
        return true;
    }

    db::Buffer& m_lines = lines(qitem_v);
    // Raised by onChange alone, so it stays the same when a cell is left unchanged and the warning
    // repeats its number.
    int m_changes = 0;
};

/// Stands in for a picker: it answers what is typed into it.
class Answers : public ui::FormSet {
public:
    explicit Answers(const ui::Opening& opening) : FormSet(opening, "選擇", ui::Mode::Edit) {
        auto& code = getkey("代號", ui::Format::text(10));
        // The sure button answers the text as typed, without looking it up, so a test can hand
        // over a code that the asking field will refuse.
        form({code, ui::row({sureButton([&] { answer(code.text()); }), quitButton()})});
    }
};

// Registers both screens and stores the only seller and the only unit that lookups accept, S1 and
// 式. Other codes typed in the tests are refused because of that.
struct EntryScreen : testing::Test {
    EntryScreen() {
        ui::registerScreen<Slip>("slip");
        ui::registerScreen<Answers>("answers");
        office.store({db::Row(egsales).set(egsales.salesno, "S1").set(egsales.salesname, "王小明"),
                      db::Row(engunit).set(engunit.unitname, "式")});
    }
    // Stores a document with one line whose text holds the number, such as 線A1, so a test can tell
    // which document is shown.
    void store(const QString& number) {
        office.store({db::Row(quot).set(quot.quotno, number),
                      db::Row(qitem).set(qitem.quotno, number).set(qitem.pkno, 1).set(qitem.edname, "線" + number)});
    }
    // Has to be called before the picker opens. The first Enter leaves the box and the second
    // presses the sure button; the code is captured by copy because the function runs later.
    void pickNext(const QString& code) {
        office.when("answers", [code](test::Screen picker) { picker.type(code + "\n\n"); });
    }

    test::Office office;
};

TEST_F(EntryScreen, ADocumentIsTypedAndSavedWithoutTheMouse) {
    auto screen = office.open("slip");
    // Each Enter leaves one field. 1130515 is 15 May of the year 113, that is 2024; the sixth
    // character of the contact is cut; 2 picks the second tax choice and the blank ticks the box.
    screen.key(Qt::Key_A, Qt::AltModifier).type("A1\n1130515\n一二三四五六\nS1\n2\n \n");
    EXPECT_EQ(screen.text("姓名"), "王小明");
    // The first Enter passes the line number, which is filled in on entering. Enter after the
    // remark starts the next line, where the unit is passed over empty. The computed column is
    // never stopped at.
    screen.type("\n配管\n式\n2.5\n急\n\n拉線\n\n1200");
    EXPECT_EQ(screen.column("項次"), QStringList({"1", "2"}));
    // Saves while 1200 is still being typed in its cell, so saving has to take the open cell
    // first.
    screen.key(Qt::Key_F3);

    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    const db::Row saved = office.stored(quot.quotno, "A1");
    EXPECT_EQ(saved[quot.tradedate], QDate(2024, 5, 15));
    EXPECT_EQ(saved[quot.contact], "一二三四五");
    EXPECT_EQ(saved[quot.taxmark], 2);
    EXPECT_EQ(saved[quot.clsmark], 1);
    EXPECT_EQ(screen.column("數量"), QStringList({"2.50", "1,200.00"}));
    EXPECT_EQ(screen.column("加倍"), QStringList({"5", "2,400"}));
    EXPECT_EQ(screen.mode(), ui::Mode::Browse);
}

TEST_F(EntryScreen, AfterASaveTheLinesStandAsTheyAreReadBack) {
    auto screen = office.open("slip");
    screen.press("新增").type("單號", "B1");
    // The lines are typed as 3 and then 1, so the order on the screen differs from the order in
    // which they are read back.
    screen.addLine({{"項次", "3"}, {"細目", "後"}}).addLine({{"項次", "1"}, {"細目", "先"}});
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(screen.column("細目"), QStringList({"先", "後"}));

    // The first save numbered 後 as 1 and 先 as 2. Read back by 項次 they stand the other way round,
    // so this save swaps their pkno and adds 末 as 3, without the unique tag refusing it.
    screen.press("修改").addLine({{"項次", "5"}, {"細目", "末"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(screen.column("細目"), QStringList({"先", "後", "末"}));
    // Changes the line just added, which works only if the buffer's third line is the stored third
    // line after the previous save.
    screen.press("修改").typeCell(2, "細目", "改").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    QStringList stored;
    for (const db::Row& line : office.stored(qitem_v.query({"B1"})))
        stored << line[qitem.edname];
    EXPECT_EQ(stored, QStringList({"先", "後", "改"}));
    EXPECT_EQ(screen.column("細目"), stored);
}

// With its own pen for the lines the view walks its cells as Qt does, so the two walks must give the same pixels: for
// a view scrolled both ways with a row cut short at the bottom, the current row and cell, texts that are elided or
// set smaller, and a region in pieces, where a cell is painted once although two pieces touch it.
TEST_F(EntryScreen, TheGridPaintsItsCellsAndLinesAsTheViewsOwnWalkWould) {
    store("A1");
    db::Rows lines;
    // Together with the stored line this makes 40. Every third text is too long for its column,
    // and every fifth quantity is 1,234,567,890,123.45 instead of 12.50.
    for (int line = 2; line <= 40; ++line)
        lines.push_back(db::Row(qitem)
                            .set(qitem.quotno, "A1")
                            .set(qitem.pkno, line)
                            .set(qitem.sortno, line)
                            .set(qitem.edname, line % 3 == 0 ? "配管工程第2區配管工程第2區配管工程第2區配管工程第2區"
                                                             : "配管工程第" + QString::number(line) + "區")
                            .set(qitem.tradeqty, Decimal::fromUnits(line % 5 == 0 ? 123'456'789'012'345 : 1250, 2)));
    office.store(lines);
    auto screen = office.open("slip");
    ASSERT_EQ(screen.rowCount(), 40);
    screen.clickCell(6, "細目");
    auto& view = *screen.form().findChild<QTableView*>();
    // The focus is set so that the current cell is painted with its mark of focus in both
    // pictures.
    view.setFocus();
    const auto picture = [&](qreal ratio, const QRegion& region) {
        QImage image(view.viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        view.viewport()->render(&image, {}, region);
        return image;
    };
    const auto samePictures = [&](const char* where) {
        // Takes the second row in view, whatever the scroll position, so the same pieces can be
        // laid out again after scrolling.
        const QRect cell = view.visualRect(view.model()->index(view.rowAt(0) + 1, 1));
        const QRect viewport = view.viewport()->rect();
        // The two rectangles overlap around the right edge of the second column, so cells there
        // are touched by both.
        const QRegion pieces = QRegion(0, cell.top() + 3, cell.right() + 8, 2 * cell.height()) +
                               QRegion(cell.right() - 5, cell.top() + 8, viewport.width(), 3 * cell.height());
        for (const qreal ratio : {1.0, 2.0})
            for (const QRegion& region : {QRegion(viewport), pieces}) {
                view.setShowGrid(false); // its own
                const QImage own = picture(ratio, region);
                view.setShowGrid(true);
                // Switching the grid on must not move or resize a cell, or the two pictures would
                // not be comparable.
                EXPECT_EQ(view.visualRect(view.model()->index(view.rowAt(0) + 1, 1)), cell);
                EXPECT_TRUE(own == picture(ratio, region))
                    << where << " at " << ratio << " in " << region.rectCount() << " pieces";
            }
    };
    samePictures("at the top");
    EXPECT_EQ(view.currentIndex().row(), 6);
    EXPECT_TRUE(view.hasFocus());

    view.setColumnWidth(5, view.viewport()->width()); // the remark, wider than the view
    // Lets the new column width reach the scroll bar, whose range is checked next.
    QApplication::processEvents();
    ASSERT_GT(view.horizontalScrollBar()->maximum(), 20);
    view.horizontalScrollBar()->setValue(17); // by the pixel, into a column
    view.verticalScrollBar()->setValue(5);
    ASSERT_NE(view.viewport()->height() % view.rowHeight(0), 0) << "a row is cut short at the bottom";
    samePictures("scrolled");
}

TEST_F(EntryScreen, TheGridPaintsEveryPixelOfItsViewInItsRowsColours) {
    store("A1");
    // Three lines give a plain row, one in the alternate colour and another plain one, with space
    // left below them.
    office.store({db::Row(qitem).set(qitem.quotno, "A1").set(qitem.pkno, 2).set(qitem.edname, "第2區"),
                  db::Row(qitem).set(qitem.quotno, "A1").set(qitem.pkno, 3).set(qitem.edname, "第3區")});
    auto screen = office.open("slip");
    ASSERT_EQ(screen.rowCount(), 3);
    auto& view = *screen.form().findChild<QTableView*>();
    const QWidget& surface = *view.viewport();
    const QRect lastRow = view.visualRect(view.model()->index(2, 0));
    ASSERT_LT(lastRow.bottom() + 10, surface.height()) << "room is left below the lines";
    const QColor missed(255, 0, 255);
    for (const qreal ratio : {1.0, 2.0}) {
        QImage image(surface.size() * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(missed);
        // Only the children flag is passed, so Qt does not fill the background first and a pixel
        // that the view misses stays magenta.
        view.viewport()->render(&image, {}, {}, QWidget::DrawChildren); // nothing of Qt's own background
        int unpainted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                unpainted += image.pixelColor(x, y) == missed;
        EXPECT_EQ(unpainted, 0) << "at " << ratio;
        const auto colourAt = [&](QPoint point) { return image.pixelColor(point * ratio); };
        const QColor base = surface.palette().color(QPalette::Base);
        EXPECT_EQ(colourAt({surface.width() / 2, lastRow.bottom() + 5}), base) << "below the lines, at " << ratio;
        const QRect second = view.visualRect(view.model()->index(1, 1));
        // Reads near the top right corner, two pixels in, away from the text and the lines between
        // cells.
        EXPECT_EQ(colourAt(second.topRight() + QPoint(-2, 2)), surface.palette().color(QPalette::AlternateBase));
        EXPECT_EQ(colourAt(lastRow.topRight() + QPoint(-2, 2)), base) << "at " << ratio;
    }
}

TEST_F(EntryScreen, AFieldShownAgainKeepsNothingOfWhatWasTypedInItEvenWhenItSaysTheSame) {
    office.store({db::Row(quot).set(quot.quotno, "A1").set(quot.contact, "王"), db::Row(quot).set(quot.quotno, "A2")});
    auto screen = office.open("slip");
    auto& contact = dynamic_cast<QLineEdit&>(*screen.control("聯絡人").editor());
    screen.press("修改").type("聯絡人", "王"); // what it says already, and left
    EXPECT_EQ(screen.text("聯絡人"), "王");
    EXPECT_FALSE(contact.isUndoAvailable()) << "the typing is not to be undone once the field has taken it";
    EXPECT_FALSE(contact.isModified());
    EXPECT_EQ(contact.cursorPosition(), 0);

    // Moves to a document with an empty contact and back, so that the same text is set again after
    // another one; the cursor has to stand at the start once more.
    screen.press("還原").press("下筆");
    EXPECT_EQ(screen.text("單號"), "A2");
    EXPECT_EQ(screen.text("聯絡人"), "");
    screen.press("上筆");
    EXPECT_EQ(screen.text("聯絡人"), "王");
    EXPECT_EQ(contact.cursorPosition(), 0);
}

TEST_F(EntryScreen, ARefusalKeepsTheFocusAgainstKeysClicksAndSave) {
    auto screen = office.open("slip");
    // Three attempts to get away, at the end of the typing, by the click and by F3, are each
    // refused with a message.
    screen.press("新增").type("業務", "NOBODY").click("日期").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said(3, "此資料不在檔內"));
    EXPECT_EQ(screen.focused(), "業務");
    // The leave rule has not run, since the value was never accepted.
    EXPECT_EQ(screen.text("離開次數"), "0");

    screen.type("S1\t").click("業務").click("日期");
    EXPECT_EQ(screen.text("離開次數"), "2") << "leave rules fire whether or not the value changed";
    // 30 February does not exist, so the date is refused with one message and keeps the focus.
    screen.type("113.02.30\n");
    EXPECT_EQ(office.messages().size(), 1);
    EXPECT_EQ(screen.focused(), "日期");

    // Escape drops the refused date so that the grid can be reached. The unit 箱 is not stored, and
    // neither the end of the line nor the Down key gets past it, so no second line appears.
    screen.key(Qt::Key_Escape).addLine({{"單位", "箱"}}).key(Qt::Key_Down);
    EXPECT_EQ(office.messages(), Said(2, "此資料不在檔內"));
    EXPECT_EQ(screen.rowCount(), 1);
    // F4 gives up the whole document, even with a refused cell open, and nothing is written.
    screen.key(Qt::Key_F4);
    EXPECT_EQ(screen.mode(), ui::Mode::Browse);
    EXPECT_TRUE(office.stored(db::from(quot)).empty());
}

TEST_F(EntryScreen, ARecordKeyMustBeNewWhenTypedWhenPickedAndWhenSaved) {
    store("A1");
    auto screen = office.open("slip");
    screen.press("新增").type("A1\n");
    // The picker answers a number that is already stored, so a picked key has to pass the same
    // check as a typed one.
    pickNext("A1");
    screen.key(Qt::Key_F2).type("\n").type("A2\n").type("聯絡人", "留著");
    // Another document takes A2 after the field accepted it. Only a further check on saving can
    // notice that, and it has to leave the clerk's entries in place.
    store("A2");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said(3, "此編號已存在檔內"));
    EXPECT_EQ(screen.mode(), ui::Mode::Add);
    EXPECT_EQ(screen.text("聯絡人"), "留著");
}

TEST_F(EntryScreen, BrowsingChangesNothingAndUndoBringsBackWhatIsStored) {
    store("A1");
    auto screen = office.open("slip");
    // In browse mode the tick, the choice, the fields and the cells take no input. The "00" below
    // is the untouched tick and tax choice followed by an empty contact.
    screen.press("結案").choose("零稅").click("聯絡人").type("x").clickCell(0, "細目").type("x").key(Qt::Key_Down);
    EXPECT_EQ(screen.text("結案") + screen.text("稅別") + screen.text("聯絡人"), "00");
    EXPECT_EQ(screen.column("細目"), QStringList{"線A1"});

    screen.press("修改");
    // While a document is being changed its number is fixed, and neither leaving nor moving to
    // another document is possible.
    EXPECT_FALSE(screen.allows("單號") || screen.allows("離開") || screen.allows("下筆"));
    pickNext("式");
    // The double click opens the picker, which answers 式; the copy repeats it in a second line and
    // the inserted line is blank. Undo then brings back the single stored line.
    screen.doubleClickCell(0, "單位").press("覆製一行").press("插入一行");
    EXPECT_EQ(screen.column("單位"), QStringList({"式", "式", ""}));
    screen.press("還原");
    EXPECT_EQ(screen.column("單位"), QStringList{""});
}

TEST_F(EntryScreen, ALineCellWarnsOnEveryLeaveAfterItsChangeAndLetsTheClerkGoOn) {
    auto screen = office.open("slip");
    screen.press("新增").type("A1\n").addLine({{"細目", "退料"}}).clickCell(0, "數量").type("-3\t");
    EXPECT_EQ(office.messages(), Said{"第1次修改,數量為負數"});
    EXPECT_EQ(screen.focused(), "備註") << "a warning is no refusal";
    // Left a second time without a change, the cell warns again with the same count, because the
    // warning is tied to leaving and the count to changing.
    screen.clickCell(0, "數量").clickCell(0, "細目");
    EXPECT_EQ(office.messages(), Said{"第1次修改,數量為負數"}) << "left again, unchanged";
    // A quantity of 4 gives no warning, so the save's message is the only one.
    screen.typeCell(0, "數量", "4").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(office.stored(db::from(qitem)).at(0)[qitem.tradeqty], 4);
}

TEST_F(EntryScreen, AFailedWriteLeavesNothingAndNamesTheView) {
    auto screen = office.open("slip");
    // Makes writes to the lines fail for as long as this object lives. The header is written in
    // the same save, so it has to be undone as well, which the empty table shows.
    const test::FailingWrites failing(rt::database(), qitem);
    screen.press("新增").type("A1\n").addLine({{"細目", "配管"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(10111111111)"});
    EXPECT_TRUE(office.stored(db::from(quot)).empty());
}

TEST_F(EntryScreen, ASaveKeepsWhatAnotherWorkstationSavedAndFailsWhereItWouldUndoIt) {
    store("A1");
    // Plays another workstation by writing to the database directly. It picks the document's rows
    // by the table's first column, so it suits tables that begin with the document number, as both
    // used here do.
    const auto elsewhere = [&](const db::Table& table, const std::function<void(db::Row&)>& change) {
        db::Transaction transaction(office.data());
        transaction.updateAll(table, table.columns().front() == "A1", change);
        transaction.commit();
    };
    const auto lines = [&] {
        QStringList shown;
        for (const db::Row& line : office.stored(qitem_v.query({"A1"})))
            shown << line[qitem.edname] + " " + line[qitem.tradeqty].toString();
        return shown;
    };
    auto screen = office.open("slip");
    // The clerk changes the contact and the line's text while the other side changes the seller
    // and the quantity of the same rows. No field is changed twice, so the save keeps both sides.
    screen.press("修改").type("聯絡人", "我").typeCell(0, "細目", "我的");
    elsewhere(quot, [](db::Row& row) { row.set(quot.salesno, "S1"); });
    elsewhere(qitem, [](db::Row& row) { row.set(qitem.tradeqty, 7); });
    // A line the screen never read. The save must not take it for one that the clerk deleted.
    office.store(
        db::Row(qitem).set(qitem.quotno, "A1").set(qitem.pkno, 9).set(qitem.sortno, 2).set(qitem.edname, "他的"));
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(office.stored(quot.quotno, "A1")[quot.contact], "我");
    EXPECT_EQ(office.stored(quot.quotno, "A1")[quot.salesno], "S1");
    EXPECT_EQ(lines(), (QStringList{"我的 7", "他的 0"}));

    screen.press("修改").type("聯絡人", "又是我");
    // Now both sides change the contact, so the save fails and the other's value stands.
    elsewhere(quot, [](db::Row& row) { row.set(quot.contact, "他"); });
    screen.key(Qt::Key_F3);
    // The place of the 0 tells which view failed: the first for the header here, the second for
    // the lines further down.
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(01111111111)"});
    EXPECT_EQ(office.stored(quot.quotno, "A1")[quot.contact], "他");

    screen.press("修改").typeCell(0, "數量", "5");
    // Sets only the first line to 8, against the clerk's 5; the other line keeps its 0.
    elsewhere(qitem, [](db::Row& row) { row.set(qitem.tradeqty, row[qitem.pkno] == 1 ? 8 : 0); });
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(10111111111)"});
    EXPECT_EQ(lines(), (QStringList{"我的 8", "他的 0"}));
}

TEST_F(EntryScreen, MovesAndDeletesFollowTheKeyOrder) {
    auto screen = office.open("slip");
    screen.press("下筆");
    EXPECT_EQ(office.messages(), Said{"檔內無任何資料"});
    // Stored out of order, so that the moves can be seen to follow the number.
    for (const char* number : {"C", "A", "B"})
        store(number);
    // The last document is C and two steps back lead to A; the third finds nothing before it and
    // brings the message.
    screen.press("尾筆").press("上筆").press("上筆").press("上筆");
    EXPECT_EQ(office.messages(), Said{"已最上一筆"});
    EXPECT_FALSE(screen.allows("首筆"));

    office.store(db::Row(qitem).set(qitem.quotno, "A").set(qitem.pkno, 2)); // by another workstation, meanwhile
    // The answer is laid ready before the button is pressed, because the question is asked during
    // the press.
    office.answer(rt::Answer::Yes);
    screen.press("刪除");
    EXPECT_EQ(office.messages(), Said{"是否確定刪除?"});
    EXPECT_EQ(screen.column("細目"), QStringList{"線B"});
    // Of four lines those of B and C remain: the line of A that was added after the screen had
    // read the document went with it.
    EXPECT_EQ(office.stored(db::from(qitem)).size(), 2);
}

TEST_F(EntryScreen, DeniedButtonsAreGoneWithTheirAccessKeys) {
    rt::setting::rightsControl.set("1");
    // Given for the pair 3 and 1, the same pair the screen is opened with from the menu.
    rt::setRights(3, 1, "1011110111");
    auto screen = office.openFromMenu("slip", {3, 1});
    EXPECT_FALSE(screen.shows("新增"));
    EXPECT_EQ(screen.key(Qt::Key_A, Qt::AltModifier).mode(), ui::Mode::Browse);
    // The child does not simply take over its parent's rights: the 0 in the second place has
    // become 1, while the one in the seventh place is kept.
    EXPECT_EQ(Answers(screen.form().child("answers")).rights(), "1111110111");
}

TEST_F(EntryScreen, ASiteScriptChangesTheScreenAndAFaultyOneOnlyWarns) {
    // Written before the screen opens, as the script acts on opening. Controls are named by kind
    // and number in the order they were made, so getkey2 is the contact. The two changes before
    // the faulty call stay in force.
    os::writeFile(rt::programPath("prg/scr_slip.js"),
                  "ooKey.fgetkey1.Label1.caption = '編號'; ooKey.getkey2.visible = false; nonsense();");
    auto screen = office.open("slip");
    EXPECT_THAT(office.messages().join("").toStdString(), testing::HasSubstr("有誤,請修正"));
    EXPECT_TRUE(screen.shows("編號"));
    EXPECT_FALSE(screen.shows("聯絡人"));
}

TEST_F(EntryScreen, TheFormsMenuAddsTheSitesEntriesUpToTheFirstEmptyOne) {
    // Opens the form's menu with the given script, returns the entries after the standard four,
    // and triggers one if it is named.
    const auto entriesWith = [&](const QString& shortcuts, const QString& chosen = {}) {
        os::writeFile(rt::programPath("prg/scr_slip.js"), "ooKey.pshortcuts = [" + shortcuts.toUtf8() + "];");
        const test::Screen screen = office.open("slip");
        QStringList shown;
        // The menu holds up the code that opens it until it is closed, so the look at its entries
        // is queued first and runs while it is open.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* action : menu->actions())
                shown << (action->isSeparator() ? "-" : action->text());
            // Closed before the entry is triggered, so that a message box of the script does not
            // come up over an open menu.
            menu->close();
            for (QAction* action : menu->actions())
                if (!chosen.isEmpty() && action->text().trimmed() == chosen)
                    action->trigger();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, {1, 1}, screen.form().mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&screen.form(), &event);
        screen.form().release();
        return shown.mid(4); // after cut, copy, paste and select all
    };
    // The text before the @ is shown as it stands, with its blank at the end, which is why the
    // search above trims it. The empty entry ends the list, so 再見 is missing.
    EXPECT_EQ(entriesWith(R"js("問候 @ msgbox('S早安')", "", "再見@msgbox('S再見')")js", "問候"),
              (QStringList{"-", "問候 "}));
    EXPECT_EQ(office.messages(), Said{"早安"});
    // With an empty entry first there is nothing to add, not even the separator.
    EXPECT_EQ(entriesWith(R"js("", "問候@msgbox('S早安')")js"), QStringList{});
    // Five entries are shown and the sixth is dropped; the repeated 甲 counts and is shown twice.
    EXPECT_EQ(entriesWith(R"js("甲@a()", "乙@b()", "甲@a()", "丁@d()", "戊@e()", "己@f()")js"),
              (QStringList{"-", "甲", "乙", "甲", "丁", "戊"}));
}

TEST_F(EntryScreen, ACodeTableDropsBlankRowsAndRefusesRepeatedKeys) {
    // The table declares its number column and wants its keys to be distinct; both are tested
    // below on the units, which already hold 式 from the fixture.
    ui::declare(ui::CodeTable{.name = "units",
                              .caption = "單位",
                              .view = engunit_v,
                              .key = engunit.unitname,
                              .number = &engunit.no,
                              .cells =
                                  [] {
                                      return ui::Cells{{"項次", engunit.no}, {"單位", engunit.unitname}};
                                  },
                              .distinctKeys = true});
    auto screen = office.open("units");
    // Enter passes the stored row, then the number of the new one, where 式 is typed a second time.
    screen.press("修改").type("\n\n\n式\n").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"代號 式 重複,請修正後再存檔"});
    // The refusal has to leave the focus on the repeated key, since 台 takes the place of the
    // second 式. The blank rows are gone after the save and the numbers run 1, 2.
    screen.type("台").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(screen.column("項次"), QStringList({"1", "2"}));
    EXPECT_EQ(screen.column("單位"), QStringList({"式", "台"}));
}

} // namespace
