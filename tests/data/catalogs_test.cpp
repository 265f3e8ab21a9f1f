/*
 * Checks the table definitions of the program's databases twice over: as plain data, by counting
 * and comparing what the catalogs declare, and against a temporary database built from them. The
 * tests on the Databases fixture start from empty tables, write rows through store(), and read
 * them back through a table or through a view with listed(). Rows are stored out of order or left
 * blank on purpose, so that the order and number of rows that come back can be put down to the
 * view. The builders come last: they empty one catalog's tables at a time and leave the rest as
 * they were.
 */
#include "data/catalogs.h"

#include "data/ck/banks.h"
#include "data/ck/cheques.h"
#include "data/cr/messages.h"
#include "data/cr/todos.h"
#include "data/eg/billing.h"
#include "data/eg/codes.h"
#include "data/eg/contract.h"
#include "data/eg/quotation.h"
#include "data/eg/receipts.h"
#include "data/eg/users.h"
#include "data/eg/workorders.h"
#include "data/ga/departments.h"
#include "data/sa/wages.h"
#include "data/st/customers.h"
#include "data/st/goods.h"
#include "data/st/purchases.h"
#include "data/st/references.h"
#include "data/st/sales.h"
#include "data/st/suppliers.h"
#include "support/data/temporary_data.h"
#include "support/testing.h"

namespace {

using db::Row;
using testing::ElementsAre;

// Made before main(), in a file that is linked before the tables' own.
const db::Table staticShape("shape", {&eg::quot, &eg::qitem});

// Each expected text gives the catalog's name, then its tables, fields, tags and views. A table,
// field or view added to a catalog has to be matched by a new figure here: "ga 2 14 2 2" is two
// tables with 14 fields between them, two tags and two views.
TEST(Catalogs, HoldTheKnownNumbersOfTablesFieldsTagsAndViews) {
    QStringList counts;
    for (const db::Catalog* catalog : data::catalogs()) {
        size_t fields = 0;
        qsizetype tags = 0;
        for (const db::Table* table : catalog->tables) {
            fields += table->columns().size();
            // Private tags are left out of the count, so adding one changes no figure below.
            tags += std::ranges::count_if(table->tags(), [](const db::Tag* tag) { return tag->kind != db::Private; });
        }
        counts += QString("%1 %2 %3 %4 %5")
                      .arg(catalog->name)
                      .arg(catalog->tables.size())
                      .arg(fields)
                      .arg(tags)
                      .arg(catalog->views.size());
    }
    EXPECT_THAT(counts, ElementsAre("cr 6 136 7 5", "eg 29 568 55 43", "ga 2 14 2 2", "sa 5 53 5 7", "st 25 577 33 24",
                                    "ck 6 78 13 10"));
}

// staticShape takes its columns from two tables of other source files while static objects are
// still being made. C++ sets no order for that between files, so the tables have to be usable
// whenever they are first asked for; a table that was not ready would give fewer than the 54
// columns.
TEST(Catalogs, TablesAreReadyForOtherStaticDeclarations) {
    EXPECT_EQ(staticShape.columns().size(), 25 + 29);
}

// The two tables are declared apart, so nothing but this comparison keeps them alike. Name, type,
// width and scale are compared in column order, hence a column that is only moved fails too; tags
// are not compared.
TEST(Catalogs, AReceiptsChequeHasTheFieldsOfTheRegister) {
    const auto fieldsOf = [](const db::Table& table) {
        std::vector<std::tuple<QString, db::Type, int, int>> fields;
        for (const db::Column& column : table.columns())
            fields.emplace_back(column.name(), column.type(), column.width(), column.scale());
        return fields;
    };
    EXPECT_EQ(fieldsOf(eg::egcheckin), fieldsOf(ck::checkin));
}

// Gives each test a database of its own, with the tables of all the catalogs made and no rows in
// them.
class Databases : public testing::Test {
protected:
    // Runs after the members are set up, so the database is already open when the tables are made.
    Databases() { db::createMissing(database, data::catalogs()); }

