// The code tables, the bank accounts, the phrase library and the address dictionary.
#include "data/ck/banks.h"
#include "data/eg/codes.h"
#include "data/ga/departments.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/references.h"
#include "platform/files/dbf.h"
#include "runtime/field_names.h"
#include "runtime/menu.h"
#include "runtime/workstation.h"
#include "support/data/temporary_data.h"
#include "support/office/office.h"

using namespace eg;
using namespace st;
using ga::dept;
using test::Screen;

namespace {

// The grids' F3 answers a completed save with this one message. Tests compare it with the whole
// list from messages(), so an extra or missing message fails too. The comparisons rely on each
// call to messages() giving what was said since the call before.
const Said tableSaved{"存檔完畢!"};

// Tests drive the screens through `office` by captions and keys, then read the stored rows back as
// short strings. A second workstation is played in two ways: by a transaction or store() straight
// on the data while a screen is in edit, or by a second screen opened on the same office.
struct References : testing::Test {
    /// A line for each stored row, with those fields.
    QStringList listed(const db::Columns& fields) {
        // The table is taken from the first field, so the list must not be empty and its fields
        // must belong to one table. The query names no order, so the expected lists follow the
        // order in which the store hands rows back. Values are not trimmed, and an empty one
        // leaves nothing beside its bar: department Z without a name is "Z|".
        QStringList lines;
        for (const db::Row& row : office.stored(db::from(fields.front().get().table()))) {
            QStringList values;
            for (const db::Column& field : fields)
                values << row.value(field).toString();
            lines << values.join(u'|');
        }
        return lines;
    }
    /// 甲 乙 丙 丁 numbered 1 to 4, in place of what the table of `number` held.
    void storeFour(const db::Column& number, const db::Column& name) {
        // The removal and the four inserts are committed together. Tests that loop over cases call
        // this first in each round, since the round before has left its own numbers and names in
        // the table.
        db::Transaction transaction(office.data());
        transaction.removeAll(number.table());
        int place = 0;
        // `place` is raised before it is used, so 甲 gets 1 and 丁 gets 4.
        for (const char* each : {"甲", "乙", "丙", "丁"})
            transaction.insert(
                db::Row(number.table()).setValue(number, Decimal(++place)).setValue(name, QString(each)));
        transaction.commit();
    }
    /// Each stored row of the table of `number` as its number and name, in the order of the numbers.
    QStringList numbered(const db::Column& number, const db::Column& name) {
        // Number and name are joined without a separator, so row 2 named 乙 reads "2乙". The name is
        // trimmed, so padding cannot make a comparison fail. A missing number shows as a gap:
        // "1甲", "2子", "4丁".
        QStringList shown;
        for (const db::Row& stored : office.stored(db::from(number.table()).orderBy({number})))
            shown << stored.value(number).toString() + stored.value(name).toString().trimmed();
        return shown;
    }
    // The order is number, parent number, name, area number, type, range. A district without area
    // number or range reads "200001|100001|大安區||0|".
    QStringList dictionary() {
        return listed({addr.serno, addr.fatherno, addr.name, addr.areano, addr.type, addr.scoop});
    }
    // Each row must give six values in the order of the names below, because the fields are
    // matched to them by position. The address conversion reads this file and writes oaddr.dbf
    // from it.
    void writePostalList(std::vector<std::vector<Value>> rows) {
        files::DbfTable list{.rows = std::move(rows)};
        for (const char* name : {"city", "area", "road", "zipcode", "zip3a", "scoop"})
            list.fields.push_back({.name = name, .width = 30});
        files::writeDbf(office.path("rall1.dbf"), list);
    }
    /// An import file of the six fields, each as wide as `width` allows.
    void writeImportFile(std::vector<std::vector<Value>> rows, int width = 30) {
        // This writes the file that the conversion would write, under the same name, so a test can
        // hand the import rows that no conversion made. The six names are those that dictionary()
        // lists, in the same order.
        files::DbfTable file{.rows = std::move(rows)};
        for (const char* name : {"serno", "fatherno", "name", "areano", "type", "scoop"})
            file.fields.push_back({.name = name, .width = width});
        files::writeDbf(office.path("oaddr.dbf"), file);
    }
    // The area number and the range are left unset and so come out empty in dictionary(). A city
    // has a blank parent.
    static db::Row node(const char* number, const char* parent, const char* name) {
        return db::Row(addr)
            .set(addr.serno, number)
            .set(addr.fatherno, parent)
            .set(addr.name, name)
            .set(addr.type, "0");
    }

    // GoogleTest builds a fixture object for each test, so each test works with an Office of its
    // own.
    test::Office office;
};

// A line break in `typed` moves on to the next cell, so the leading one steps over the number,
// which the screen fills in: "\n水電\n" is stored as "1|水電". The other half of the rule is in the
// longer cases. A detail with a type but no name of its own (只有種類) and a salesperson without a
// code (無代號) are left out, and the save still succeeds.
TEST_F(References, EveryCodeTableSavesItsRowsAndDropsBlankOnes) {
    struct Case {
        const char* screen;
        const char* typed;
        db::Columns fields;
        const char* stored;
    };
    // `stored` is the whole table after the save, not a sample of it: listed() returns every row,
    // so a blank row that slipped through would make the list longer than its one expected line.
    const Case cases[] = {
        {"engtype", "\n水電\n", {engtype.no, engtype.etname}, "1|水電"},
        {"engkind", "\n一樓\n", {engkind.no, engkind.ekname}, "1|一樓"},
        {"engunit", "\n式\n", {engunit.no, engunit.unitname}, "1|式"},
        {"engdeti", "\n水電\n配管\n\n只有種類", {engdeti.no, engdeti.etname, engdeti.edname}, "1|水電|配管"},
        {"kind",
         "\n板材\nnA*nB\n長\n\n\n\n\n\n\nnA",
         {gkind_eg.kindno, gkind_eg.calfun, gkind_eg.aname},
         "板材|nA*nB|長"},
        {"egsales", "S1\n王\n\n無代號", {egsales.salesno, egsales.salesname}, "S1|王"},
    };
    for (const Case& each : cases) {
        office.open(each.screen).press("修改").type(each.typed).key(Qt::Key_F3).press("離開");
        EXPECT_EQ(office.messages(), tableSaved);
        EXPECT_EQ(listed(each.fields), QStringList{each.stored});
    }
    // The setting is changed before the screen is opened again, and the newly opened detail list
    // then has 7 columns.
    rt::Setting{'6', 4}.set("1");
    EXPECT_EQ(office.open("engdeti").headers().size(), 7);
}

// In a program that has opened none of them, a message names a code table's field as the table's screen shows it.
TEST_F(References, ACodeTablesFieldsAreKnownByTheirCaptionsBeforeItOpens) {
    const std::pair<const db::Column&, const char*> fields[] = {{engdeti.wkrate, "係數"},
                                                                {egtkind.tkindname, "類別名稱"},
                                                                {st::stock.stname, "庫別名稱"},
                                                                {engkind.ekname, "工程大項"}};
    // No screen is opened in this test before the captions are asked for. On a failure the
    // column's own name is printed, since the caption is the very thing in doubt.
    for (const auto& [field, caption] : fields)
        EXPECT_EQ(rt::fieldName(field), caption) << field.name().toStdString();
}

// Another workstation adds a row under the number that the clerk's new row took from its place, and saves first.
TEST_F(References, NoTwoRowsOfANumberedCodeTableShareANumber) {
    // `nameCell` is the caption under which the screen takes the name. For kind the number is
    // line_no and the name is kindno, so neither can be guessed from the other tables.
    struct Case {
        const char* screen;
        const db::Column& number;
        const db::Column& name;
        const char* nameCell;
    };
    const Case cases[] = {
        {"ctmkind", ctmkind.line_no, ctmkind.ctmkname, "客戶類別名稱"},
        {"engunit", engunit.no, engunit.unitname, "單位項目"},
        {"engtype", engtype.no, engtype.etname, "工程種類"},
        {"kind", gkind_eg.line_no, gkind_eg.kindno, "類別名稱"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.screen);
        const db::Table& table = each.number.table();
        // The columns are picked per case at run time, so the row is built with setValue() on a
        // column reference instead of set() on a named field.
        const auto row = [&](int number, const char* name) {
            return db::Row(table).setValue(each.number, Decimal(number)).setValue(each.name, QString(name));
        };
        office.store({row(1, "甲"), row(2, "乙")});
        const auto numbers = [&] {
            QStringList shown;
            for (const db::Row& stored : office.stored(db::from(table).orderBy({each.number})))
                shown << stored.value(each.number).toString() + stored.value(each.name).toString().trimmed();
            return shown;
        };
        Screen screen = office.open(each.screen);
        // The list was read with 甲 and 乙, so the screen numbers 丙 as 3. The row stored next takes
        // the same 3 behind the screen's back. The save has to notice this by itself, since the
        // clerk did not type that number: 丁 keeps 3 and 丙 moves to 4.
        screen.press("修改").addLine({{each.nameCell, "丙"}});
        office.store(row(3, "丁"));
        screen.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), tableSaved);
        EXPECT_EQ(numbers(), (QStringList{"1甲", "2乙", "3丁", "4丙"})) << "the later goes behind";

