// The pick list, browse and query families, on small members over the quotation's table.
#include "data/eg/codes.h"
#include "data/eg/quotation.h"
#include "framework/families/browse.h"
#include "framework/families/picklist.h"
#include "framework/families/query.h"
#include "framework/grid/table.h"
#include "support/office/office.h"

#include <QGroupBox>
#include <QImage>
#include <QScrollBar>

using namespace eg;
using test::Screen;
using Texts = QStringList;

namespace {

// Pads to four digits so that the numbers sort as text in counting order: Q0099 stands before
// Q0100.
QString numbered(int number) {
    return QString::asprintf("Q%04d", number);
}

// The default date lies within the period that criteria() offers, 1 to 31 May 2024, so a query
// finds these rows unless a test gives another date.
db::Row quotation(const QString& number, const QString& name = {}, QDate date = {2024, 5, 15}) {
    return db::Row(quot).set(quot.quotno, number).set(quot.engename, name).set(quot.tradedate, date);
}

// Shared by the picker and the browse. The last column is no field of the quotation: it finds the
// seller's name by the quotation's salesno and stays empty where no seller matches.
ui::Cells cells() {
    return {{"單號", quot.quotno},
            {"名稱", quot.engename},
            {"日期", quot.tradedate},
            ui::lookedUp("業務", egsales.salesname, egsales.salesno, quot.salesno)};
}

// Sets up the boxes of the query. The references are kept because the rules at the end tie boxes
// together and need them to exist first.
void criteria(ui::QueryWindow& ask) {
    auto& number = ask.code("單號", "pick");
    auto& dates = ask.period("日期", quot.tradedate, {2024, 5, 1}, {2024, 5, 31});
    auto& name = ask.containing("名稱", quot.engename);
    auto& telephone = ask.beginning("電話", quot.tel1);
    ask.equal("聯絡人", quot.contact).narrows();
    // If both are filled in, the telephone decides and the name is passed over.
    ask.precedence({telephone, name});
    // A number typed here shows its record in the date and name boxes and shuts them. An unknown
    // number only brings a warning, so it can still be the answer.
    number.locks({dates, name}).locksOnLeaving().warnsOnly().showsRecordIn({dates, name});
}

// The cast is to a reference, so a control of another type throws and fails the test instead of
// giving a null pointer.
ui::ShowGrid& listOf(const Screen& screen) {
    return dynamic_cast<ui::ShowGrid&>(screen.control("showgrid1"));
}

// Gives "none" when no row is current, which keeps an empty list apart from a row with an empty
// number.
QString current(const Screen& screen) {
    const db::Row* row = listOf(screen).current();
    return row ? (*row)[quot.quotno] : "none";
}

// The office is a member and so is ready before the constructor's body declares the three screens.
// The query lists its finds in the picker declared beside it.
struct Choosers : testing::Test {
    Choosers() {
        ui::declare(ui::PickList{.name = "pick", .rows = quot_sv, .cells = cells});
        ui::declare(ui::Browse{
            .name = "browse",
            .rows = db::from(quot),
            .cells = cells,
            .sorts = {{"單號", quot.quotno}, {"名稱", quot.engename}, {"日期", quot.tradedate}},
            .remembers = ui::Remembers::Record,
        });
        ui::declare(ui::Query{.name = "query", .key = quot.quotno, .criteria = criteria, .list = "pick"});
    }
    /// The names run against the numbers, and many are alike.
    void storeMany(int count) {
        // Names fall in steps of 150 as the numbers rise. With 1000 rows, Q0001 to Q0100 are N06,
        // Q0251 to Q0400 are N04 and Q0851 to Q1000 are N00; the tests below count on these
        // bounds.
        db::Rows rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back(quotation(numbered(i), QString::asprintf("N%02d", (count - i) / 150)));
        office.store(rows);
    }