    // Puts all the rows into one transaction. If an insert throws, as a repeated key does,
    // commit() is not reached and the exception goes on to the test.
    void store(const db::Rows& rows) {
        db::Transaction transaction(database);
        for (const Row& row : rows)
            transaction.insert(row);
        transaction.commit();
    }

    // Returns one field of each row in the order the view gives them, so a comparison with the
    // result checks filter and order at once. The arguments are those the view's own query takes,
    // such as a starting key.
    QStringList listed(const db::View& view, const db::Text& field, const db::Arguments& arguments = {}) {
        QStringList texts;
        for (const Row& row : database.rows(view.query(arguments)))
            texts += row[field];
        return texts;
    }

    // Declared before the database because members are made in this order and destroyed in the
    // reverse: the place exists before the database opens in it and outlasts it.
    test::TemporaryData place;
    db::Database database{place.location(), db::Database::IfMissing::Create};
};

/// Every field as full as it can be.
Row fullRow(const db::Table& table) {
    Row row(table);
    for (const db::Column& column : table.columns()) {
        // Builds the largest number the column holds: width 8 and scale 2 give "999999.99". With
        // scale 0 the text ends in the point, as in "999.", which the parser has to accept. The
        // text is made for each column but used for numbers only.
        const QString nines = QString(column.width() - column.scale(), u'9') + u'.' + QString(column.scale(), u'9');
        switch (column.type()) {
        case db::Type::Text:
        case db::Type::Memo:
            // The apostrophe and the Chinese characters make the round trip test quoting and
            // encoding as well as length.
            row.setValue(column, "'" + QString(200, u'許'));
            break;
        case db::Type::Number:
            // Negative, so that the sign has to find room beside a full set of digits.
            row.setValue(column, -Decimal::parse(nines).value());
            break;
        case db::Type::Date:
            // A leap day, which exists only if the year is kept with it.
            row.setValue(column, QDate(2024, 2, 29));
            break;
        default:
            // Two thousand million lies just below 2,147,483,647, the largest signed 32-bit
            // integer.
            row.setValue(column, column.type() == db::Type::Logical ? Value(true) : Value(2'000'000'000));
        }
    }
    return row;
}

// The tables start empty, so the first row read back is the one just stored. The same row is then
// stored again: a table with a unique tag throws RepeatedKey and is noted, while the others take
// the twin without a word. The names are expected in the order of tablesOf().
TEST_F(Databases, EveryTableKeepsAFullRowAndOnlyUniqueTagsRefuseItsTwin) {
    QStringList refusing;
    for (const db::Table* table : db::tablesOf(data::catalogs())) {
        const Row row = fullRow(*table);
        store({row});
        EXPECT_EQ(database.first(db::from(*table))->values(), row.values()) << table->name().toStdString();
        try {
            store({row});
        } catch (const db::RepeatedKey&) {
            refusing += table->name();
        }
    }
    EXPECT_THAT(refusing, ElementsAre("wkmsg", "quot", "qitem", "cont1", "citem", "phmst", "outp"));

    // A line key is unique within its document only.
    EXPECT_NO_THROW(store({fullRow(eg::qitem).set(eg::qitem.quotno, "Q2"), fullRow(eg::qitem).set(eg::qitem.pkno, 2),
                           fullRow(eg::citem).set(eg::citem.engeno, "C2"), fullRow(eg::citem).set(eg::citem.pkno, 2)}));
}

// With one blank row in each table, a view should give exactly one row. None would mean that a
// filter or a join loses blank values, and two or more that a join multiplies rows.
TEST_F(Databases, EveryViewListsABlankRowForBlankArguments) {
    db::Rows blanks;
    for (const db::Table* table : db::tablesOf(data::catalogs()))
        blanks.emplace_back(*table);
    store(blanks);
    for (const db::Catalog* catalog : data::catalogs()) {
        for (const db::View* view : catalog->views) {
            SCOPED_TRACE(view->name.toStdString());
            EXPECT_EQ(database.rows(view->query()).size(), 1);
            // The ending of a view's name is tied to its keys here: views ending in _v or _uv have
            // them and no others do. A new view has to be named accordingly.
            const bool editing = view->name.endsWith("_v") || view->name.endsWith("_uv");
            EXPECT_EQ(!view->keys.empty(), editing);
        }
    }
}

TEST_F(Databases, EveryViewOfLinesReadsThemByTheirNumberAndThenInTheOrderStored) {
    // Describes one view under test. The figure tells the lines apart in the result, so it is a
    // column other than the number the lines are sorted by.
    struct Lines {
        const db::View& view;
        const db::Column* number; ///< by which the lines are shown; none where they stand in the order stored
        const db::Column& figure;
        const db::Column* apart = nullptr; ///< a key that each line holds alone
    };
    using namespace eg;
    using namespace st;
    const std::vector<Lines> views{
        {ipitem_v, &ipitem.line_no, ipitem.tradeqty},
        {opitem_v, &opitem.line_no, opitem.tradeqty},
        {cashtra_v, &cashtra.tradeno, cashtra.tpay},
        {cashotra_v, &cashotra.tradeno, cashotra.tpay},
        {phrase_v, &phrase.phrasename, phrase.phraseno},
        {ctmkind_v, &ctmkind.line_no, ctmkind.ctmkname},
        {tkind_v, &tkind.tkindno, tkind.tkindname},
        {stock_v, &stock.stno, stock.stname},
        {qitem_v, &qitem.sortno, qitem.tradeqty, &qitem.pkno},
        {qitemi_v, &qitemi.line_no, qitemi.tradeqty},
        {citem_v, &citem.sortno, citem.tradeqty, &citem.pkno},
        {citemi_v, &citemi.line_no, citemi.tradeqty},
        {citemip_v, &citemip.line_no, citemip.payrate},
        {debtitem_v, &debtitem.pkno, debtitem.shipqty},
        {chitem_v, &chitem.debtno, chitem.tpay},
        {egcheckin_v, &egcheckin.checkno, egcheckin.amount},
        {useritem_v, &useritem.funno, useritem.menucol},
        {egwki_v, &egwki.line_no, egwki.tradeqty},
        {engtype_v, &engtype.no, engtype.etname},
        {engdeti_v, &engdeti.no, engdeti.edname},
        {engkind_v, &engkind.no, engkind.ekname},
        {engunit_v, &engunit.no, engunit.unitname},
        {egdept_v, &egdept.deptno, egdept.deptname},
        {egtkind_v, &egtkind.tkindno, egtkind.tkindname},
        {egsales_v, &egsales.salesno, egsales.salesname},
        {gkind_eg_v, &gkind_eg.line_no, gkind_eg.calfun},
        {ga::dept_v, &ga::dept.deptno, ga::dept.deptname},
        {sa::qtitem_v, &sa::qtitem.salesno, sa::qtitem.tradeqty},
        {sa::worktype_v, &sa::worktype.qitemno, sa::worktype.qitemname},
        {ck::checkisv_v, nullptr, ck::checkin.amount},
        {ck::checkout_v, &ck::checkout.checkno, ck::checkout.amount},
        {ck::bkioitem_v, &ck::bkioitem.line_no, ck::bkioitem.pricea},
    };
    // Turns a small integer into whatever the column holds, text or number, and fits it to the
    // column, so that a value can be compared with what is read back.
    const auto valueOf = [](const db::Column& column, int value) {
        return column.fitted(column.type() == db::Type::Text ? Value(QString::number(value)) : Value(Decimal(value)));
    };
    for (const Lines& each : views) {
        SCOPED_TRACE(each.view.name.toStdString());
        // Stored out of their order: the numbers 2, 1, 2 with the figures 1, 2, 3.
        db::Rows lines;
        for (const int figure : {1, 2, 3}) {
            Row& line = lines.emplace_back(each.view.table);
            if (each.view.filter) {
                // Asks the view's filter which column ties a line to its document and writes the
                // key there, so that the query for K1 below finds the line without the column
                // being named in the list above.
                const db::Condition ofDocument = each.view.filter({"K1"});
                line.setValue(*ofDocument.node()->column, ofDocument.node()->values.front());
            }
            line.setValue(each.figure, valueOf(each.figure, figure));
            if (each.number)
                line.setValue(*each.number, valueOf(*each.number, figure == 2 ? 1 : 2));
            // qitem and citem refuse a second line with the same pkno in one document, so each of
            // their lines takes its figure as pkno. Left alike, the second insert would throw.
            if (each.apart)
                line.setValue(*each.apart, valueOf(*each.apart, figure));
        }
        store(lines);
        // The first line's figure changes, which on the server may write the line elsewhere.
        const Row first =
            database.first(db::from(each.view.table).where(each.figure == valueOf(each.figure, 1))).value();
        db::Transaction transaction(database);
        // Changes only the figure, from 1 to 9. The line keeps its number and should keep its
        // place among lines of the same number.
        transaction.update(first, Row(first).setValue(each.figure, valueOf(each.figure, 9)));
        transaction.commit();

        QStringList figures;
        for (const Row& line : database.rows(each.view.query({"K1"})))
            figures << line.value(each.figure).toString();
        QStringList expected;
        // By number, the line numbered 1 comes first (figure 2), then the two numbered 2 in the
        // order stored: 9, which was 1, and 3. Without a number the stored order 9, 2, 3 stands.
        for (const int figure : each.number ? std::array{2, 9, 3} : std::array{9, 2, 3})
            expected << valueOf(each.figure, figure).toString();
        EXPECT_EQ(figures, expected);
    }
}

TEST_F(Databases, ContractViewsDifferOverSettledAndAddedContracts) {
    const auto& c = eg::cont1;
    const auto contract = [&](const char* number, int dmark, int contype) {
        return Row(c).set(c.engeno, number).set(c.dmark, dmark).set(c.contype, contype);
    };
    // Stored from E down to A, so an ascending list can't be mere storage order. The two figures
    // are dmark and contype, and the five rows combine them differently to show which one each
    // view looks at.
    store({contract("E", 1, 1), contract("D", 0, 1), contract("C", 2, 0), contract("B", 1, 0), contract("A", 0, 0)});
    // C is missing for its dmark of 2, D and E for their contype of 1. B shows that a dmark of 1
    // is still listed.
    EXPECT_THAT(listed(eg::cont1_v, c.engeno), ElementsAre("A", "B"));
    EXPECT_THAT(listed(eg::cont1_sv, c.engeno, {"A1"}), ElementsAre("B"));
    // Here the contype does not matter: the two rows with a dmark of 0 are listed, although D has
    // contype 1.
    EXPECT_THAT(listed(eg::cont1_sv2, c.engeno), ElementsAre("A", "D"));
    // Neither mark counts in this view; A is missing only because the list starts at B.
    EXPECT_THAT(listed(eg::conta_sv, c.engeno, {"B"}), ElementsAre("B", "C", "D", "E"));
}

TEST_F(Databases, DetailsOfATypeAreFoundByItsCutName) {
    const auto& d = eg::engdeti;
    const auto detail = [&](const char* type, const char* text) {
        return Row(d).set(d.etname, type).set(d.edname, text);
    };
    // The second type merely begins with the first one's name, so a search by prefix would wrongly
    // bring "c" into the first list.
    store({detail("水電", "b"), detail("水電", "a"), detail("水電工程", "c"), detail("A水電空調消防工程", "d")});
    EXPECT_THAT(listed(eg::edeti1_sv, d.edname, {"", "水電"}), ElementsAre("a", "b"));
    // The first argument is where the list starts, so "a" drops out.
    EXPECT_THAT(listed(eg::edeti1_sv, d.edname, {"b", "水電"}), ElementsAre("b"));
    // The argument is given at full length. If the column cuts the name when the row is set, the
    // argument has to be cut in the same way, or nothing would match.
    EXPECT_THAT(listed(eg::edeti1_sv, d.edname, {"", "A水電空調消防工程"}), ElementsAre("d"));
}

TEST_F(Databases, APickerKeepsADocumentWhoseSupplierIsGone) {
    using st::inp, st::sup;
    // P1 names supplier S9, which is not stored. It still has to be listed, with an empty name,
    // where an inner join would drop it; it comes first since the list runs by document number.
    store({Row(sup).set(sup.supno, "S1").set(sup.supname, "大同"), Row(inp).set(inp.tradeno, "P2").set(inp.supno, "S1"),
           Row(inp).set(inp.tradeno, "P1").set(inp.supno, "S9")});
    EXPECT_THAT(listed(st::inp_sv, sup.supname), ElementsAre("", "大同"));
}

TEST_F(Databases, BoardsListWhatIsOpenInTheirOwnOrder) {
    const auto& w = cr::wkmsg;
    const auto& m = cr::svevent;
    // Only the first element names the tuple type; the list takes its element type from there and
    // the braces that follow are converted to it.
    for (const auto& [number, day, time, mark] :
         {std::tuple("A", 2, "09:00:05", 0), {"B", 2, "09:00", 2}, {"C", 1, "10:00", 0}, {"D", 3, "08:00", 1}}) {
        const QDate date(2024, 5, day);
        store({Row(w).set(w.tradeno, number).set(w.tradedate, date).set(w.tradetime, time).set(w.okmark, mark),
               Row(m).set(m.tradeno, number).set(m.tradedate, date).set(m.tradetime, time).set(m.clsmark, mark)});
    }
    // D is left out for its mark of 1, while B with a mark of 2 stays. The rows come latest first:
    // 2 May at 09:00:05, 2 May at 09:00, then 1 May.
    EXPECT_THAT(listed(cr::wkmsg_tv, w.tradeno), ElementsAre("A", "B", "C"));
    // The same rows come out earliest first in this list. Compared as text, "09:00" stands before
    // "09:00:05" because it is its beginning.
    EXPECT_THAT(listed(cr::svevent_tv, m.tradeno), ElementsAre("C", "B", "A"));
}

TEST_F(Databases, ABuilderTellsItsSteps) {
    QStringList notes;
    // The builder calls the function once for each step as it goes, tables before views, so the
    // texts and their order are part of what callers see.
    data::_indexga(database, [&](const QString& note) { notes += note; });
    EXPECT_THAT(notes, ElementsAre("Creating database...", "Creating table DEPT...", "Creating table CASE...",
                                   "Creating view DEPT_V...", "Creating view DEPT_SV...", "Finished."));
}

TEST_F(Databases, EachBuilderEmptiesItsOwnDatabaseAndNoOther) {
    // Has to stand in the order of data::catalogs(), because the loop below takes the builder and
    // the catalog at the same index to belong together.
    const std::array builders{data::_indexcr, data::_indexeg, data::_indexga,
                              data::_indexsa, data::_indexst, data::_indexck};
    const db::Catalogs& catalogs = data::catalogs();
    db::Rows blanks;
    for (const db::Table* table : db::tablesOf(catalogs))
        blanks.emplace_back(*table);
    store(blanks);
    for (size_t built = 0; built < builders.size(); ++built) {
        // An empty function stands for the notes, so a builder has to run without anyone
        // listening.
        builders[built](database, {});
        for (size_t each = 0; each < catalogs.size(); ++each) {
            for (const db::Table* table : catalogs[each]->tables)
                ASSERT_EQ(database.exists(db::from(*table)), each > built) << table->name().toStdString();
        }
    }
    // A rebuilt table has to have its unique tag again, not just its columns, so the second blank
    // quotation is refused.
    store({Row(eg::quot)});
    EXPECT_THROW(store({Row(eg::quot)}), db::RepeatedKey);
}

} // namespace