        // Cells are counted from 0, so this gives the second row, 乙, the number that 甲 holds. Here
        // the clerk typed the number, so the save is refused with the number named, and neither
        // the screen nor the table changes.
        screen.press("修改").typeCell(1, "項次", "1").key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"項次 1 重複,請修正後再存檔"});
        EXPECT_EQ(screen.mode(), ui::Mode::Edit) << "what was typed stays";
        EXPECT_EQ(screen.cell(1, "項次"), "1");
        EXPECT_EQ(numbers(), (QStringList{"1甲", "2乙", "3丁", "4丙"}));
        // The refused number is still in the entry, so it is taken back before the screen is left
        // and the next table's turn begins.
        screen.press("還原").press("離開");
    }
}

// The list holds 甲 乙 丙 丁, numbered 1 to 4. Another workstation reorders it and saves while the clerk edits it.
TEST_F(References, TwoClerksOrdersOfANumberedCodeTableMergeAndOnlyOrdersThatCannotBothHoldAreRefused) {
    struct Table {
        const char* screen;
        const db::Column& number;
        const db::Column& name;
    };
    const Table tables[] = {
        {"ctmkind", ctmkind.line_no, ctmkind.ctmkname},
        {"engunit", engunit.no, engunit.unitname},
        {"engtype", engtype.no, engtype.etname},
        {"kind", gkind_eg.line_no, gkind_eg.kindno},
    };
    /// The other workstation's save: each name with its number, or without one where it is deleted.
    using Numbers = std::vector<std::pair<const char*, double>>;
    // `other` is the complete list after the other save: a name that is not in it was deleted, and
    // one that the table lacks is new. `clerk` runs on a screen already in edit. `stored` is what
    // the table holds after this clerk's first F3, which for a refused save is the other
    // workstation's list untouched.
    struct Case {
        const char* what;
        Numbers other;
        std::function<void(Screen&)> clerk;
        QStringList stored;
        bool refused = false;
        /// Of a refused save: the numbers that the screen then shows, this clerk's changes laid onto the other's, and
        /// what F3 then stores.
        QStringList rebased = {};
        QStringList savedAgain = {};
    };
    // In the first case 丁 is typed to 2.5, between 乙 and 丙, while the other put 戊 behind 甲. Both
    // orders can hold, so the result is 甲 戊 乙 丁 丙, numbered 1 to 5. The insert tool puts its row
    // below the clicked one, so 己 follows 丙. In the last case 甲 is sent to the end there and to
    // 3.5 here. It cannot stand in both places, so the save is refused, and the second F3 puts it
    // between 丙 and 丁.
    const Case cases[] = {
        {"an insert there, a move here",
         {{"甲", 1}, {"戊", 2}, {"乙", 3}, {"丙", 4}, {"丁", 5}},
         [](Screen& screen) { screen.typeCell(3, "項次", "2.5"); },
         {"1甲", "2戊", "3乙", "4丁", "5丙"}},
        {"a delete and renumbering there, another here",
         {{"乙", 1}, {"丙", 2}, {"丁", 3}},
         [](Screen& screen) { screen.clickCell(2, "項次").key(Qt::Key_Delete, Qt::ControlModifier); },
         {"1乙", "2丁"}},
        {"an insert there, one with the insert tool here",
         {{"甲", 1}, {"戊", 2}, {"乙", 3}, {"丙", 4}, {"丁", 5}},
         [](Screen& screen) { screen.clickCell(2, "項次").press("插入一行").key(Qt::Key_Tab).type("己\n"); },
         {"1甲", "2戊", "3乙", "4丙", "5己", "6丁"}},
        {"both move one row to two places",
         {{"乙", 1}, {"丙", 2}, {"丁", 3}, {"甲", 4}},
         [](Screen& screen) { screen.typeCell(0, "項次", "3.5"); },
         {"1乙", "2丙", "3丁", "4甲"},
         true,
         {"1", "2", "3", "4"},
         {"1乙", "2丙", "3甲", "4丁"}},
    };
    rt::Setting{'1', 26}.set("0"); // the grid renumbers the rows after a delete
    for (const Table& table : tables) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(table.screen) + ", " + each.what);
            const db::Table& rows = table.number.table();
            storeFour(table.number, table.name);
            const auto numbers = [&] { return numbered(table.number, table.name); };
            Screen screen = office.open(table.screen);
            // The clerk's screen has to be open and in edit before the other save below, so that
            // its entry starts from the list 甲 乙 丙 丁 and the merge has something to do.
            screen.press("修改");
            {
                // The block plays the other workstation and ends before the clerk's F3. Its
                // removals, renumberings and inserts are committed as one save.
                db::Transaction transaction(office.data());
                for (const db::Row& row : office.stored(db::from(rows))) {
                    const QString name = row.value(table.name).toString().trimmed();
                    // Rows are matched by name, since the numbers are what changes here. A stored
                    // name that `other` does not list is removed.
                    const auto kept = std::ranges::find_if(each.other, [&](const auto& n) { return name == n.first; });
                    if (kept == each.other.end())
                        transaction.remove(row);
                }
                // updateAll() returns how many rows it changed. A count of 0 means that no row has
                // this name yet, as with 戊, so it is inserted with its number instead.
                for (const auto& [name, number] : each.other) {
                    const Decimal place = *Decimal::parse(QString::number(number));
                    if (transaction.updateAll(rows, table.name == QString(name),
                                              [&](db::Row& row) { row.setValue(table.number, place); }) == 0)
                        transaction.insert(
                            db::Row(rows).setValue(table.number, place).setValue(table.name, QString(name)));
                }
                transaction.commit();
            }
            const QStringList typed = (each.clerk(screen), screen.column("項次"));
            screen.key(Qt::Key_F3);
            // The messages are taken once and kept, because the check below needs both their count
            // and their text.
            const Said told = office.messages();
            // After the fixed opening the refusal describes the clash, which differs between
            // tables, so only its beginning is compared.
            if (each.refused)
                EXPECT_TRUE(told.size() == 1 && told.front().startsWith("存檔不成功!請重存!\n另一工作站"))
                    << told.join(u'|').toStdString();
            else
                EXPECT_EQ(told, tableSaved);
            EXPECT_EQ(numbers(), each.stored);
            if (each.refused) {
                EXPECT_EQ(screen.mode(), ui::Mode::Edit) << "what was typed stays, laid onto what the other stored";
                EXPECT_EQ(screen.column("項次"), each.rebased);
                // The screen now holds this clerk's order laid onto the other's, and nothing is
                // typed in between. The same key that was refused a moment ago now succeeds,
                // because the clash has been shown to the clerk.
                screen.key(Qt::Key_F3);
                EXPECT_EQ(office.messages(), tableSaved);
                EXPECT_EQ(numbers(), each.savedAgain);
            }
            screen.press("離開");
        }
    }
}

