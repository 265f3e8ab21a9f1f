// Entry screens, code tables and key fields on a real server over ODBC, and local query mode.
#include "data/eg/quotation.h"
#include "framework/families/codetable.h"
#include "framework/server/keyed_entry.h"
#include "framework/server/keys.h"
#include "framework/server/remote.h"
#include "support/office/office.h"
#include "support/server/server.h"

namespace {

// Runs entry screens, code tables and key ranges against temporary PostgreSQL tables, while
// statements sent straight through rt::server() play a second workstation. The tables and views
// declared first describe the columns that SetUp creates, so the two must change together. A
// typical test opens a screen, starts editing, changes the server meanwhile, presses F3, then
// compares the message with what the server holds. The other's change has to fall between 修改 and
// F3, or the screen would simply read it and nothing would clash. The last test needs no server
// and moves by key through locally stored quotations.
struct Slip : db::Table {
    Slip() : Table("slip") {}
    db::Text tradeno{this, "tradeno", 10};
    db::Text unit{this, "unit", 10};
    db::Number delmark{this, "delmark", 1};
    db::Date deldate{this, "deldate"};
};
struct Line : db::Table {
    Line() : Table("slipline") {}
    db::Text tradeno{this, "tradeno", 10};
    db::Number line_no{this, "line_no", 3};
    db::Number qty{this, "qty", 13, 2};
};
struct Unit : db::Table {
    Unit() : Table("unit") {}
    db::Text code{this, "code", 10};
    db::Text name{this, "name", 20};
};
// The number has one decimal, which leaves room to move a row between two others: 2.5 puts it
// after 2 and before 3.
struct Kind : db::Table {
    Kind() : Table("kind") {}
    db::Number no{this, "no", 5, 1};
    db::Text name{this, "name", 10};
};
const Slip slip;
const Line line;
const Unit unit;
const Kind kind;
// The views are built from the table objects above them. Objects of one source file are
// initialised in the order of their definition, so the tables have to stay first.
const db::View slips{.name = "slip_v", .table = slip, .keys = {slip.tradeno}};
// The filter ties the lines to the record on screen by tradeno. One document has several lines, so
// a line is identified by tradeno and line_no together.
const db::View slipLines{.name = "slipline_v",
                         .table = line,
                         .filter = db::belongingTo(line.tradeno),
                         .order = {line.line_no},
                         .keys = {line.tradeno, line.line_no}};
const db::View units{.name = "unit_v", .table = unit, .order = {unit.code}, .keys = {unit.code}};
// Unlike units, this view names a line number field, and its rows are keyed by that number. A
// row's place and its identity can therefore both change when another workstation renumbers the
// list.
const db::View kinds{.name = "kind_v", .table = kind, .order = {kind.no}, .keys = {kind.no}, .lineNumber = &kind.no};

// An entry screen for a document with lines. The condition on delmark keeps marked records out of
// reach; the rows from SetUp leave delmark NULL and are still found, so a blank mark counts as
// zero. The line buffer comes from a member initialiser, which runs before the constructor body
// hands it to xbrowse. The rule on 單位 refuses a unit named 停用 even though its code exists.
class SlipScreen : public ui::ServerEntry {
public:
    explicit SlipScreen(const ui::Opening& opening)
        : ServerEntry(opening, "單據", slips, slip.tradeno, slip.delmark == 0) {
        form({toolbars({}), fgetkey("單號", slip.tradeno).picks(ui::KeyRule{.isRecordKey = true}),
              fgetkey("單位", slip.unit).picks(ui::serverKey({}, unit.code, unit.name != "停用")),
              ui::xbrowse(*this, m_lines, {{"數量", line.qty}})});
    }

private:
    bool prepareSave() override {
        m_lines.editAll([&, number = 0](db::Row& row) mutable {
            row.set(line.tradeno, header[slip.tradeno]).set(line.line_no, ++number);
        });
        return true;
    }

