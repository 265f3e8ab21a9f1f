// Statements prepared on the PostgreSQL server and rows read through its library, beside Qt's own way.
#include "shop.h"

#include "platform/db/engine/connection.h"
#include "platform/db/engine/libpq.h"

#include <QDateTime>

using namespace db;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

TEST(Placeholders, AreNumberedOutsideQuotesAndComments) {
    const struct {
        QString text;
        QString numbered;
        int count;
    } cases[] = {
        {"SELECT a FROM t WHERE b = ? AND c > ?", "SELECT a FROM t WHERE b = $1 AND c > $2", 2},
        {"SELECT '?', \"?\" FROM t WHERE x = ?", "SELECT '?', \"?\" FROM t WHERE x = $1", 1},
        {"SELECT 'it''s ?' || ?", "SELECT 'it''s ?' || $1", 1},
        {"SELECT E'\\' ?' || ?, 'a\\' || ?", "SELECT E'\\' ?' || $1, 'a\\' || $2", 2},
        {"SELECT ? -- why?\n, ?", "SELECT $1 -- why?\n, $2", 2},
        {"SELECT ? /* a /* nested? */ comment? */ + ?", "SELECT $1 /* a /* nested? */ comment? */ + $2", 2},
        {"SELECT 1 - -1, 2 / ? -- ends here?", "SELECT 1 - -1, 2 / $1 -- ends here?", 1},
        {"SELECT 'unclosed ?", "SELECT 'unclosed ?", 0},
    };
    for (const auto& [text, numbered, count] : cases) {
        int found = -1;
        EXPECT_EQ(numberedPlaceholders(text, found), numbered) << text.toStdString();
        EXPECT_EQ(found, count) << text.toStdString();
    }
}

struct ServerStatementsTest : shop::Fixture {
    void SetUp() override {
        if (!test::onPostgres())
            GTEST_SKIP() << "about the server";
    }
    Connection& connection() { return database.connection(); }
    /// The first field as read through the library; `scalar` reads it through Qt's driver.
    QVariant directly(const Sql& sql) {
        QVariant value;
        connection().select(sql, [&](const StoredRow& row) { value = row.value(0); });
        return value;
    }
    int ownStatements() {
        return connection()
            .scalar({"SELECT count(*) FROM pg_prepared_statements WHERE name LIKE 'quentrel\\_%'"})
            .toInt();
    }
};

TEST_F(ServerStatementsTest, EveryKindOfFieldAndValueIsWhatQtsDriverMakesOfIt) {
    const QStringList expressions{"CAST(NULL AS boolean)",
                                  "true",
                                  "false",
                                  "CAST(-32768 AS smallint)",
                                  "CAST(NULL AS integer)",
                                  "2147483647",
                                  "CAST(-9223372036854775808 AS bigint)",
                                  "CAST(9223372036854775807 AS bigint)",
                                  "CAST(NULL AS bigint)",
                                  "CAST(12345 AS oid)",
                                  "CAST('now' AS regproc)",
                                  "CAST('7' AS xid)",
                                  "CAST('7' AS cid)",
                                  "CAST('12:00:00+01' AS timetz)",
                                  "CAST('1234567890.1234' AS numeric(14,4))",
                                  "CAST('-0.5' AS numeric)",
                                  "CAST('NaN' AS numeric)",
                                  "CAST(NULL AS numeric)",
                                  "CAST(1.5 AS real)",
                                  "CAST('-Infinity' AS double precision)",
                                  "CAST('NaN' AS double precision)",
                                  "CAST(0.1 AS double precision)",
                                  "CAST('2024-02-29' AS date)",
                                  "CAST('-infinity' AS date)",
                                  "CAST(NULL AS date)",
                                  "CAST('23:59:58.5' AS time)",
                                  "CAST('2024-06-30 12:34:56' AS timestamp)",
                                  "CAST('-infinity' AS timestamp)",
                                  "CAST('2024-06-30 12:34:56+00' AS timestamptz)",
                                  "CAST(NULL AS timestamp)",
                                  "decode('00ff5c27', 'hex')",
                                  "CAST('' AS bytea)",
                                  "CAST(NULL AS bytea)",
                                  "'工程 \\ ''報價'''",
                                  "CAST('ab  ' AS char(5))",
                                  "CAST('' AS varchar(3))",
                                  "CAST(NULL AS text)",
                                  "CAST(7 AS text)",
                                  "current_schema()"};
    for (const QString& expression : expressions) {
        const Sql sql{"SELECT " + expression};
        const QVariant ours = directly(sql);
        const QVariant qts = connection().scalar(sql);
        EXPECT_STREQ(ours.typeName(), qts.typeName()) << expression.toStdString();
        EXPECT_EQ(ours.isNull(), qts.isNull()) << expression.toStdString();
        EXPECT_EQ(ours.toString(), qts.toString()) << expression.toStdString();
        EXPECT_EQ(ours.toByteArray(), qts.toByteArray()) << expression.toStdString();
    }
    const QVariantList values{QString("工程 \\ '報價' ?"),
                              QString(),
                              QString(""),
                              QByteArray("\0\xff\\'x", 5),
                              QByteArray(),
                              true,
                              false,
                              0,
                              -2147483647,
                              Q_INT64_C(-9223372036854775807),
                              Q_UINT64_C(18446744073709551615),
                              QDate(2024, 2, 29),
                              QDate(),
                              QVariant()};
    for (const QVariant& value : values) {
        for (const char* type : {"text", "bytea"}) {
            const Sql sql{QString("SELECT CAST(? AS %1)").arg(type), {value}};
            if (QString(type) == "bytea" && value.typeId() != QMetaType::QByteArray && !value.isNull())
                continue; // the server makes bytes only of the form that bytes are written in
            EXPECT_EQ(directly(sql), connection().scalar(sql)) << value.toString().toStdString() << ' ' << type;
        }
    }
    EXPECT_GT(ownStatements(), 0) << "the rows were read through Qt's driver";
}