// 甲 乙 丙 丁: another workstation renames 乙 to 子 and deletes 丙 while this clerk deletes 乙 and renames 丙 to 卯.
// Both clashes are named, and the save after the refusal goes this clerk's way on those two alone.
TEST_F(References, EveryClashOfACodeTableIsNamedAndTheSaveAfterGoesItsWayOnThose) {
    // `field` is the caption as the refusal writes it. The caption for typing into the cell is
    // read from the screen's headers instead.
    struct Table {
        const char* screen;
        const db::Column& number;
        const db::Column& name;
        const char* field;
    };
    const Table tables[] = {
        {"engtype", engtype.no, engtype.etname, "工程種類"},
        {"engunit", engunit.no, engunit.unitname, "單位項目"},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.screen);
        const db::Table& rows = table.number.table();
        const auto named = [&](const char* name) { return table.name == QString(name); };
        storeFour(table.number, table.name);
        const auto numbers = [&] { return numbered(table.number, table.name); };
        Screen screen = office.open(table.screen);
        const QString nameCell = screen.headers().at(1);
        // Deleting 乙 in row 1 moves 丙 up into row 1, so the rename on the next line goes to 丙
        // although the index is the same.
        screen.press("修改").clickCell(1, "項次").key(Qt::Key_Delete, Qt::ControlModifier);
        screen.typeCell(1, nameCell, "卯");
        {
            // Each change here hits a row that the clerk has also touched, but the other way
            // round: 乙 is renamed there and deleted here, 丙 is deleted there and renamed here.
            // Both go in before the clerk's F3.
            db::Transaction transaction(office.data());
            transaction.updateAll(rows, named("乙"), [&](db::Row& row) { row.setValue(table.name, QString("子")); });
            transaction.removeAll(rows, named("丙"));
            transaction.commit();
        }
        screen.key(Qt::Key_F3);
        // 卯, shown now as the second row, by that number; 乙, deleted here, by its number as read.
        EXPECT_EQ(office.messages(), Said{QString("存檔不成功!請重存!\n另一工作站已刪除第 2 項,此處卻修改了它;\n"
                                                  "另一工作站已將第 2 項%1改為「子」,此處卻刪除了它。\n"
                                                  "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留")
                                              .arg(table.field)});
        // The refused save wrote nothing: the list is the other workstation's, with the gap at 3
        // that its delete left. The screen, already rebased, shows 卯 as number 2 and 丁 as 3.
        EXPECT_EQ(numbers(), (QStringList{"1甲", "2子", "4丁"}));
        EXPECT_EQ(screen.column(nameCell), (QStringList{"甲", "卯", "丁"})) << "what F3 stores";
        EXPECT_EQ(screen.column("項次"), (QStringList{"1", "2", "3"}));
        // This time the clerk's side wins both clashes: 子 is deleted, 卯 is stored again although
        // its row was gone, and the list closes up to 1, 2, 3.
        screen.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), tableSaved);
        EXPECT_EQ(numbers(), (QStringList{"1甲", "2卯", "3丁"}));
        screen.press("離開");
    }
}

// A number that the clerk typed on a new row is no place that the screen gave it: where another row holds it, the
// save is refused rather than the row moved.
TEST_F(References, ANumberTypedOnANewRowThatAnotherRowHoldsRefusesTheSave) {
    office.store({db::Row(engunit).set(engunit.no, 1).set(engunit.unitname, "甲"),
                  db::Row(engunit).set(engunit.no, 2).set(engunit.unitname, "乙")});
    // The new row is the third, so it is row 2 for the cell calls. It asks for 1, which 甲 holds.
    Screen screen = office.open("engunit");
    screen.press("修改").addLine({{"項次", "1"}, {"單位項目", "丙"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"項次 1 重複,請修正後再存檔"});
    EXPECT_EQ(screen.mode(), ui::Mode::Edit);
    EXPECT_EQ(screen.cell(2, "單位項目"), "丙");
    // Row 5 is stored after the screen was opened, so the clerk cannot see it. The refusal of 5
    // shows that the typed number is checked against the rows stored at the time of the save, not
    // just against those on the screen.
    office.store(db::Row(engunit).set(engunit.no, 5).set(engunit.unitname, "丁"));
    screen.typeCell(2, "項次", "5").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"項次 5 重複,請修正後再存檔"})
        << "nor one that another workstation has stored since";
    EXPECT_EQ(listed({engunit.no, engunit.unitname}), (QStringList{"1|甲", "2|乙", "5|丁"}));
    // No row holds 4, so the typed number is accepted, but it does not settle the order against 丁.
    // Both rows came after 乙, the last row that the clerk read. 丁 was stored first and becomes 3,
    // and 丙 ends as 4 only because it follows.
    screen.typeCell(2, "項次", "4").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), tableSaved);
    EXPECT_EQ(listed({engunit.no, engunit.unitname}), (QStringList{"1|甲", "2|乙", "3|丁", "4|丙"}))
        << "of two rows added after the last, the stored goes first, and the list is numbered 1 to n";
}

// The entry for the salesperson list is at column 2, row 5, beside engunit at column 2, row 4. If
// both were looked up in one cell, taking a right from one list would take it from the other as
// well.
TEST_F(References, TheSalespersonListHasARightsCellOfItsOwn) {
    const rt::MenuEntry& entry = rt::menuEntryOf("egsales");
    EXPECT_EQ(std::pair(entry.column, entry.row), std::pair(2, 5));
    rt::setting::rightsControl.set("1");
    // The two strings differ in their fourth character alone. The list whose cell has 0 there
    // opens without 修改, while its neighbour still offers it.
    rt::setRights(2, 4, "1111111111");
    rt::setRights(2, 5, "1110111111");
    EXPECT_FALSE(office.openFromMenu("egsales", {entry.column, entry.row}).shows("修改"));
    EXPECT_TRUE(office.openFromMenu("engunit", {2, 4}).shows("修改"));
}

// Two departments are stored beforehand: A under an old name, and Z, which the clerk's list does
// not have. The typed list renames A and holds B twice, as 甲 and 乙. The duplicate does not stop
// the save, and where B is mirrored it is the first, 甲, that arrives.
TEST_F(References, DepartmentsAreMirroredAsTheSettingSays) {
    office.store({db::Row(dept).set(dept.deptno, "A").set(dept.deptname, "舊"), db::Row(dept).set(dept.deptno, "Z")});
    auto screen = office.open("egdept");
    screen.press("修改").type("A\n新\nB\n甲\nB\n乙");
    // With "0" the mirror stays as it was. With a blank, missing codes are added and existing ones
    // are left alone, so B arrives and A keeps 舊. With "1" the mirror becomes the clerk's list: A
    // is renamed and Z goes. The order matters, since each case starts from the mirror that the
    // one before left.
    const std::pair<const char*, QStringList> cases[] = {
        {"0", {"A|舊", "Z|"}}, {" ", {"A|舊", "Z|", "B|甲"}}, {"1", {"A|新", "B|甲"}}};
    for (const auto& [setting, mirrored] : cases) {
        // The setting changes while the screen stays open, so it must take effect at the save. The
        // second and third rounds type nothing new, and F3 still brings the mirror up to date.
        rt::Setting{'1', 297}.set(setting);
        screen.key(Qt::Key_F3).press("修改");
        EXPECT_EQ(office.messages(), tableSaved);
        EXPECT_EQ(listed({dept.deptno, dept.deptname}), mirrored);
    }
}

// Two tables are written by one save: the list that the clerk edits and its mirror, `tkind`. The
// test makes writes to the mirror fail and looks at what becomes of the list.
TEST_F(References, CategoriesAndTheirMirrorAreSavedTogetherOrNotAtAll) {
    auto screen = office.open("tkind");
    // The first F3 is refused for the repeated code, and typing B over it clears the way for the
    // second. That is why two messages are expected, in that order. The refusal quotes the code
    // with its 12 characters, while the mirror holds the first 10, ABCDEFGHIJ.
    screen.press("修改").type("ABCDEFGHIJKL\n長\nABCDEFGHIJKL").key(Qt::Key_F3).type("B").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"代號 ABCDEFGHIJKL 重複,請修正後再存檔"} + tableSaved);
    EXPECT_EQ(listed({tkind.tkindno}), QStringList({"ABCDEFGHIJ", "B"}));

    // Writes to the mirror fail from here to the end of the test, as long as this object lives.
    const test::FailingWrites failing(office.data(), tkind);
    screen.press("修改").typeCell(1, "類別代號", "C").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請重存!"});
    // The cell reads B again: the change to the list was given up together with the mirror's.
    EXPECT_EQ(screen.cell(1, "類別代號"), "B");

    // The mirror's writes still fail, yet the save now succeeds. With this setting the mirror is
    // left out of the save, and so its last code stays B while the list takes C.
    rt::Setting{'6', 103}.set("1");
    screen.press("修改").typeCell(1, "類別代號", "C").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), tableSaved);
    EXPECT_EQ(listed({tkind.tkindno}).last(), "B");
}