    db::Buffer& m_lines = lines(slipLines);
};

class UnitScreen : public ui::ServerEntry {
public:
    explicit UnitScreen(const ui::Opening& opening) : ServerEntry(opening, "單位", units, unit.code) {
        form({toolbars({}), getkey("名稱", unit.name)});
    }
};

struct ServerMode : testing::Test {
    // Skipping here keeps the test body from running at all. The rows are chosen for their edge
    // cases: the check on qty gives a way to make a save fail halfway, the unique code catches
    // duplicates, and 50% has both a wildcard in its code and a NULL name. The table kind stays
    // empty for the tests that fill it themselves.
    void SetUp() override {
        if (!test::connectToServer())
            GTEST_SKIP() << "needs the PostgreSQL server";
        for (const char* statement :
             {"create temporary table slip (tradeno varchar(10), unit varchar(10), delmark numeric(1), deldate date)",
              ("create temporary table slipline "
               "(tradeno varchar(10), line_no numeric(3), qty numeric(15, 2) check (qty >= 0))"),
              "create temporary table unit (code varchar(10) unique, name varchar(20))",
              "create temporary table kind (no numeric(5, 1), name varchar(10))",
              "insert into slip (tradeno) values ('A1'), ('A2'), ('A3')",
              "insert into slipline values ('A3', 1, 10), ('A3', 2, 20), ('A2', 1, 5)",
              "insert into unit values ('M', '公尺'), ('OLD', '停用'), ('50%', null)"})
            rt::server().run(statement);
        ui::registerScreen<SlipScreen>("slip");
        ui::registerScreen<UnitScreen>("unit");
    }
    /// The code table of the units, on the server.
    static void declareUnits() {
        // Has to run before a test opens units, which is the name the table is opened by.
        ui::declare(ui::CodeTable{.name = "units",
                                  .view = units,
                                  .key = unit.code,
                                  .cells =
                                      [] {
                                          return ui::Cells{{"代號", unit.code}, {"名稱", unit.name}};
                                      },
                                  .onServer = true});
    }
    /// A numbered code table on the server.
    static void declareKinds() {
        // The key shown to the clerk is the name, while the view's key is the number. Setting
        // number makes the order of the rows part of what is edited.
        ui::declare(ui::CodeTable{.name = "kinds",
                                  .view = kinds,
                                  .key = kind.name,
                                  .number = &kind.no,
                                  .cells =
                                      [] {
                                          return ui::Cells{{"項次", kind.no}, {"名稱", kind.name}};
                                      },
                                  .onServer = true});
    }
    /// The kinds that the server holds, each as its number and name.
    static QStringList kindsHeld() {
        QStringList rows;
        // Whole numbers read without their decimal, so a row comes out as 1甲, and one moved to 0.5
        // as 0.5丁.
        for (const db::Row& row : rt::server().run("select no, name from kind order by no").rows)
            rows << row.values()[0].toString() + row.values()[1].toString();
        return rows;
    }
    /// The first column of what the server holds.
    static QStringList held(const QString& query) {
        QStringList texts;
        // A NULL comes back as empty text, which is why expected lists hold "" for the unit 50%.
        for (const db::Row& row : rt::server().run(query).rows)
            texts << row.values().front().toString();
        return texts;
    }