TEST_F(ServerStatementsTest, FieldsDecodeAsTheDialectDecodesQtsValues) {
    using namespace shop;
    const struct {
        QString expression;
        const Column& column;
    } cases[] = {
        {"'-0.50'", orders.amount},
        {"'1234567890123.1234'", orders.amount},
        {"'12345678901234567890.5'", orders.amount},
        {"'12.'", orders.amount},
        {"'.5'", orders.amount},
        {"'-'", orders.amount},
        {"'1e3'", orders.amount},
        {"' 7 '", orders.amount},
        {"CAST(NULL AS text)", orders.amount},
        {"CAST(2.25 AS numeric)", orders.paid},
        {"'2024-02-29'", orders.day},
        {"'2023-02-29'", orders.day},
        {"'-infinity'", orders.day},
        {"'20240229xx'", orders.day},
        {"CAST('1999-12-31' AS date)", orders.day},
        {"CAST(NULL AS text)", orders.day},
        {"'2024-06-30 12:34:56'", orders.stamp},
        {"'工程 '", orders.no},
        {"CAST(NULL AS text)", orders.no},
        {"42", lines.item},
        {"CAST(NULL AS integer)", lines.item},
        {"true", orders.closed},
        {"CAST(NULL AS boolean)", orders.closed},
    };
    const Dialect& dialect = connection().dialect();
    for (const auto& [expression, column] : cases) {
        const Sql sql{"SELECT " + expression};
        std::optional<Value> ours;
        connection().select(sql, [&](const StoredRow& row) { ours = row.decoded(dialect, column, 0); });
        ASSERT_TRUE(ours) << expression.toStdString();
        const Value qts = dialect.decode(column, connection().scalar(sql));
        EXPECT_EQ(*ours, qts) << expression.toStdString();
        EXPECT_EQ(ours->toString(), qts.toString()) << expression.toStdString();
        EXPECT_EQ(ours->kind(), qts.kind()) << expression.toStdString();
    }
}

TEST_F(ServerStatementsTest, StoredValuesOfEveryColumnComeBackExactly) {
    using namespace shop;
    const Decimal amount = *Decimal::parse(u"123456789.1234");
    const QDateTime stamp(QDate(2024, 12, 31), QTime(23, 59, 59));
    const Rows kept = store(database, {order("甲")
                                           .set(orders.owner, QString("王 '\\' 小明"))
                                           .set(orders.amount, amount)
                                           .set(orders.paid, *Decimal::parse(u"-0.01"))
                                           .set(orders.day, QDate(1999, 1, 1))
                                           .set(orders.stamp, stamp)
                                           .set(orders.closed, true)
                                           .set(orders.notes, QString(5000, u'長')),
                                       order("乙")});
    const Rows read = stored(orders);
    ASSERT_EQ(read.size(), 2U);
    EXPECT_EQ(read[0].values(), kept[0].values());
    EXPECT_EQ(read[0].id(), kept[0].id());
    EXPECT_EQ(read[0].value(orders.amount).number(), amount);
    EXPECT_EQ(read[1].values(), kept[1].values());
    EXPECT_TRUE(read[1].value(orders.day).date().isNull());
    EXPECT_GT(ownStatements(), 0) << "the rows were read through Qt's driver";
}

TEST_F(ServerStatementsTest, AStatementPreparedBeforeAChangeOfStructureIsPreparedAnew) {
    connection().execute("CREATE TABLE altered (a integer)");
    connection().execute("INSERT INTO altered VALUES (1)");
    const Sql sql{"SELECT * FROM altered WHERE ? = ?", {1, 1}};
    EXPECT_EQ(directly(sql), QVariant(1));
    connection().execute("ALTER TABLE altered ALTER a TYPE text");
    EXPECT_EQ(directly(sql), QVariant("1"));
    connection().execute("ALTER TABLE altered ADD b integer");
    connection().forgetStatements();
    {
        Transaction transaction(database);
        EXPECT_EQ(directly(sql), QVariant("1"));
    }
}

TEST_F(ServerStatementsTest, ErrorsCarryTheServersStateAndALostConnectionIsMadeAgain) {
    EXPECT_THAT([&] { directly({"SELECT 1 / ?", {0}}); }, ThrowsMessage<Refusal>(HasSubstr("division by zero")));
    shop::store(database, {shop::order("A")});
    EXPECT_THROW(shop::store(database, {shop::order("A")}), RepeatedKey);
    const QVariant process = directly({"SELECT pg_backend_pid() + ?", {0}});
    Database(data.location()).connection().scalar({"SELECT pg_terminate_backend(?, 10000)", {process}});
    EXPECT_EQ(stored(shop::orders).size(), 1U);
    EXPECT_NE(directly({"SELECT pg_backend_pid() + ?", {0}}), process);
}

} // namespace