TEST_F(References, ACodeTableKeepsWhatAnotherWorkstationSavedAndNeverUndoesIt) {
    office.store({db::Row(egtkind).set(egtkind.tkindno, "A").set(egtkind.tkindname, "甲"),
                  db::Row(egtkind).set(egtkind.tkindno, "B").set(egtkind.tkindname, "乙")});
    // This plays another workstation's save of one category: an existing code gets the new name,
    // and an unknown one is added. It writes to the list alone and leaves the mirror behind, so
    // the mirror can match later only if the clerk's save rebuilds it from what is stored.
    const auto elsewhere = [&](const QString& code, const QString& name) {
        db::Transaction transaction(office.data());
        if (transaction.updateAll(egtkind, egtkind.tkindno == code,
                                  [&](db::Row& row) { row.set(egtkind.tkindname, name); }) == 0)
            transaction.insert(db::Row(egtkind).set(egtkind.tkindno, code).set(egtkind.tkindname, name));
        transaction.commit();
    };
    auto screen = office.open("tkind");
    // Three changes to three different rows: B here, A and the new C elsewhere. None meets
    // another, so one F3 stores them all without a question.
    screen.press("修改").typeCell(1, "類別名稱", "丙");
    elsewhere("A", "他的");
    elsewhere("C", "新的");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), tableSaved);
    const QStringList all{"A|他的", "B|丙", "C|新的"};
    EXPECT_EQ(listed({egtkind.tkindno, egtkind.tkindname}), all);
    EXPECT_EQ(listed({tkind.tkindno, tkind.tkindname}), all) << "the mirror is the list as stored";

    // Now both change the name of B, here to 丁 and there to 戊. The save is refused, the stored 戊
    // stays, and 丁 stays on the screen.
    screen.press("修改").typeCell(1, "類別名稱", "丁");
    elsewhere("B", "戊");
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請重存!\n另一工作站已將類別名稱改為「戊」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(listed({egtkind.tkindno, egtkind.tkindname}), (QStringList{"A|他的", "B|戊", "C|新的"}));
    EXPECT_EQ(screen.column("類別名稱"), (QStringList{"他的", "丁", "新的"})) << "what was typed stays";
    // Giving up the entry shows the rows as stored, so 戊 appears without the screen being opened
    // again.
    screen.press("放棄");
    EXPECT_EQ(screen.column("類別名稱"), (QStringList{"他的", "戊", "新的"}));

    // Told of the clash, the clerk saves again and what was typed is stored.
    screen.press("修改").typeCell(1, "類別名稱", "丁");
    elsewhere("B", "己");
    screen.key(Qt::Key_F3);
    // The wording was checked above, so the count is enough here. The call also takes the refusal
    // out of the list, so that the next check sees the second save's message alone.
    EXPECT_EQ(office.messages().size(), 1);
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), tableSaved);
    EXPECT_EQ(listed({egtkind.tkindno, egtkind.tkindname}), (QStringList{"A|他的", "B|丁", "C|新的"}));
}

// B1 is stored, but the record on the screen is B2, which the clerk has just entered. The query is
// left with Escape, and the balance shown must still be that of B2.
TEST_F(References, AQueryForNoAccountKeepsTheOneShown) {
    office.store(db::Row(ck::account).set(ck::account.accno, "B1"));
    auto screen = office.open("account");
    screen.press("新增").type("B2\n").type("存款餘額", "1234567").key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    // The answer to the query window is set up before 查詢 is pressed, because the window opens
    // during that press.
    office.when("accousfmt", [](Screen ask) { ask.key(Qt::Key_Escape); });
    EXPECT_EQ(screen.press("查詢").text("存款餘額"), "1,234,567");
}

// A serial is drawn when a row is begun, not when it is saved. Four are drawn here and two rows
// are stored, with 1 and 3. One of the others went with the deleted row, and one with the last
// row, which has an explanation but no phrase and is dropped. The counter still ends at 4, so
// neither number comes back.
TEST_F(References, PhraseNumbersAreNeverGivenTwice) {
    auto screen = office.open("phrase");
    screen.press("新增")
        .type("共用片語\n\nC\n\nB")
        .press("刪除一行")
        .press("覆製一行")
        .type("A\n\n\n只有說明")
        .key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(screen.column("片語內容"), QStringList({"A", "C"}));
    EXPECT_EQ(listed({phrase.phmstno, phrase.pkno}), QStringList({"共用片語|1", "共用片語|3"}));
    EXPECT_EQ(office.stored(phmst.phmstno, "共用片語")[phmst.imaxno], 4);
}

// Both screens read a counter of 1, so each gives its new row serial 2. The second saves first and
// B keeps 2. When the first saves, C has to move to 3 and the counter with it, and its screen
// shows B as well.
TEST_F(References, APhraseAddedBesideOneThatAnotherWorkstationAddedMeanwhileTakesASerialOfItsOwn) {
    office.store({db::Row(phmst).set(phmst.phmstno, "共用片語").set(phmst.imaxno, 1).set(phmst.datadate, {2024, 5, 1}),
                  db::Row(phrase).set(phrase.phmstno, "共用片語").set(phrase.phrasename, "A").set(phrase.pkno, 1)});
    auto first = office.open("phrase");
    auto second = office.open("phrase");
    first.press("修改").addLine({{"片語內容", "C"}});
    second.press("修改").addLine({{"片語內容", "B"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});

    first.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(listed({phrase.phrasename, phrase.pkno}), QStringList({"A|1", "B|2", "C|3"}));
    EXPECT_EQ(office.stored(phmst.phmstno, "共用片語")[phmst.imaxno], 3);
    EXPECT_EQ(first.column("序號"), QStringList({"1", "2", "3"}));

    // The second screen last saved when the counter stood at 2, and C has taken 3 since. Its next
    // phrase must get 4 and not repeat 3.
    second.press("修改").addLine({{"片語內容", "D"}}).key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    EXPECT_EQ(listed({phrase.phrasename, phrase.pkno}).last(), "D|4") << "after the serials that the other gave";
}

// Both clerks change A; the other adds B and D and saves; this clerk, who had added C, is refused and sees C past
// them. A phrase added after that takes a serial past every one stored, and F3 stores the entry.
TEST_F(References, APhraseAddedAfterARefusalTakesASerialPastThoseStoredAndIsSaved) {
    office.store({db::Row(phmst).set(phmst.phmstno, "共用片語").set(phmst.imaxno, 1).set(phmst.datadate, {2024, 5, 1}),
                  db::Row(phrase).set(phrase.phmstno, "共用片語").set(phrase.phrasename, "A").set(phrase.pkno, 1)});
    auto first = office.open("phrase");
    auto second = office.open("phrase");
    // Two kinds of change are mixed on purpose. The note on A is changed on both screens and
    // causes the refusal, while the added phrases could be merged without one.
    first.press("修改").typeCell(0, "說明/代號", "甲").addLine({{"片語內容", "C"}});
    second.press("修改").typeCell(0, "說明/代號", "乙").addLine({{"片語內容", "B"}}).addLine({{"片語內容", "D"}});
    second.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});

    first.key(Qt::Key_F3);
    EXPECT_EQ(office.messages().size(), 1) << "both changed A";
    // The rows on the screen are A, C, B, D: C keeps its place in the list but gives up serial 2,
    // because B and D are stored with 2 and 3. The next free serial is 4, and so E gets 5 below.
    EXPECT_EQ(first.column("序號"), QStringList({"1", "4", "2", "3"})) << "C past the other's serials";
    first.addLine({{"片語內容", "E"}});
    EXPECT_EQ(first.column("序號").last(), "5");
    first.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    // The second F3 stores this clerk's note 甲 on A, and the other's B and D remain. The serials
    // are the ones shown after the refusal, so this save moves none of them again.
    EXPECT_EQ(listed({phrase.phrasename, phrase.phraseno, phrase.pkno}),
              QStringList({"A|甲|1", "B||2", "D||3", "C||4", "E||5"}));
    EXPECT_EQ(office.stored(phmst.phmstno, "共用片語")[phmst.imaxno], 5);
}

