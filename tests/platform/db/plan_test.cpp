// Cost must not grow with the firm: the engines' own plans show whether a query walks an index.
#include "shop.h"

#include "platform/db/engine/statements.h"

using namespace db;
using namespace shop;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

// Fills both tables with 20,000 rows before a plan is asked for, because PostgreSQL prices a
// sequential scan of a small table below an index walk and would choose it there.
struct Plans : Fixture {
    Plans() {
        const QString numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) ";
        // Spreads the orders over seven days: i = 10 gives 10 % 7 = 3, so 2024-01-04.
        const QString day = test::onPostgres() ? "DATE '2024-01-01' + i % 7" : "date('2024-01-01', (i % 7) || ' days')";
        const QString blankTime = test::onPostgres() ? "'-infinity'" : "''";
        test::executeSql(database,
                         numbers + QString("INSERT INTO \"case\" SELECT i, 'Q' || i, '王' || (i % 3), '', 0, 0, "
                                           "%1, %2, false, '' FROM n")
                                       .arg(day, blankTime));
        // Integer division puts ten lines on an order number: i = 770 to 779 all belong to Q77.
        test::executeSql(database, numbers + "INSERT INTO line SELECT i, 'Q' || (i / 10), i, '', 0 FROM n");
        database.connection().afterLoading("case");
        database.connection().afterLoading("line");
    }

    // Returns the plan as text, one step to a line. The statement comes in by value, so the
    // caller's text stays as it was for the failure message.
    std::string planOf(Sql sql) {
        sql.text += " LIMIT 100";
        QString plan;
        if (!test::onPostgres()) {
            sql.text.prepend("EXPLAIN QUERY PLAN ");
            // Column 3 of SQLite's EXPLAIN QUERY PLAN holds the readable step, such as SEARCH or
            // SCAN.
            database.connection().select(sql,
                                         [&](const db::StoredRow& row) { plan += row.value(3).toString() + u'\n'; });
            return plan.toStdString();
        }
        // The server cannot prepare an EXPLAIN, so a function runs it, with the values written out.
        test::executeSql(database, "CREATE OR REPLACE FUNCTION plan(q text) RETURNS SETOF text LANGUAGE plpgsql "
                                   "AS $$ BEGIN RETURN QUERY EXECUTE 'EXPLAIN ' || q; END $$");
        // Each pass fills the leftmost ? that remains, so the values have to be taken in binding
        // order. The bytes 0x51 0x37 become '\x5137', PostgreSQL's hexadecimal form of a bytea.
        for (const QVariant& value : sql.values) {
            const bool key = value.typeId() == QMetaType::QByteArray;
            const QString literal = key ? "\\x" + value.toByteArray().toHex() : value.toString();
            sql.text.replace(sql.text.indexOf(u'?'), 1, u'\'' + literal + u'\'');
        }
        database.connection().select({"SELECT plan(?)", {sql.text}},
                                     [&](const db::StoredRow& row) { plan += row.value(0).toString() + u'\n'; });
        return plan.toStdString();
    }
};

} // namespace

TEST_F(Plans, LookUpsRangesAndPagesSeekInAnIndexBothWays) {
    // Keys compare as text, so Q5000 lies between Q2 and Q8, and the query that combines the range
    // with this row starts inside it.
    const Row middle = database.find(orders.no, "Q5000").value();
    const Query byNumber = from(orders).orderBy({orders.no});
    const Query byOwner = from(orders).orderBy({orders.owner, orders.day});
    const std::vector<Query> queries{
        from(orders).where(orders.no == "Q77"),
        from(orders).after(middle),
        byNumber.where(between(orders.no, "Q2", "Q8")),
        byNumber.where(begins(orders.no, "Q1")),
        byNumber.where(between(orders.no, "Q2", "Q8")).after(middle),
        byOwner.after(middle),
        byOwner.where(orders.owner == "王1"),
        linesView.query({"Q77"}),
        linesView.query({"Q77"}).leftJoin(orders, same(orders.no, lines.no)),
    };
    for (const Query& forwards : queries) {
        for (const Query& query : {forwards, forwards.reversed()}) {
            for (const Sql& sql : selectStatements(database.connection().dialect(), query)) {
                const std::string plan = planOf(sql);
                // An Index Cond line shows that the index is entered at a bound; an index read
                // from end to end has none. SQLite writes SEARCH for a seek and SCAN for a full
                // walk, and names a temporary B-tree when it has to sort the result itself.
                if (test::onPostgres())
                    EXPECT_THAT(plan, AllOf(HasSubstr("Index Cond"), Not(HasSubstr("Seq Scan"))))
                        << sql.text.toStdString();
                else
                    EXPECT_THAT(plan, AllOf(Not(HasSubstr("SCAN")), Not(HasSubstr("B-TREE FOR ORDER"))))
                        << sql.text.toStdString();
            }
        }
    }
}