    test::Office office;
};

TEST_F(Choosers, APickerListsFromItsStartingKeyAndAnswersTheFirstColumn) {
    office.store({quotation("C"), quotation("A"), quotation("B1").set(quot.salesno, "S"),
                  db::Row(egsales).set(egsales.salesno, "S").set(egsales.salesname, "王")});
    // Opens the picker with a starting key, lets the clerk act, and returns the answer.
    const auto picked = [&](const QString& start, std::function<void(Screen)> clerk) {
        return office.run("pick", {start}, std::move(clerk));
    };
    EXPECT_EQ(picked("B",
                     [](Screen list) {
                         EXPECT_EQ(list.column("單號"), (Texts{"B1", "C"}));
                         EXPECT_EQ(list.column("業務"), (Texts{"王", ""}));
                         // Moving to another column before Return does not change what is
                         // answered: still the number, from the first column.
                         list.key(Qt::Key_Down).key(Qt::Key_Right).key(Qt::Key_Return);
                     }),
              "C");
    // The answer is B1 from the second row, so the double click on the date in the first row did
    // not already close the list with "A".
    EXPECT_EQ(picked("", [](Screen list) { list.doubleClickCell(0, "日期").doubleClickCell(1, "名稱"); }), "B1");
    EXPECT_EQ(picked("", [](Screen list) { list.key(Qt::Key_Escape); }), std::nullopt);
    // An empty list confirmed answers an empty text, whereas leaving with Escape just above gives
    // no answer at all. Callers have to tell the two apart.
    EXPECT_EQ(picked("Z", [](Screen list) { list.key(Qt::Key_End).press("確定"); }), "");
}

TEST_F(Choosers, ALongListIsReadAsItIsWalkedFromEitherEnd) {
    storeMany(1000);
    Screen list = office.open("browse");
    list.choose("排序欄位", "名稱").key(Qt::Key_End);
    // The last name is N06, shared by Q0001 to Q0100, and rows of one name follow their number, so
    // the very last is Q0100.
    EXPECT_EQ(current(list), "Q0100");
    // Jumping to the end must not read all 1000 rows; the list holds at most 200 at this point.
    EXPECT_LE(list.rowCount(), 200);

    Texts ordered;
    for (const db::Row& row : office.stored(db::from(quot).orderBy({quot.engename})))
        ordered << row[quot.quotno];
    // Steps back from index 998 to 749. That is more than the 200 rows held at most, so further
    // rows have to be read in front of the current one without shifting it.
    for (int back = 1; back <= 250; ++back)
        ASSERT_EQ(current(list.key(Qt::Key_Up)), ordered[999 - back]);

    EXPECT_EQ(current(list.key(Qt::Key_Home)), ordered.first());
    EXPECT_LE(list.rowCount(), 200);
    QScrollBar& bar = *listOf(list).view().verticalScrollBar();
    // Pulling the bar to its end asks for more rows, and running the events lets them arrive and
    // the bar grow before the next turn.
    for (int turn = 0; turn < 30; ++turn) {
        bar.setValue(bar.maximum());
        QCoreApplication::processEvents();
    }
    // All 1000 rows are there in order, so no part was read twice or skipped where two parts meet.
    EXPECT_EQ(list.column("單號"), ordered);
}

TEST_F(Choosers, ABrowseOpensOnItsRecordAndReturnsToTheRememberedOne) {
    storeMany(1000);
    Screen list = office.open("browse", {"Q0600"});
    EXPECT_EQ(current(list), "Q0600");
    EXPECT_LT(list.rowCount(), 400);
    // The Up key goes to Q0599, yet the new sort order returns to Q0600: moving by key does not
    // change the remembered record.
    EXPECT_EQ(current(list.key(Qt::Key_Up).choose("排序欄位", "名稱")), "Q0600");
    // A seek does change it. N04 first appears at Q0251, which stays current when the order goes
    // back to numbers.
    EXPECT_EQ(current(list.type("速查", "N04").choose("排序欄位", "單號")), "Q0251");

    // A click is remembered as well: two rows below Q0251 is Q0253.
    list.clickCell(listOf(list).view().currentIndex().row() + 2, "單號");
    EXPECT_EQ(current(list.choose("排序欄位", "名稱")), "Q0253");
    EXPECT_EQ(current(list.type("速查", "")), "Q0851") << "an empty seek goes to the first row";
    EXPECT_TRUE(list.key(Qt::Key_Escape).isOpen());
}

TEST_F(Choosers, ASeekPastTheLastKeyLeavesNothingToPick) {
    office.store(quotation("B"));
    // Z lies beyond B, so no row is current and confirming gives no answer. A seek for A, below,
    // stops at the first key that is not smaller, which is B.
    EXPECT_EQ(office.run("browse", {}, [](Screen list) { list.type("速查", "Z").press("確定"); }), std::nullopt);
    EXPECT_EQ(office.run("browse", {}, [](Screen list) { list.type("速查", "A").key(Qt::Key_Return); }), "B");
}

TEST_F(Choosers, DatesAreOrderedAndSoughtAsTheyAreShown) {
    // D has no date and comes first in each format.
    office.store({quotation("A", {}, {2024, 1, 20}), quotation("B", {}, {2023, 12, 5}),
                  quotation("C", {}, {2024, 3, 1}), quotation("D", {}, {})});
    const struct {
        const char* format;
        Texts order;
        const char* sought;
        // The seek finds the first shown date not below the text: "2024/02" gives 1 March, and
        // "113", the year 2024 counted from 1911, gives 20 January. With the month in front, "04"
        // passes January and March and stops at December.
        const char* found;
    } cases[] = {{"2", {"D", "B", "A", "C"}, "2024/02", "C"},
                 {"0", {"D", "B", "A", "C"}, "113", "A"},
                 {"1", {"D", "A", "C", "B"}, "04", "B"}};
    for (const auto& [format, order, sought, found] : cases) {
        // Set before the screen is opened, so that the list is sorted and shown in this format
        // from the start.
        rt::setting::dateFormat.set(format);
        Screen list = office.open("browse");
        EXPECT_EQ(list.choose("排序欄位", "日期").column("單號"), order) << format;
        EXPECT_EQ(current(list.type("速查", sought)), found) << format;
        // No shown date begins with 9 or anything higher, so the seek runs past the end.
        EXPECT_EQ(current(list.type("速查", "9")), "none") << format;
    }
}

TEST_F(Choosers, TheFirstCriterionGivenDecidesWithinThePeriod) {
    // C falls outside the period and should not be found by its name. D holds "02" in its
    // telephone but not at the beginning.
    office.store({quotation("A", "乙棟水電").set(quot.tel1, "02-1"), quotation("B", "一棟水電").set(quot.contact, "林"),
                  quotation("C", "水電", {2024, 6, 1}), quotation("D", "消防").set(quot.tel1, "03-02")});
    const auto found = [&](std::vector<std::pair<QString, QString>> typed) {
        return office.run("query", {}, [&](Screen query) {
            for (const auto& [caption, text] : typed)
                query.type(caption, text);
            query.press("確定");
        });
    };
    // Expects two rows and takes the first, so it fits the first search below; the other searches
    // find one row or none.
    office.when("pick", [](Screen list) {
        EXPECT_EQ(list.column("單號"), (Texts{"B", "A"}));
        list.key(Qt::Key_Return);
    });
    // The blank in front is dropped, since no stored name contains one.
    EXPECT_EQ(found({{"名稱", " 水電"}}), "B");
    // The name alone would give D. The telephone comes first and gives A, as the name is not
    // applied on top of it.
    EXPECT_EQ(found({{"名稱", "消防"}, {"電話", "02"}}), "A");
    // The signs _ and % work as wildcards within the typed text: one character for 棟, any rest for
    // 電.
    EXPECT_EQ(found({{"名稱", "乙_水%"}}), "A");
    EXPECT_EQ(found({{"聯絡人", "林"}}), "B");
    // A quotation mark is searched for as a character and doesn't end the text of the query, so
    // nothing is found.
    EXPECT_EQ(found({{"名稱", "' OR 1=1"}}), "");
}

TEST_F(Choosers, ACodeShowsItsRecordAndLocksTheOtherBoxes) {
    office.store(quotation("A", "水電", {2020, 1, 2}));
    const auto answer = office.run("query", {}, [&](Screen query) {
        query.type("單號", "A");
        EXPECT_EQ(query.text("名稱"), "水電");
        // The record's date replaces the offered end of the period, although 2020 lies outside
        // that period.
        EXPECT_EQ(query.text("至"), rt::showDate({2020, 1, 2}));
        EXPECT_FALSE(query.allows("名稱") || query.allows("至"));
        // Emptying the number opens the boxes again.
        EXPECT_TRUE(query.type("單號", "").allows("至"));
        // X is not stored. Confirming it still answers X, and the two messages checked below both
        // come from this step.
        query.type("單號", "X").press("確定");
    });
    EXPECT_EQ(answer, "X");
    EXPECT_EQ(office.messages(), (QStringList{"此資料不在檔內", "資料不在檔內"}));
}

// A small search stands on the window itself, its boxes as wide as the window; an item chosen from a list shuts the
// other boxes as typing does, and a box may hold a longer text than its field.
TEST_F(Choosers, ASmallSearchStandsWithoutAFrameAndAChosenItemShutsTheOthers) {
    ui::declare(ui::Query{.name = "small",
                          .key = quot.quotno,
                          .criteria =
                              [](ui::QueryWindow& ask) {
                                  // Only one of the two boxes can be filled at a time; whichever
                                  // holds something shuts the other.
                                  ask.oneAtATime({ask.oneOf("業務", quot.salesno, {"S1", "S2"}),
                                                  ask.containing("名稱", quot.engename, ui::Format::text(90))});
                              },
                          .list = "pick",
                          .framed = false});
    office.store({quotation("A").set(quot.salesno, "S1"), quotation("B").set(quot.salesno, "S2")});
    const QString longName(45, u'水'); // 90 places
    const auto answer = office.run("small", {}, [&](Screen query) {
        EXPECT_EQ(query.form().findChildren<QGroupBox*>().size(), 0);
        // Measures in the form's coordinates, because the box and the button may have different
        // parents.
        const auto rightEdge = [&](const QWidget& part) {
            return part.mapTo(&query.form(), part.rect().topRight()).x();
        };
        EXPECT_EQ(rightEdge(*query.control("名稱").editor()), rightEdge(query.control("離開")))
            << "as wide as the window";
        query.choose("業務", "S2");
        EXPECT_FALSE(query.allows("名稱"));
        EXPECT_TRUE(query.choose("業務", "").allows("名稱"));
        EXPECT_EQ(query.type("名稱", longName).text("名稱"), longName);
        // The name has to be emptied first, since a filled name box would keep the list of sellers
        // shut.
        query.type("名稱", "").choose("業務", "S2").press("確定");
    });
    EXPECT_EQ(answer, "B");
    office.run("query", {}, [](Screen query) {
        EXPECT_EQ(query.form().findChildren<QGroupBox*>().size(), 1) << "the family's own look";
        query.press("離開");
    });
}

// A list's own colours, ticks and buttons come from one reading of each cell, and are painted as the view's own walk
// over the cells would paint them; Qt's users still find each by its role.
TEST_F(Choosers, AListPaintsItsTintsTicksAndButtonsAsTheViewsOwnWalkWould) {
    ui::declare(ui::PickList{.name = "ticks", .rows = quot_sv, .cells = [] {
                                 return ui::Cells{{"單號", quot.quotno},
                                                  ui::Cell("結案", quot.clsmark).tick(),
                                                  ui::Cell::button("明細", "看", [] {}),
                                                  {"名稱", quot.engename}};
                             }});
    office.store({quotation("Q1", "甲").set(quot.clsmark, 1), quotation("Q2", "乙"),
                  quotation("Q3", "丙").set(quot.clsmark, 1)});
    const Screen screen = office.open("ticks");
    ui::ShowGrid& list = listOf(screen);
    const QColor urgent(255, 184, 113);
    list.rowColour([&](const db::Row& row) { return row[quot.quotno] == "Q2" ? urgent : QColor(Qt::white); });
    // Columns count from 0, so 3 is the name. The highlight wins over the row's own colour, as the
    // check of row 1 shows.
    list.highlight(3);
    ui::TableView& view = list.view();
    const QAbstractItemModel& model = *view.model();
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QColor>(), urgent);
    EXPECT_EQ(model.index(1, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(214, 247, 214)) << "highlighted";
    EXPECT_EQ(model.index(0, 1).data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(model.index(1, 1).data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(model.index(1, 3).data(Qt::CheckStateRole).isValid()) << "not a tick";
    EXPECT_EQ(model.index(2, 2).data().toString(), "看");
    EXPECT_EQ(model.index(2, 3).data().toString(), "丙");

    // Starts from magenta, so a pixel that one of the two walks leaves unpainted shows up as a
    // difference.
    const auto picture = [&](qreal ratio) {
        QImage image(view.viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::magenta);
        view.viewport()->render(&image);
        return image;
    };
    for (const qreal ratio : {1.0, 2.0}) {
        // Without the grid the view paints with Qt's walk, and with it through the list's own. The
        // pictures have to be equal at single and double pixel density.
        view.setShowGrid(false); // its own walk
        const QImage own = picture(ratio);
        view.setShowGrid(true);
        EXPECT_TRUE(own == picture(ratio)) << "at " << ratio;
        const QRect urgentCell = view.visualRect(model.index(1, 0));
        // Reads one pixel inside the corner, clear of the edge. Equal pictures alone would not
        // show that the tint was painted at all.
        EXPECT_EQ(own.pixelColor(urgentCell.topLeft() * ratio + QPoint(1, 1)), urgent) << "at " << ratio;
    }
    view.setShowGrid(false);
}

} // namespace