// A serial is never given twice: a save moves those that it drew past every serial that the group holds and every one
// that its counter has given out, and leaves the counter past them all, whatever it drew itself.
TEST_F(References, APhraseGroupsCounterStaysPastEverySerialGivenOut) {
    // The counter is a parameter so that a case can store one that lags behind its phrases, as the
    // first case below does with a counter of 1 beside serials up to 3.
    const auto group = [](int counter) {
        return db::Row(phmst)
            .set(phmst.phmstno, "共用片語")
            .set(phmst.imaxno, counter)
            .set(phmst.datadate, {2024, 5, 1});
    };
    const auto one = [](const char* name, int serial) {
        return db::Row(phrase).set(phrase.phmstno, "共用片語").set(phrase.phrasename, name).set(phrase.pkno, serial);
    };
    // Both workstations' saves go through here, so each one is checked on the spot, and a refused
    // save is reported in the step where it happened.
    const auto saved = [&](Screen& screen) {
        screen.key(Qt::Key_F3);
        EXPECT_EQ(office.messages(), Said{"存檔完畢!是否繼續"});
    };
    const auto addsC = [](Screen& screen) { screen.press("修改").addLine({{"片語內容", "C"}}); };
    const auto renamesA = [](Screen& screen) { screen.press("修改").typeCell(0, "說明/代號", "甲"); };
    struct Case {
        const char* what;
        db::Rows stored;
        /// While this clerk makes the first edit, another adds B and D and saves, then deletes D and saves.
        bool addedAndDeletedThere;
        std::vector<std::function<void(Screen&)>> edits; // each saved by F3

        QStringList serials;
        int counter;
    };
    // In the second case C is drawn as 2 while the other gives B 2 and D 3, then deletes D. The
    // highest stored serial is 2, but C must become 4, because 3 was given out. In the third case
    // the first edit draws no serial, so its save must not write back the counter of 1 that it had
    // read. If it did, C would get 3.
    const Case cases[] = {
        {"brought over with its counter behind its serials",
         {group(1), one("A", 1), one("B", 2), one("D", 3)},
         false,
         {addsC},
         {"A|1", "B|2", "D|3", "C|4"},
         4},
        {"a serial drawn here that another gave out and deleted",
         {group(1), one("A", 1)},
         true,
         {addsC},
         {"A|1", "B|2", "C|4"},
         4},
        {"nothing drawn here after another gave out a serial and deleted it",
         {group(1), one("A", 1)},
         true,
         {renamesA, addsC},
         {"A|1", "B|2", "C|4"},
         4},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        {
            // Phrases and group are both cleared, because a counter left from the case before
            // would decide the serials of the next.
            db::Transaction transaction(office.data());
            transaction.removeAll(phrase);
            transaction.removeAll(phmst);
            transaction.commit();
        }
        office.store(each.stored);
        Screen screen = office.open("phrase");
        for (size_t edit = 0; edit < each.edits.size(); ++edit) {
            // The edit is made before the other workstation starts, so this screen works from the
            // old counter. Its own save follows once the other has saved twice.
            each.edits[edit](screen);
            if (edit == 0 && each.addedAndDeletedThere) {
                Screen other = office.open("phrase");
                other.press("修改").addLine({{"片語內容", "B"}}).addLine({{"片語內容", "D"}});
                saved(other);
                // The other's rows are A, B, D, so row 2 is D, the phrase with the highest serial.
                // Deleting it leaves the counter as the only trace that 3 was used.
                other.press("修改").clickCell(2, "片語內容").press("刪除一行");
                saved(other);
                other.press("離開");
            }
            saved(screen);
        }
        EXPECT_EQ(listed({phrase.phrasename, phrase.pkno}), each.serials);
        EXPECT_EQ(office.stored(phmst.phmstno, "共用片語")[phmst.imaxno], each.counter);
        screen.press("離開");
    }
}

// The parent of 200003 is 100002, another city than the one being edited. It is there to show that
// numbers are free or taken across a whole level: the new district of 100001 gets 200004 and not
// 200003.
TEST_F(References, OnlyTickedPlacesAreWrittenAndNewOnesGetAFreeNumberOfTheirLevel) {
    office.store({node("100001", "", "台北市"), node("200001", "100001", "大安"), node("200002", "100001", "中山區"),
                  node("200003", "100002", "板橋區")});
    auto screen = office.open("addredit");
    EXPECT_FALSE(screen.allows("存檔"));
    // The double click on 縣市 opens this list, and Enter takes its first entry, 台北市. The handler
    // must therefore be in place before the click.
    office.when("seekcity1", [](Screen list) { list.type("\n"); });
    // Row 0 is renamed and ticked under 更新. Row 1 is renamed without a tick, and so 中山區 keeps its
    // name when the entry is saved.
    screen.doubleClick("縣市")
        .press("代入資料")
        .typeCell(0, "名稱", "大安區")
        .clickCell(0, "更新")
        .typeCell(1, "名稱", "不存");
    screen.addLine({{"名稱", "信義區"}, {"區域號碼", "110"}}).clickCell(2, "更新");
    // The save asks for confirmation, so the Yes is queued before the button is pressed.
    office.answer(rt::Answer::Yes);
    screen.press("存檔");
    EXPECT_EQ(office.messages(), Said{"存檔完成,是否繼續"});
    // The first line is the city itself, which this screen does not change, so the comparison
    // starts with the districts.
    EXPECT_EQ(dictionary().mid(1), QStringList({"200001|100001|大安區||0|", "200002|100001|中山區||0|",
                                                "200003|100002|板橋區||0|", "200004|100001|信義區|110|0|"}));

    // After a failed write the typed name has to stay in its cell, so the clerk can save again
    // without typing it a second time.
    const test::FailingWrites failing(office.data(), addr);
    screen.press("代入資料").typeCell(0, "名稱", "留著").clickCell(0, "更新").press("存檔");
    EXPECT_EQ(office.messages(), Said{"存檔不成功,請重存!"});
    EXPECT_EQ(screen.cell(0, "名稱"), "留著");
}

// Three postal rows become two cities, two districts and three roads. Cities and districts appear
// once, with the three-digit code and type 0. Each road row keeps its five-digit code, type 1 and
// its range, so 愛一路 is there twice. 基隆市 comes second in the file but gets 100001. In the ranges,
// leading blanks go and a run of blanks shrinks to one, including full-width ones. 舊縣 is gone,
// since the import replaces the dictionary.
TEST_F(References, APostalListIsConvertedAndReplacesTheDictionary) {
    office.store(node("100009", "", "舊縣"));
    writePostalList({{"台中市", "中區", "中山路", "40042", "400", "全"},
                     {"基隆市", "仁愛區", "愛一路", "20041", "200", "單　 1號以下"},
                     {"基隆市", "仁愛區", "愛一路", "20042", "200", "　雙全"}});
    auto screen = office.open("addredit");
    // Both prompts open from within the two presses below, so their handlers are set up first. The
    // conversion has to run before the import, which reads the file that it writes.
    office.when("addrtran2", [](Screen prompt) { prompt.press("地址轉檔"); });
    office.when("addrtran", [](Screen prompt) { prompt.press("匯入資料"); });
    screen.press("地址轉檔").press("匯入地址");
    EXPECT_EQ(office.messages(), Said({"地址轉檔處理完成。", "匯入資料成功。"}));
    // After a successful import the address screen closes, although the test never presses 離開 on
    // it.
    EXPECT_FALSE(screen.isOpen());
    EXPECT_EQ(dictionary(),
              QStringList({"100001||基隆市|200|0|", "100002||台中市|400|0|", "200001|100002|中區|400|0|",
                           "200002|100001|仁愛區|200|0|", "300001|200001|中山路|40042|1|全",
                           "300002|200002|愛一路|20041|1|單 1號以下", "300003|200002|愛一路|20042|1|雙全"}));
}

TEST_F(References, AnImportThatCannotBeReadOrWrittenWholeKeepsTheOldDictionary) {
    office.store(node("100009", "", "舊縣"));
    writePostalList(
        {{"台中市", "中區", "中山路", "40042", "400", ""}, {"台中市", "中區", "民權路", "40043", "400", ""}});
    office.run("addrtran2", {}, [](Screen prompt) { prompt.press("地址轉檔"); });
    EXPECT_EQ(office.messages(), Said{"地址轉檔處理完成。"});

    // A complete file is made by the conversion first and then cut, so the cut copies differ from
    // a readable file in nothing but their length.
    const QByteArray whole = office.read("oaddr.dbf");
    // The cuts leave a single byte, then 100 bytes, then all but the last 40 bytes. In each case
    // one message must appear and the old dictionary must stay, even where most of the file is
    // there.
    for (const int cut : {1, 100, static_cast<int>(whole.size()) - 40}) {
        office.write("cut.dbf", whole.left(cut));
        office.run("addrtran", {},
                   [](Screen prompt) { prompt.type("全省地址資料檔", "cut.dbf").press("匯入資料").press("離開"); });
        EXPECT_EQ(office.messages().size(), 1) << cut;
        EXPECT_EQ(dictionary(), QStringList{"100009||舊縣||0|"}) << cut;
    }

    // With INSERT alone failing, statements of other kinds still go through. The old row can
    // survive only if whatever the import did before the failing insert is undone with it.
    const test::FailingWrites failing(office.data(), addr, {"INSERT"});
    office.run("addrtran", {}, [](Screen prompt) { prompt.press("匯入資料").press("離開"); });
    EXPECT_EQ(office.messages().size(), 1);
    EXPECT_EQ(dictionary(), QStringList{"100009||舊縣||0|"});
}