    test::Office office;
    const Said saved{"存檔完畢!是否繼續"};
};

TEST_F(ServerMode, ItOpensOnTheHighestKeyAndMovesByKey) {
    auto screen = office.open("slip");
    // A3 has the highest key, and its two lines show that the screen opened there.
    EXPECT_EQ(screen.column("數量"), QStringList({"10", "20"}));
    screen.press("下筆");
    // Reading the messages also clears them, so each check sees only what came since the one
    // before.
    EXPECT_EQ(office.messages(), Said{"檔內無任何資料或已是最後筆資料"});
    EXPECT_FALSE(screen.allows("尾筆"));
    EXPECT_EQ(screen.press("上筆").text("單號"), "A2");
    EXPECT_EQ(screen.column("數量"), QStringList{"5"});
    // The first press goes from A2 to A1; the second finds nothing lower, reports it and stays on
    // A1.
    screen.press("上筆").press("上筆");
    EXPECT_EQ(office.messages(), Said{"檔內無任何資料或已是最上筆資料"});
    EXPECT_EQ(screen.text("單號"), "A1");

    // An empty table and a missing one are told apart. With no rows, 尾筆 and a new screen each say
    // that there is no data; once the table is dropped, both report the connection instead and the
    // new screen does not stay open.
    rt::server().run("delete from slip");
    screen.press("尾筆");
    office.open("slip");
    EXPECT_EQ(office.messages(), Said(2, "檔內無任何資料"));
    rt::server().run("drop table slip");
    screen.press("尾筆");
    EXPECT_FALSE(office.open("slip").isOpen());
    EXPECT_EQ(office.messages(), Said(2, "通道無法建立,請重新進入"));
}

TEST_F(ServerMode, ADocumentIsAddedAndItsLinesAreRenumbered) {
    auto screen = office.open("slip");
    // OLD exists but is named 停用, so the rule of the box refuses it, and M is then typed into the
    // same box. A2 is already stored, which shows only when F3 tries to save.
    screen.press("新增").type("單號", "A2").type("單位", "OLD").type("M\n");
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    screen.type("123456789012.25\n2").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"此編號已存在檔內"});
    // The apostrophe would end a string in SQL if the key were pasted into a statement as it is.
    // The query below doubles it for the same reason.
    screen.type("單號", "B'1").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(screen.text("單號"), "B'1");

    // The new line goes below the clicked one. Sorted by line_no the quantities are then
    // 123456789012.25, 7 and 2, which proves that the last line was renumbered from 2 to 3.
    screen.press("修改").clickCell(0, "數量").key(Qt::Key_I, Qt::ControlModifier).type("7").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(held("select qty from slipline where tradeno = 'B''1' order by line_no"),
              QStringList({"123456789012.25", "7", "2"}));

    screen.press("新增").key(Qt::Key_F4);
    EXPECT_EQ(screen.text("單號"), "B'1");
    // With its table gone the unit cannot be looked up. The value is not let through unchecked:
    // the focus stays in the box.
    rt::server().run("drop table unit");
    screen.press("修改").type("單位", "M");
    EXPECT_EQ(office.messages(), Said{"無法連接資料通道,請重新執行"});
    EXPECT_EQ(screen.focused(), "單位");
}

TEST_F(ServerMode, AFailedSaveWritesNothingAndKeepsTheEntryIfThatIsSet) {
    auto screen = office.open("slip");
    // False comes first, because that pass ends the editing and the next can press 修改 again. The
    // true pass leaves the entry open for the correction after the loop.
    for (const bool keeps : {false, true}) {
        rt::Setting{'1', 64}.set(keeps ? "1" : "0");
        // Only the line breaks the server's check on qty. The header's new unit must be missing as
        // well, since header and lines are stored together or not at all.
        screen.press("修改").type("單位", "M").typeCell(0, "數量", "-1").key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(10111111111)"});
        EXPECT_TRUE(held("select tradeno from slip where unit = 'M'").isEmpty());
        EXPECT_EQ(screen.form().isEditing(), keeps);
        // A transaction left open after an error would make PostgreSQL refuse the statements that
        // follow.
        EXPECT_FALSE(rt::server().inTransaction());
    }
    // Only the quantity is typed again. That M is stored for A3 shows that the rest of the refused
    // entry was kept.
    screen.typeCell(0, "數量", "1").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(held("select tradeno from slip where unit = 'M'"), QStringList{"A3"});
}

TEST_F(ServerMode, ASingleRecordThatAnotherHasChangedIsNotOverwritten) {
    auto screen = office.open("unit");
    // In SQL a comparison with NULL is never true. A save that looks for the old name before it
    // writes must treat NULL separately, or this first name would be taken for another's change.
    screen.press("首筆").press("修改").type("名稱", "一半").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved) << "its name was NULL";
    screen.press("修改").type("名稱", "我的");
    // Changes the very field that the clerk has typed into, so storing 我的 would undo 他的 unseen.
    rt::server().run("update unit set name = '他的' where code = '50%'");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(01111111111)"});
    EXPECT_EQ(held("select name from unit where code = '50%'"), QStringList{"他的"});
}

