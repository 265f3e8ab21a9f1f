// A small catalogue with a field of every type, and a fixture that has it open.
#pragma once

#include "platform/db/buffer.h"
#include "support/data/temporary_data.h"
#include "support/testing.h"

namespace shop {

/// Its name and `no` are words of SQL.
inline const struct Orders : db::Table {
    Orders() : Table("case") {}
    db::Text no{this, "no", 10};
    db::Text owner{this, "owner", 20};
    db::Text remark{this, "remark", 20};
    db::Number amount{this, "amount", 13, 4};
    db::Number paid{this, "paid", 11, 2};
    db::Date day{this, "day"};
    db::DateTime stamp{this, "stamp"};
    db::Logical closed{this, "closed"};
    db::Memo notes{this, "notes"};
    db::Tag key{this, "key", db::Unique, {no}};
    db::Tag byOwner{this, "byowner", {owner, day}};
} orders;

inline const struct Lines : db::Table {
    Lines() : Table("line") {}
    db::Text no{this, "no", 12};
    db::Integer item{this, "item"};
    db::Text detail{this, "detail", 30};
    db::Number quantity{this, "quantity", 9, 2};
    db::Tag key{this, "key", db::Unique, {no, item}};
} lines;

inline const db::View ordersView{.name = "case_v", .table = orders, .order = {orders.owner}, .keys = {orders.no}};
inline const db::View linesView{.name = "line_v",
                                .table = lines,
                                .filter = db::belongingTo(lines.no),
                                .order = {lines.item},
                                .keys = {lines.no, lines.item}};
inline const db::Catalog catalog{"shop", {&orders, &lines}, {&ordersView, &linesView}};

inline db::Row order(const QString& no, const QString& owner = {}, Decimal amount = 0) {
    return db::Row(orders).set(orders.no, no).set(orders.owner, owner).set(orders.amount, amount);
}

inline db::Row line(const QString& no, int item, const QString& detail = {}) {
    return db::Row(lines).set(lines.no, no).set(lines.item, item).set(lines.detail, detail);
}

inline QStringList column(const db::Rows& rows, const db::Column& field) {
    QStringList texts;
    for (const db::Row& row : rows)
        texts << row.value(field).toString();
    return texts;
}

/// Gives the rows with their identities.
inline db::Rows store(db::Database& database, db::Rows rows) {
    db::Transaction transaction(database);
    for (db::Row& row : rows)
        row.setId(transaction.insert(row));
    transaction.commit();
    return rows;
}

struct Fixture : testing::Test {
    Fixture() { db::createMissing(database, {&catalog}); }
    db::Rows stored(const db::Table& table) { return database.rows(db::from(table)); }

    test::TemporaryData data;
    db::Database database{data.location(), db::Database::IfMissing::Create};
};

} // namespace shop

namespace db {
inline void PrintTo(const Row& row, std::ostream* out) {
    *out << '#' << row.id();
    for (const Value& value : row.values())
        *out << '|' << value.toString().toStdString();
}
} // namespace db