// A file whose head counts 4 of its 10 rows would have given a dictionary of 4.
TEST_F(References, AnImportFileThatHoldsMoreRowsThanItsHeadCountsIsRefusedByName) {
    office.store(node("100009", "", "舊縣"));
    std::vector<std::vector<Value>> cities;
    for (int city = 1; city <= 10; ++city)
        cities.push_back({QString::number(100000 + city), "", QString("第%1市").arg(city), "400", "0", ""});
    writeImportFile(cities);
    QByteArray file = office.read("oaddr.dbf");
    // In a dBASE file the number of records is a 32-bit number at bytes 4 to 7, lowest byte first.
    // For ten rows the upper three bytes are 0, so setting byte 4 changes the count from 10 to 4
    // and leaves the rows themselves in place.
    file[4] = 4;
    office.write("oaddr.dbf", file);
    office.run("addrtran", {}, [](Screen prompt) { prompt.press("匯入資料").press("離開"); });
    const QString said = office.messages().join(u'|');
    // The message must name the file by its path and give both counts, so the clerk can tell which
    // file is at fault and in what way.
    EXPECT_TRUE(said.contains(office.path("oaddr.dbf")) && said.contains("檔頭記載 4 列,檔案中卻有 10 列"))
        << said.toStdString();
    EXPECT_EQ(dictionary(), QStringList{"100009||舊縣||0|"});
}

TEST_F(References, ABadAddressFileOrAFailedImportChangesNothing) {
    office.store(node("100009", "", "舊縣"));
    // The city name has five characters. The conversion ends with 錯誤 and leaves no import file,
    // which the next step relies on.
    writePostalList({{"名稱太長市", "中區", "中山路", "40042", "400", ""}});
    office.run("addrtran2", {}, [](Screen prompt) { prompt.press("地址轉檔").press("離開"); });
    // The first press looks for the default file, which is not there, and gives 找不到檔案. The second
    // reads rall1.dbf, a file that can be read but has the postal list's fields and not the
    // import's, and so it is refused for its format.
    office.run("addrtran", {}, [](Screen prompt) {
        prompt.press("匯入資料").type("全省地址資料檔", "rall1.dbf").press("匯入資料").press("離開");
    });
    EXPECT_EQ(office.messages(), Said({"錯誤", "找不到檔案", "所選擇的匯入檔格式不正確，請確認"}));

    writePostalList({{"台中市", "中區", "中山路", "40042", "400", ""}});
    office.run("addrtran2", {}, [](Screen prompt) { prompt.press("地址轉檔"); });
    EXPECT_EQ(office.messages(), Said{"地址轉檔處理完成。"});
    office.write("cut.dbf", office.read("oaddr.dbf").chopped(60));
    // Two different failures follow in one prompt. The whole file is read but cannot be written to
    // the table, and then the shortened one cannot be read to its end. One message belongs to
    // each, which makes two.
    const test::FailingWrites failing(office.data(), addr);
    EXPECT_FALSE(office.run("addrtran", {}, [](Screen prompt) {
        prompt.press("匯入資料").type("全省地址資料檔", "cut.dbf").press("匯入資料").press("離開");
    }));
    EXPECT_EQ(office.messages().size(), 2);
    EXPECT_EQ(dictionary(), QStringList{"100009||舊縣||0|"});
}

// Places find their parent by its number. Two places with one number would leave that link
// unclear, and a number of seven digits does not fit the six that a number may have. Each such
// file is refused as a whole, so the good first row is not imported either.
TEST_F(References, AnImportWhoseNumbersWouldLinkTheTreeWronglyNamesTheRowAndKeepsTheOldDictionary) {
    office.store(node("100009", "", "舊縣"));
    const std::vector<Value> city{"100001", "", "台中市", "400", "0", ""};
    const std::pair<std::vector<Value>, const char*> cases[] = {
        {{"100001", "", "另一市", "400", "0", ""}, "匯入檔第 2 筆的序號「100001」與第 1 筆重複,未匯入任何資料"},
        {{"2000011", "100001", "中區", "400", "0", ""}, "匯入檔第 2 筆的序號「2000011」超過 6 碼,未匯入任何資料"},
        {{"200001", "1000011", "中區", "400", "0", ""}, "匯入檔第 2 筆的上層代號「1000011」超過 6 碼,未匯入任何資料"},
    };
    for (const auto& [second, refusal] : cases) {
        // The faulty row is the second in the file each time, and the messages count from 1, hence
        // 第 2 筆.
        writeImportFile({city, second});
        office.run("addrtran", {}, [](Screen prompt) { prompt.press("匯入資料").press("離開"); });
        EXPECT_EQ(office.messages(), Said{refusal});
        EXPECT_EQ(dictionary(), QStringList{"100009||舊縣||0|"});
    }

    // A name longer than its field is cut between characters; everything else of the row stays.
    writeImportFile({city, {"200001", "100001", "中區一二三四五六七八", "400", "0", "全"}});
    office.run("addrtran", {}, [](Screen prompt) { prompt.press("匯入資料"); });
    EXPECT_EQ(office.messages(), Said{"匯入資料成功。"});
    EXPECT_EQ(dictionary(), (QStringList{"100001||台中市|400|0|", "200001|100001|中區一二三四五六|400|0|全"}));
}

} // namespace