TEST_F(ServerMode, WritesKeepWhatAnotherWorkstationSavedAndFailWhereTheyWouldUndoIt) {
    auto screen = office.open("slip");
    // The clerk touches one quantity, the other the header's unit and a new line. Nothing
    // overlaps, so the save must write only what changed here: sending back the whole document as
    // read would blank the unit M.
    screen.press("修改").typeCell(0, "數量", "11");
    rt::server().run("update slip set unit = 'M' where tradeno = 'A3'");
    rt::server().run("insert into slipline values ('A3', 3, 30)");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), saved);
    EXPECT_EQ(held("select unit from slip where tradeno = 'A3'"), QStringList{"M"});
    EXPECT_EQ(held("select qty from slipline where tradeno = 'A3' order by line_no"), QStringList({"11", "20", "30"}));
    screen.press("修改").typeCell(1, "數量", "21");
    rt::server().run("update slipline set qty = 22 where tradeno = 'A3' and line_no = 2");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請檢查及重新輸入!(10111111111)"});
    EXPECT_EQ(held("select qty from slipline where tradeno = 'A3' order by line_no"), QStringList({"11", "22", "30"}));

    declareUnits();
    auto table = office.open("units");
    // Row 1 is M, as the list is ordered 50%, M, OLD. The other's new name for OLD does not clash
    // and shows on screen after the save.
    table.press("修改").typeCell(1, "名稱", "米");
    rt::server().run("update unit set name = '舊' where code = 'OLD'");
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(table.column("名稱"), QStringList({"", "米", "舊"}));
    table.press("修改").typeCell(1, "名稱", "公分");
    // Both now rename M, which is refused once with the other's value named in the message. The
    // added KM is taken onto the screen below the existing rows; sorted by code it later reads
    // second.
    rt::server().run("update unit set name = '公里' where code = 'M'");
    rt::server().run("insert into unit values ('KM', '千米')");
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請重存!\n另一工作站已將名稱改為「公里」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(table.column("名稱"), QStringList({"", "公分", "舊", "千米"}))
        << "what was typed stays, beside what the other stored";
    EXPECT_EQ(held("select name from unit where code = 'M'"), QStringList{"公里"});
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"}) << "told of the clash, the clerk's save goes through";
    EXPECT_EQ(held("select name from unit order by code"), QStringList({"", "千米", "公分", "舊"}))
        << "and what the other added stays";
}

// The server gives its rows no identity of their own: a row renamed there is still the row read here.
TEST_F(ServerMode, ACodeTableKnowsARowThatAnotherRenamedAsTheSameRow) {
    declareUnits();
    // Joining text to NULL gives NULL in SQL, so without coalesce the row 50% would read back as
    // blank. The name units hides the view of that name in this test.
    const auto units = [] { return held("select code || ':' || coalesce(name, '') from unit order by code"); };
    auto table = office.open("units");
    table.press("修改").typeCell(1, "名稱", "米");
    // The code that identifies the row changes while the clerk edits its name. Looking for M would
    // find nothing, so the row has to be recognised by its remaining content; storing it as new
    // would leave both MM and M.
    rt::server().run("update unit set code = 'MM' where code = 'M'");
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請重存!\n另一工作站已將代號改為「MM」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(units(), QStringList({"50%:", "MM:公尺", "OLD:停用"}));
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(units(), QStringList({"50%:", "MM:米", "OLD:停用"})) << "stored once, under the other's code";

    // Here the clerk changes the code and the other the name of one row. Both changes survive
    // without a refusal: MM:米 becomes M2:公尺.
    table.press("修改").typeCell(1, "代號", "M2");
    rt::server().run("update unit set name = '公尺' where code = 'MM'");
    rt::server().run("insert into unit values ('KM', '千米')");
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(units(), QStringList({"50%:", "KM:千米", "M2:公尺", "OLD:停用"}));

    // A row that holds nothing but its code is not taken for another that holds nothing either.
    table.press("修改").clickCell(0, "代號").key(Qt::Key_Delete, Qt::ControlModifier);
    // The clerk deletes 50% and so does the other, who also adds 60% with no name. If two blank
    // names counted as a match, the clerk's deletion would remove 60%.
    rt::server().run("delete from unit where code = '50%'");
    rt::server().run("insert into unit (code) values ('60%')");
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(units(), QStringList({"60%:", "KM:千米", "M2:公尺", "OLD:停用"}));
}

