// The SQL for queries, writes and table declarations. Names are quoted and values are bound.
#pragma once

#include "platform/db/engine/connection.h"

#include <QSet>

#include <span>

namespace db {

QString quoted(const QString& name);
/// Qt binds a null string as NULL, which no field takes.
QString neverNull(const QString& text);

/// The statements whose rows, one after the other, are the rows of the query; `most` is left to the caller. Each
/// selects the identity and then the fields of the query's shape.
std::vector<Sql> selectStatements(const Dialect& dialect, const Query& query);
/// Selects `what` from the rows of a query that has no `start`, in no order.
Sql summaryStatement(const Dialect& dialect, const Query& query, const QString& what);
Rows readRows(Connection& connection, const Query& query);
/// Only `fields` of each row, the others blank.
Rows readRows(Connection& connection, const Query& query, const Columns& fields);
void readFields(Connection& connection, const Query& query, const Columns& fields,
                const std::function<void(RowId, std::span<const Value>)>& eachRow);
/// A whole table in stored order, without holding it all in memory.
void readPages(Connection& connection, const Table& table, const std::function<void(const Rows&)>& eachPage);

/// Throws Refusal naming the table, the field and the value as it was found, with each byte that cannot be shown, a
/// NUL too, as \xNN.
[[noreturn]] void refuseValue(const Column& column, const Value& value);
/// The same for text as its bytes, which need not be UTF-8.
[[noreturn]] void refuseText(const Column& column, QByteArrayView bytes);
/// The value that a field of dates or times keeps for text as the engines write it, and for nothing else: blank for
/// text that means another value or none, such as "2026-02-03x" or "2026-02-03T10:00" for a date.
Value storedMoment(const Column& column, const QString& text);

enum class Identity { New, Kept };
/// The rows are of one table. Throws Refusal for a value that its field cannot hold.
Sql insertStatement(const Dialect& dialect, std::span<const Row> rows, Identity identity);
/// Sets the fields `changed`, provided that the fields `unchanged` still hold what was read.
Sql updateStatement(const Dialect& dialect, const Row& read, const Row& edited, const Columns& changed,
                    const Columns& unchanged);
Sql deleteStatement(const Dialect& dialect, const Query& query);

QString indexName(const Table& table, const Tag& tag);
/// Without its tags.
void createTable(Connection& connection, const Table& table);
void createIndex(Connection& connection, const Table& table, const Tag& tag);
void dropTable(Connection& connection, const QString& name);

struct StoredNames {
    QStringList tables;
    QSet<QString> indexes;
};
StoredNames storedNames(Connection& connection);
/// The fields that a table really has, without tags. Null for a table that this program did not make.
const Table* storedTable(Connection& connection, const QString& name);
std::vector<const Table*> storedTables(Connection& connection);

} // namespace db