// The details are numbered within their type, as the list shows them: a number is taken only within its type, a new
// row takes the next number of its type, a save changes no other type's numbers, and the insert tool numbers within
// the type too.
TEST_F(References, DetailsAreNumberedWithinTheirType) {
    using eg::engdeti;
    const auto detail = [](int number, const char* type, const char* name) {
        return db::Row(engdeti).set(engdeti.no, number).set(engdeti.etname, type).set(engdeti.edname, name);
    };
    // Sorting by type and then by number shows each type's run in one piece. An entry is number,
    // type and detail, such as "2泥作粉光".
    const auto numbers = [&] {
        QStringList shown;
        for (const db::Row& row : office.stored(db::from(engdeti).orderBy({engdeti.etname, engdeti.no})))
            shown << row[engdeti.no].toString() + row[engdeti.etname].trimmed() + row[engdeti.edname].trimmed();
        return shown;
    };
    // This is the table before each case, and also what must still be there after a refused one.
    const QStringList read{"1水電配管", "2水電配線", "1泥作打底", "2泥作粉光", "3泥作收邊"};
    struct Case {
        const char* what;
        std::function<void(Screen&)> clerk;
        QStringList stored; // empty where the save is refused with `refusal`
        const char* refusal = nullptr;
    };
    // In the first case 配管 goes from 1 to 3. 泥作 has a 3, but 水電 does not, so the number stands and
    // 水電 runs 2, 3 without being closed up. 2 is refused, since 配線 of the same type has it. A row
    // inserted below 打底 but given 水電 leaves the place it was put in and ends that type as 3. One
    // inserted below 配線 and given 泥作 becomes the first of 泥作, and the others move down by one.
    const Case cases[] = {
        {"a number that only another type holds",
         [](Screen& screen) { screen.typeCell(0, "項次", "3"); },
         {"2水電配線", "3水電配管", "1泥作打底", "2泥作粉光", "3泥作收邊"}},
        {"a number that its own type holds",
         [](Screen& screen) { screen.typeCell(0, "項次", "2"); },
         {},
         "項次 2 重複,請修正後再存檔"},
        {"a row added at the end of the last type",
         [](Screen& screen) {
             // The row is added at the bottom of the list, where 收邊 has 3, and takes 4.
             screen.addLine({{"工 程 種 類", "泥作"}, {"工 程 細 目", "磨石"}});
         },
         {"1水電配管", "2水電配線", "1泥作打底", "2泥作粉光", "3泥作收邊", "4泥作磨石"}},
        {"a row added at the end under another type",
         [](Screen& screen) {
             // This row also stands at the bottom, below the 泥作 details, but belongs to 水電, whose
             // last number is 2. It gets 3 from its own type, and 泥作 is left as it was.
             screen.addLine({{"工 程 種 類", "水電"}, {"工 程 細 目", "穿線"}});
         },
         {"1水電配管", "2水電配線", "3水電穿線", "1泥作打底", "2泥作粉光", "3泥作收邊"}},
        {"a change of one row",
         [](Screen& screen) { screen.typeCell(2, "工 程 細 目", "打底二"); },
         {"1水電配管", "2水電配線", "1泥作打底二", "2泥作粉光", "3泥作收邊"}},
        {"the insert tool",
         [](Screen& screen) { screen.clickCell(1, "項次").press("插入一行").key(Qt::Key_Tab).type("水電\n穿線\n"); },
         {"1水電配管", "2水電配線", "3水電穿線", "1泥作打底", "2泥作粉光", "3泥作收邊"}},
        {"the insert tool in the last type",
         [](Screen& screen) {
             // The second Tab passes the type without typing anything, and the row is still stored
             // under 泥作: the insert tool has given it the type of the row that it was inserted
             // below.
             screen.clickCell(2, "項次").press("插入一行").key(Qt::Key_Tab).key(Qt::Key_Tab).type("磨石\n");
         },
         {"1水電配管", "2水電配線", "1泥作打底", "2泥作磨石", "3泥作粉光", "4泥作收邊"}},
        {"the insert tool, then another type",
         [](Screen& screen) { screen.clickCell(2, "項次").press("插入一行").key(Qt::Key_Tab).type("水電\n噴漆\n"); },
         {"1水電配管", "2水電配線", "3水電噴漆", "1泥作打底", "2泥作粉光", "3泥作收邊"}},
        {"the insert tool at the top of a type, given that type",
         [](Screen& screen) { screen.clickCell(1, "項次").press("插入一行").key(Qt::Key_Tab).type("泥作\n磨石\n"); },
         {"1水電配管", "2水電配線", "1泥作磨石", "2泥作打底", "3泥作粉光", "4泥作收邊"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        {
            db::Transaction transaction(office.data());
            transaction.removeAll(engdeti);
            transaction.commit();
        }
        office.store({detail(1, "水電", "配管"), detail(2, "水電", "配線"), detail(1, "泥作", "打底"),
                      detail(2, "泥作", "粉光"), detail(3, "泥作", "收邊")});
        Screen screen = office.open("engdeti");
        screen.press("修改");
        each.clerk(screen);
        screen.key(Qt::Key_F3);
        if (each.refusal) {
            EXPECT_EQ(office.messages(), Said{each.refusal});
            EXPECT_EQ(screen.mode(), ui::Mode::Edit) << "what was typed stays";
            EXPECT_EQ(numbers(), read);
            // The refused entry is given up before the screen is left, so nothing typed here
            // reaches the next case.
            screen.press("放棄");
        } else {
            EXPECT_EQ(office.messages(), Said{"存檔完畢!"});
            EXPECT_EQ(numbers(), each.stored);
        }
        screen.press("離開");
    }
}

// Details are numbered within their type, so a clash names a detail by its type too, and by the number that the screen
// shows once the entry is rebased: the other put a detail above it.
TEST_F(References, AClashOfADetailNamesItsTypeAndTheNumberShownNow) {
    using eg::engdeti;
    const auto detail = [](int number, const char* type, const char* name) {
        return db::Row(engdeti).set(engdeti.no, number).set(engdeti.etname, type).set(engdeti.edname, name);
    };
    office.store(
        {detail(1, "水電", "配管"), detail(2, "水電", "配線"), detail(1, "泥作", "打底"), detail(2, "泥作", "粉光")});
    Screen screen = office.open("engdeti");
    // Row 3 is 粉光, which is number 2 of 泥作 while the clerk edits it.
    screen.press("修改").typeCell(3, "工 程 細 目", "粉光二");
    {
        db::Transaction transaction(office.data());
        // The other workstation makes room at the top of 泥作 from the bottom up: 粉光 to 3, 打底 to 2,
        // then 整地 as 1. In this order no step gives a number that another 泥作 row still holds.
        transaction.updateAll(engdeti, engdeti.edname == QString("粉光"),
                              [](db::Row& row) { row.set(engdeti.edname, QString("粉光一")).set(engdeti.no, 3); });
        transaction.updateAll(engdeti, engdeti.edname == QString("打底"), [](db::Row& row) { row.set(engdeti.no, 2); });
        transaction.insert(detail(1, "泥作", "整地"));
        transaction.commit();
    }
    screen.key(Qt::Key_F3);
    // 粉光 was number 2 when the clerk changed it and is 3 now. The message has to say 3, because
    // that is the number under which the clerk finds 粉光二 on the rebased screen, in row 4, behind
    // two 水電 and two 泥作 rows.
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請重存!\n另一工作站已將泥作第 3 項工程細目改為「粉光一」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    EXPECT_EQ(screen.cell(4, "工 程 細 目"), "粉光二");
}

// Both workstations add details of a type that neither read: the type is the group for good, so they are numbered in
// one run, the stored first, and no number is given twice.
TEST_F(References, DetailsOfATypeThatBothAddedAreNumberedOnce) {
    using eg::engdeti;
    const auto detail = [](int number, const char* type, const char* name) {
        return db::Row(engdeti).set(engdeti.no, number).set(engdeti.etname, type).set(engdeti.edname, name);
    };
    office.store({detail(1, "水電", "配管"), detail(2, "水電", "配線")});
    Screen screen = office.open("engdeti");
    screen.press("修改").addLine({{"工 程 種 類", "油漆"}, {"工 程 細 目", "乳膠漆"}});
    // Neither of these rows was there when the clerk's screen read the list, so as far as that
    // screen knew 乳膠漆 was the first 油漆 detail. The save has to move it behind both, to 3.
    office.store({detail(1, "油漆", "磁漆"), detail(2, "油漆", "水泥漆")});
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), tableSaved);
    QStringList shown;
    for (const db::Row& row : office.stored(db::from(engdeti).orderBy({engdeti.etname, engdeti.no})))
        shown << row[engdeti.no].toString() + row[engdeti.etname].trimmed() + row[engdeti.edname].trimmed();
    EXPECT_EQ(shown, (QStringList{"1水電配管", "2水電配線", "1油漆磁漆", "2油漆水泥漆", "3油漆乳膠漆"}));
}

// Where a delete leaves its gap, a new row takes the number past the last row, not its place, and keeps it.
TEST_F(References, ANewRowOfACodeTableIsNumberedPastTheLastRow) {
    // With this setting a delete leaves the remaining numbers as they are, so 甲 and 丙 stay 1 and
    // 3. By their places the new rows would be 3 and 4, and 丁 would collide with 丙. Counted from
    // the last number they become 4 and 5.
    rt::Setting{'1', 26}.set("1");
    office.store({db::Row(engunit).set(engunit.no, 1).set(engunit.unitname, "甲"),
                  db::Row(engunit).set(engunit.no, 2).set(engunit.unitname, "乙"),
                  db::Row(engunit).set(engunit.no, 3).set(engunit.unitname, "丙")});
    Screen screen = office.open("engunit");
    screen.press("修改").clickCell(1, "項次").key(Qt::Key_Delete, Qt::ControlModifier);
    screen.addLine({{"單位項目", "丁"}}).addLine({{"單位項目", "戊"}});
    EXPECT_EQ(screen.column("項次"), (QStringList{"1", "3", "4", "5"}));
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), tableSaved);
    EXPECT_EQ(listed({engunit.no, engunit.unitname}), (QStringList{"1|甲", "3|丙", "4|丁", "5|戊"}))
        << "as the screen showed them";
}