// The list holds 甲 乙 丙 丁, numbered 1 to 4. Another workstation changes it and saves while the clerk edits it.
TEST_F(ServerMode, TheOrdersOfANumberedCodeTableMergeAsTheyDoHere) {
    declareKinds();
    // One round of the merge: the other's statements, the clerk's edit, and the list that must
    // result. Where refused is set, stored is what the clerk's list would have been and is not
    // compared; rebased and savedAgain are checked instead.
    struct Case {
        const char* what;
        std::vector<const char*> other; // the statements of the other workstation's save
        std::function<void(test::Screen&)> clerk;
        QStringList stored;
        bool refused = false;
        /// Of a refused save: the numbers that the screen then shows, this clerk's changes laid onto the other's, and
        /// what F3 then stores.
        QStringList rebased = {};
        QStringList savedAgain = {};
    };
    // In the first case the other's list is 甲 戊 乙 丙 丁, and the clerk moves 丁 between 乙 and 丙.
    // Merged, that gives 甲 戊 乙 丁 丙, numbered 1 to 5. In the last case the other puts 甲 at the end
    // and the clerk puts it after 乙; after the refusal, a second F3 stores the clerk's place: 乙 甲
    // 丙 丁.
    const Case cases[] = {
        {"an insert there, a move here",
         {"update kind set no = no + 1 where no >= 2", "insert into kind values (2, '戊')"},
         [](test::Screen& screen) { screen.typeCell(3, "項次", "2.5"); },
         {"1甲", "2戊", "3乙", "4丁", "5丙"}},
        {"a rename there, a move here",
         {"update kind set name = '乙乙' where name = '乙'"},
         [](test::Screen& screen) { screen.typeCell(3, "項次", "0.5"); },
         {"0.5丁", "1甲", "2乙乙", "3丙"}},
        {"a move there, a change here",
         {"update kind set no = 4.5 where name = '甲'"},
         [](test::Screen& screen) { screen.typeCell(0, "名稱", "甲甲"); },
         {"1乙", "2丙", "3丁", "4甲甲"}},
        {"both move one row to two places",
         {"update kind set no = 4.5 where name = '甲'"},
         [](test::Screen& screen) { screen.typeCell(0, "項次", "2.5"); },
         {"1甲", "2乙", "3丙", "4丁"},
         true,
         {"1", "2", "3", "4"},
         {"1乙", "2甲", "3丙", "4丁"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The table outlives a round, so it is emptied and filled again to start each case from
        // the same four rows.
        rt::server().run("delete from kind");
        rt::server().run("insert into kind values (1, '甲'), (2, '乙'), (3, '丙'), (4, '丁')");
        const auto stored = [] { return kindsHeld(); };
        auto table = office.open("kinds");
        // Editing starts before the other's statements run, so the clerk works on the old list.
        table.press("修改");
        for (const char* statement : each.other)
            rt::server().run(statement);
        // Taken after the other's statements, so that a refused save can be shown to have added
        // nothing to them.
        const QStringList before = stored();
        each.clerk(table);
        table.key(Qt::Key_F3);
        if (each.refused) {
            // Kept in a variable because the messages can be read only once. The rest of the text
            // depends on the case, so only its beginning is compared.
            const Said told = office.messages();
            EXPECT_TRUE(told.size() == 1 && told.front().startsWith("存檔不成功!請重存!\n另一工作站"))
                << told.join(u'|').toStdString();
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(table.column("項次"), each.rebased) << "what was typed stays, laid onto what the other stored";
            table.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
            EXPECT_EQ(stored(), each.savedAgain);
        } else {
            EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
            EXPECT_EQ(stored(), each.stored);
        }
        table.press("離開");
    }
}

// The server gives its rows no identity: where a row that the clerk changed might be either of two that another
// workstation stored (an insert beside a rename), the save is refused, naming them, and nothing is guessed.
TEST_F(ServerMode, ACodeTableRowThatCannotBeToldApartIsNeitherLostNorStoredTwice) {
    declareKinds();
    rt::server().run("insert into kind values (1, '甲'), (2, '乙'), (3, '丙'), (4, '丁')");
    const auto stored = [] { return kindsHeld(); };
    auto table = office.open("kinds");
    table.press("修改").typeCell(1, "名稱", "乙二");
    // The numbers move up first to free 2 for 戊. Afterwards neither 戊 at 2 nor 乙乙 at 3 matches the
    // 乙 that the clerk started from: the number points to one, the neighbours to the other.
    rt::server().run("update kind set no = no + 1 where no >= 2");
    rt::server().run("insert into kind values (2, '戊')");
    rt::server().run("update kind set name = '乙乙' where name = '乙'");
    const QStringList theirs{"1甲", "2戊", "3乙乙", "4丙", "5丁"};
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!\n另一工作站已插入並改名了資料,無法分辨此處第 2 項「乙二」是那裡的"
                                      "「戊」還是「乙乙」;請按 F4 放棄後重新修改"});
    EXPECT_EQ(stored(), theirs);
    EXPECT_EQ(table.column("名稱"), QStringList({"甲", "乙二", "丙", "丁"})) << "what was typed stays";
    // Unlike a clash over a known row, this cannot be forced by pressing F3 again, since it is
    // still unknown which row to write.
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages().size(), 1);
    EXPECT_EQ(stored(), theirs) << "never guessed";

    // Giving up reads the server's list again. The clerk then renames 乙乙 itself, in row 2, and no
    // doubt is left.
    table.press("放棄");
    EXPECT_EQ(table.column("名稱"), QStringList({"甲", "戊", "乙乙", "丙", "丁"}));
    table.press("修改").typeCell(2, "名稱", "乙二").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(stored(), (QStringList{"1甲", "2戊", "3乙二", "4丙", "5丁"}));

    // Two rows changed or deleted here, and one that another stored in their place: either might be it.
    table.press("修改").clickCell(3, "項次").key(Qt::Key_Delete, Qt::ControlModifier).typeCell(3, "名稱", "卯");
    rt::server().run("update kind set name = '子' where name = '丙'");
    rt::server().run("delete from kind where name = '丁'");
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(),
              Said{"存檔不成功!\n另一工作站已插入並改名了資料,無法分辨此處刪除的「丙」、第 4 項「卯」"
                   "是那裡的「子」;請按 F4 放棄後重新修改"});
    EXPECT_EQ(stored(), (QStringList{"1甲", "2戊", "3乙二", "4子"}));
    table.press("放棄");

    // A row that the clerk left alone stays whichever row the server's is.
    table.press("修改").typeCell(0, "名稱", "甲甲");
    // An insert beside a rename again, this time around 乙二. The clerk changed only 甲, so it makes
    // no difference which of 己 and 乙三 it became, and the save goes through.
    rt::server().run("update kind set no = no + 1 where no >= 3");
    rt::server().run("insert into kind values (3, '己')");
    rt::server().run("update kind set name = '乙三' where name = '乙二'");
    table.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(stored(), (QStringList{"1甲甲", "2戊", "3己", "4乙三", "5子"}));
}