// After a refusal, a row that nobody touched keeps its stored number wherever its place allows: the insert tool's
// renumbering is no change of a row.
TEST_F(References, ARefusalRenumbersNoRowThatNobodyTouched) {
    const auto type = [](int number, const char* name) {
        return db::Row(engtype).set(engtype.no, number).set(engtype.etname, name);
    };
    storeFour(engtype.no, engtype.etname);
    Screen screen = office.open("engtype");
    // 己 goes in below 甲 and pushes 乙, 丙 and 丁 down, so their numbers on the screen change although
    // the clerk did not touch those rows. 乙 is row 2 from here on, which is the row renamed next.
    screen.press("修改").clickCell(0, "項次").press("插入一行").key(Qt::Key_Tab).type("己\n");
    screen.typeCell(2, "工 程 種 類", "乙二");
    {
        // The other moves 丁 to the top, renumbers, and renames 乙.
        db::Transaction transaction(office.data());
        for (const db::Row& row : {type(1, "丁"), type(2, "甲"), type(3, "乙乙"), type(4, "丙")}) {
            // The row to be changed is still stored as 乙 when its new name 乙乙 comes up, so it has
            // to be looked up by the old name. The other three keep their names.
            const QString name = row[engtype.etname].trimmed() == "乙乙" ? "乙" : row[engtype.etname].trimmed();
            transaction.updateAll(engtype, engtype.etname == name, [&](db::Row& stored) {
                stored.set(engtype.no, row[engtype.no]).set(engtype.etname, row[engtype.etname]);
            });
        }
        transaction.commit();
    }
    screen.key(Qt::Key_F3);
    // 乙二 by the number that the screen shows it under now.
    EXPECT_EQ(office.messages(), Said{"存檔不成功!請重存!\n另一工作站已將第 4 項工程種類改為「乙乙」。\n"
                                      "再按 F3 即以此畫面所見存檔,另一工作站其他的修改照樣保留"});
    // The other's order 丁 甲 乙 丙 is taken over, and 己 stays directly below 甲, where the clerk
    // inserted it. Had the shifted numbers counted as this clerk's changes, 丙 and 丁 would have
    // clashed with the other's renumbering as well.
    EXPECT_EQ(screen.column("工 程 種 類"), (QStringList{"丁", "甲", "己", "乙二", "丙"}));
    EXPECT_EQ(screen.column("項次"), (QStringList{"1", "2", "3", "4", "5"}));
    screen.key(Qt::Key_F3);
    EXPECT_EQ(office.messages(), tableSaved);
    EXPECT_EQ(numbered(engtype.no, engtype.etname), (QStringList{"1丁", "2甲", "3己", "4乙二", "5丙"}));
}

// Rows added on two and three workstations, before and after a refusal, leave every list numbered 1 to n within its
// group: numbers are given once, after the merge, and the rebase after a refusal numbers the rows as the save does.
TEST_F(References, ACodeTableIsNumberedOneToNAfterEveryMergeAndRebase) {
    const auto detail = [](int number, const char* type, const char* name) {
        return db::Row(engdeti).set(engdeti.no, number).set(engdeti.etname, type).set(engdeti.edname, name);
    };
    const auto type = [](int number, const char* name) {
        return db::Row(engtype).set(engtype.no, number).set(engtype.etname, name);
    };
    // The caption 工 程 種 類 means two things: on the detail screen it is the type that a row belongs
    // to, and on the type screen it is the row's own name. A blank group stands for the type
    // screen, so that one line suffices.
    const auto add = [](Screen& screen, const char* group, const char* name) {
        if (*group)
            screen.addLine({{"工 程 種 類", group}, {"工 程 細 目", name}});
        else
            screen.addLine({{"工 程 種 類", name}});
    };
    // `renamed` chooses between two courses. At -1 nothing clashes and both saves go through.
    // Otherwise both rename that row, this clerk is refused, adds another row, and saves again
    // after a third workstation has added one of its own. The columns `deleted` and `regrouped`
    // count in that second course alone.
    struct Case {
        const char* what;
        const char* screen;
        db::Rows stored;
        const char* group; // the type of the details added, or blank for the types
        const char* nameCell;
        int renamed;         // the row that this clerk and the other rename, or -1
        QStringList rebased; // what this clerk's screen shows after the refusal and the row added then
        QStringList numbers;
        int deleted = -1;                // a row that the other deletes as well
        const char* regrouped = nullptr; // the type that this clerk gives its first new row after the refusal
    };
    // In the second case the refused screen shows 戊 as 5 and 己 as 6. The third workstation then
    // stores 庚 as 5, so the next F3 makes them 6 and 7. In the last case 粉光 is deleted there and 戊
    // is moved to 水電 here. 戊 becomes 2 of 水電, 收邊 moves up to 2 of 泥作 and 己 is shown as 3. Once 庚
    // has taken that 3, 己 is stored as 4.
    const Case cases[] = {
        {"details of a new type added on both screens",
         "engdeti",
         {detail(1, "水電", "配管"), detail(2, "水電", "配線")},
         "油漆",
         "工 程 細 目",
         -1,
         {},
         {"水電1配管", "水電2配線", "油漆1乳膠漆", "油漆2磁漆", "油漆3水泥漆"}},
        {"types renamed on both, added before and after the refusal and by a third",
         "engtype",
         {type(1, "甲"), type(2, "乙"), type(3, "丙"), type(4, "丁")},
         "",
         "工 程 種 類",
         0,
         {"1", "2", "3", "4", "5", "6"},
         {"1甲一", "2乙", "3丙", "4丁", "5庚", "6戊", "7己"}},
        {"details of a type that both read, the same way",
         "engdeti",
         {detail(1, "水電", "配管"), detail(1, "泥作", "打底"), detail(2, "泥作", "粉光")},
         "泥作",
         "工 程 細 目",
         1,
         {"1", "1", "2", "3", "4"},
         {"水電1配管", "泥作1甲一", "泥作2粉光", "泥作3庚", "泥作4戊", "泥作5己"}},
        {"details renamed on both and one deleted there, the new one then put in another type",
         "engdeti",
         {detail(1, "水電", "配管"), detail(1, "泥作", "打底"), detail(2, "泥作", "粉光"), detail(3, "泥作", "收邊")},
         "泥作",
         "工 程 細 目",
         1,
         {"1", "1", "2", "2", "3"},
         {"水電1配管", "水電2戊", "泥作1甲一", "泥作2收邊", "泥作3庚", "泥作4己"},
         2,
         "水電"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // The table object's address tells which of the two screens a case is about. The first
        // stored row is asked for it, so each case must store at least one.
        const bool types = &each.stored.front().table() == &engtype;
        const db::Column& number = types ? engtype.no : engdeti.no;
        const db::Column& name = types ? engtype.etname : engdeti.edname;
        {
            db::Transaction transaction(office.data());
            transaction.removeAll(number.table());
            transaction.commit();
        }
        office.store(each.stored);
        const auto numbers = [&] {
            QStringList shown;
            const db::Query query = types ? db::from(engtype).orderBy({engtype.no})
                                          : db::from(engdeti).orderBy({engdeti.etname, engdeti.no});
            for (const db::Row& row : office.stored(query))
                shown << (types ? "" : row[engdeti.etname].trimmed()) + row.value(number).toString() +
                             row.value(name).toString().trimmed();
            return shown;
        };
        Screen here = office.open(each.screen);
        Screen other = office.open(each.screen);
        // Both screens enter edit before either saves, so the later of the two always works from a
        // list that is out of date.
        here.press("修改");
        other.press("修改");
        if (each.renamed < 0) {
            add(here, each.group, "乳膠漆");
            add(other, each.group, "磁漆");
            add(other, each.group, "水泥漆");
            here.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), tableSaved);
            other.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), tableSaved);
            EXPECT_EQ(numbers(), each.numbers);
            // The second screen shows what was stored after its save: its two rows, first numbered
            // without knowing of 乳膠漆, now stand as 2 and 3 of 油漆.
            EXPECT_EQ(other.column("項次"), (QStringList{"1", "2", "1", "2", "3"})) << "as stored";
        } else {
            here.typeCell(each.renamed, each.nameCell, "甲一");
            add(here, each.group, "戊");
            other.typeCell(each.renamed, each.nameCell, "甲二");
            if (each.deleted >= 0)
                other.clickCell(each.deleted, "項次").key(Qt::Key_Delete, Qt::ControlModifier);
            other.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), tableSaved);
            here.key(Qt::Key_F3);
            EXPECT_TRUE(office.messages().join("").startsWith("存檔不成功!請重存!\n另一工作站已將"));
            // The rebase may have moved 戊, so its row is looked up by name and not taken from
            // where it was typed. The new type also takes it out of the numbering of 泥作, which the
            // row added next must respect.
            if (each.regrouped)
                here.typeCell(here.column(each.nameCell).indexOf("戊"), "工 程 種 類", each.regrouped);
            add(here, each.group, "己");
            EXPECT_EQ(here.column("項次"), each.rebased);
            // The third screen is opened after the other's save and starts from the current list,
            // so its save goes through at once. It comes before this clerk's second F3, which
            // therefore meets a row that the rebase has not seen.
            Screen third = office.open(each.screen);
            add(third.press("修改"), each.group, "庚");
            third.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), tableSaved);
            // The new row 庚 clashes with nothing typed here, so the save is not refused a second
            // time. It takes 庚 in as stored and numbers 戊 and 己 of that group behind it.
            here.key(Qt::Key_F3);
            EXPECT_EQ(office.messages(), tableSaved);
            EXPECT_EQ(numbers(), each.numbers);
            third.press("離開");
        }
        here.press("離開");
        other.press("離開");
    }
}