TEST_F(ServerMode, DeleteRemovesOrOnlyMarks) {
    // The day is fixed because marking a record stores the date.
    office.setToday({2024, 6, 15});
    auto screen = office.open("slip");
    office.answer(rt::Answer::Yes);
    screen.press("刪除");
    EXPECT_EQ(screen.text("單號"), "A2");

    // With this setting on, 刪除 leaves the record in the table and sets its mark and date. A2 then
    // disappears from the screen only through the condition on delmark.
    rt::Setting{'1', 76}.set("1");
    office.answer(rt::Answer::Yes);
    screen.press("刪除");
    EXPECT_EQ(office.messages(), Said(2, "是否確定刪除?"));
    EXPECT_EQ(screen.text("單號"), "A1");
    EXPECT_EQ(held("select deldate from slip where delmark = 1"), QStringList{"2024-06-15"});
    // A3 was really removed and took its lines along; the marked A2 keeps its line. Two slips
    // remain, A1 and A2.
    EXPECT_EQ(held("select tradeno from slipline"), QStringList{"A2"});
    EXPECT_EQ(held("select count(*) from slip"), QStringList{"2"});
}

TEST_F(ServerMode, ACodeTableIsWrittenWholeOrNotAtAll) {
    declareUnits();
    auto screen = office.open("units");
    // The added OLD breaks the unique code, so the valid change to 米 must not be stored either,
    // and the screen shows 公尺 again.
    screen.press("修改").typeCell(1, "名稱", "米").addLine({{"代號", "OLD"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請重存!"});
    EXPECT_EQ(screen.column("名稱"), QStringList({"", "公尺", "停用"}));
    // The two codes change places. Written one after the other, the first update would meet the
    // code that the second row still holds, so the save has to get round that passing duplicate.
    screen.press("修改").typeCell(1, "代號", "OLD").typeCell(2, "代號", "M").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
    EXPECT_EQ(screen.column("名稱"), QStringList({"", "停用", "公尺"}));
}

TEST_F(ServerMode, ARangeOpensOnTheServersLowestAndHighestCode) {
    ui::FormSet form({}, {}, ui::Mode::Edit);
    const ui::Range& range = ui::serverRange(form, "單位 從", {}, unit.code);
    EXPECT_EQ(range.first().text() + '-' + range.last().text(), "50%-OLD");
    // Without a connection the range is still built, but opens blank and says why.
    rt::disconnectServers();
    EXPECT_TRUE(ui::serverRange(form, "單位 從", {}, unit.code).last().isBlank());
    EXPECT_EQ(office.messages(), Said{"通道無法建立,請重新進入"});
}

TEST_F(ServerMode, ConditionsMeanOnTheServerWhatTheyMeanHere) {
    // The rows are read once and then judged by matches, while the server filters for itself; the
    // two counts must agree.
    const db::Rows all = ui::remoteRows(rt::server(), units.query());
    // Cases where SQL easily differs. Put into LIKE unescaped, % would find three codes and not
    // just 50%. A NULL name makes a plain NOT or comparison neither true nor false, which drops
    // the row, and PostgreSQL rejects an empty IN list.
    for (const db::Condition& condition :
         {db::contains(unit.code, "%"), db::begins(unit.name, ""), !db::begins(unit.name, "公"), unit.name == "",
          !(unit.name == "停用"), db::oneOf(unit.code, {"M", "x"}), db::oneOf(unit.code, {}),
          db::like(unit.code, "O_D"), unit.code > "M" || unit.code < "A"})
        EXPECT_EQ(std::ssize(ui::remoteRows(rt::server(), units.query().where(condition))),
                  std::ranges::count_if(all, [&](const db::Row& row) { return condition.matches(row); }));
}

class QuotationsByKey : public ui::KeyedEntry {
public:
    explicit QuotationsByKey(const ui::Opening& opening)
        : KeyedEntry(opening, "估價", eg::quot_v, eg::quot.quotno, db::begins(eg::quot.quotno, "Q")) {
        form({toolbars({}), fgetkey("單號", eg::quot.quotno).recordKey({})});
    }
};

TEST(LocalQueryMode, ItMovesAmongTheKeysThatItsConditionAllows) {
    test::Office office;
    ui::registerScreen<QuotationsByKey>("bykey");
    // A1 and Z1 lie on either side of the allowed keys, so opening on Z1 or stepping back to A1
    // would show that the condition was ignored.
    for (const char* number : {"A1", "Q2", "Q1", "Z1"})
        office.store(db::Row(eg::quot).set(eg::quot.quotno, number));
    auto screen = office.open("bykey");
    EXPECT_EQ(screen.text("單號"), "Q2");
    EXPECT_EQ(screen.press("上筆").press("上筆").text("單號"), "Q1");
    EXPECT_EQ(office.messages(), Said{"檔內無任何資料或已是最上筆資料"});

    // Keys compare as text, so Q15 falls between Q1 and Q2, and 上筆 from it leads to Q1.
    screen.press("新增").type("Q15").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(screen.press("上筆").text("單號"), "Q1");
    // Giving up a new record does not return to Q1, where it was begun, but to the highest allowed
    // key.
    EXPECT_EQ(screen.press("新增").key(Qt::Key_F4).text("單號"), "Q2");
}

} // namespace
