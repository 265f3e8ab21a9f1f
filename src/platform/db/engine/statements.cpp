/*
 * Turns rows and table definitions into SQL, and reads a database's own catalogue back into table
 * definitions. A value to be written passes through `toStore`, which refuses what its column
 * cannot hold before the dialect encodes it, and the values are appended in the order in which the
 * text names its fields. The texts of one-row inserts and of updates are remembered for each
 * thread; texts for several rows are built anew. Whatever differs between engines is asked of the
 * `Dialect`. Names of tables and fields go through `quoted`, so they reach the engine in lower
 * case.
 */
#include "platform/db/engine/statements.h"

#include "platform/core/big5.h"

#include <QStringBuilder>
#include <QStringDecoder>

#include <unordered_map>

namespace db {
namespace {

// `refuseValue` ends in a throw, so a single unfit value stops the whole statement from being
// built.
QVariant toStore(const Dialect& dialect, const Column& column, const Value& value) {
    if (!column.holds(value))
        refuseValue(column, value);
    return dialect.encode(column, value);
}

// With `Identity::Kept`, row_id comes first. `insertStatement` appends its values in this same
// order, so the two must change together.
QString fieldList(const Table& table, Identity identity) {
    QString list = identity == Identity::Kept ? "row_id" : "";
    for (const Column& column : table.columns()) {
        if (!list.isEmpty())
            list += u',';
        list += quoted(column.name());
    }
    return list;
}

/// The text of a one-row insert, which a save sends for every line, is made once for each table and engine. A table is
/// known by its address and the names of its fields, since a table made for a while may take a freed one's place.
const QString& oneRowInsertText(const Dialect& dialect, const Table& table, Identity identity) {
    struct Made {
        QString returning; // all that the dialects add to it
        Identity identity;
        QStringList fields;
        QString text;
    };
    // One store for each thread, so no lock is needed. The reference returned points into the
    // vector and holds only until a later call adds or erases an entry for the same table: copy
    // the text at once, as `insertStatement` does.
    thread_local std::unordered_map<const Table*, std::vector<Made>> made;
    const Columns& columns = table.columns();
    const auto sameFields = [&](const QStringList& fields) {
        // The table's name stands before the fields, hence the one more. The sizes are compared
        // first because `std::equal` reads as many names as there are columns.
        return std::ssize(fields) == std::ssize(columns) + 1 && fields.front() == table.name() &&
               std::equal(columns.begin(), columns.end(), fields.begin() + 1,
                          [](const Column& column, const QString& name) { return column.name() == name; });
    };
    std::vector<Made>& known = made[&table];
    for (const Made& one : known) {
        if (one.identity == identity && one.returning == dialect.returningIdentity() && sameFields(one.fields))
            return one.text;
    }
    // Entries with other names were left by an earlier table at this address. Those with the same
    // names but another identity or engine stay.
    std::erase_if(known, [&](const Made& one) { return !sameFields(one.fields); });
    QStringList fields{table.name()};
    for (const Column& column : columns)
        fields << column.name();
    // Three columns make 3 marks, or 4 when row_id is sent along; the first mark is written out
    // and the other `width - 1` are repeated.
    const auto width = static_cast<qsizetype>(columns.size()) + (identity == Identity::Kept ? 1 : 0);
    QString text = "INSERT INTO " + quoted(table.name()) + " (" + fieldList(table, identity) + ") VALUES (?" +
                   QStringLiteral(",?").repeated(width - 1) + u')';
    const QString returning = identity == Identity::New ? dialect.returningIdentity() : QString();
    text += returning;
    return known.emplace_back(Made{dialect.returningIdentity(), identity, std::move(fields), std::move(text)}).text;
}

/// The text of an update, which a posting sends for every item it moves, is made once for each table and set of
/// fields. As with an insert, the names are compared too, since a table made for a while may take a freed one's place.
const QString& updateText(const Table& table, const Columns& changed, const Columns& unchanged) {
    struct Made {
        std::vector<const Column*> fields; // those changed, then a null, then those compared
        QStringList names;                 // the table's, then the fields'
        QString text;
    };
    constexpr size_t mostKept = 32; // for each table: the shapes of its updates are few
    thread_local std::unordered_map<const Table*, std::vector<Made>> made;
    std::vector<const Column*> fields;
    fields.reserve(changed.size() + 1 + unchanged.size());
    for (const Column& column : changed)
        fields.push_back(&column);
    // The null keeps apart shapes that list the same fields: changing a while comparing b gives a,
    // null, b, but changing both gives a, b, null. Without it the second would be sent with the
    // first one's text.
    fields.push_back(nullptr);
    for (const Column& column : unchanged)
        fields.push_back(&column);
    // Reads names only through the fields of this call. The pointers in `one.fields` may belong to
    // a freed table, so they are compared but never followed. `named` starts past the table's name
    // and stands still at the null, which has no name.
    const auto sameNames = [&](const Made& one) {
        if (one.names.front() != table.name())
            return false;
        for (size_t i = 0, named = 1; i < fields.size(); ++i) {
            if (fields[i] && fields[i]->name() != one.names[static_cast<qsizetype>(named++)])
                return false;
        }
        return true;
    };
    std::vector<Made>& known = made[&table];
    for (const Made& one : known) {
        if (one.fields == fields && sameNames(one))
            return one.text;
    }
    // The 33rd shape of a table empties its list, which also ends any reference handed out earlier
    // for that table.
    if (known.size() >= mostKept)
        known.clear();
    QStringList names{table.name()};
    QString text = "UPDATE " + quoted(table.name());
    for (const Column& column : changed) {
        // While `names` holds the table's name alone, this is the first field and opens SET.
        // `changed` must therefore not be empty.
        text += (names.size() == 1 ? " SET " : ", ") + quoted(column.name()) + " = ?";
        names << column.name();
    }
    text += " WHERE row_id = ?";
    // The row is updated only if these fields still hold what was read. If another has changed one
    // of them, the statement succeeds but changes no row, which shows only in the count of changed
    // rows.
    for (const Column& column : unchanged) {
        text += " AND " + quoted(column.name()) + " = ?";
        names << column.name();
    }
    return known.emplace_back(Made{std::move(fields), std::move(names), std::move(text)}).text;
}

} // namespace

// A quote inside a name is doubled, so Ab"c becomes "ab""c".
QString quoted(const QString& name) {
    const QString text = name.contains(u'"') ? QString(name).replace(u'"', "\"\"") : name;
    return u'"' % text.toLower() % u'"';
}

// A null QString may reach the engine as NULL, which the NOT NULL fields of `createTable` refuse
// and which `=` never matches.
QString neverNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

void refuseValue(const Column& column, const Value& value) {
    refuseText(column, value.toString().toUtf8());
}

void refuseText(const Column& column, QByteArrayView bytes) {
    QString shown;
    for (qsizetype at = 0; at < bytes.size();) {
        // the character that begins here, shown as it is where it can be seen
        qsizetype length = 1;
        QString character;
        // A UTF-8 character has at most four bytes, and a part of one is an error to a stateless
        // decoder. For E4 B8 AD, lengths 1 and 2 fail and 3 gives 中. Only the first character is
        // tested, so a control character is not passed off as visible by a letter after it.
        for (qsizetype tried = 1; tried <= 4 && at + tried <= bytes.size() && character.isEmpty(); ++tried) {
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            const QString decoded = decoder.decode(bytes.sliced(at, tried));
            if (!decoder.hasError() && !decoded.isEmpty() && QChar::isPrint(decoded.toUcs4().front()))
                character = decoded, length = tried;
        }
        // No length gave a visible character: this one byte is shown by its value and the walk
        // goes on at the next, so any input comes to an end.
        if (character.isEmpty())
            shown += big5::shownBytes(bytes.sliced(at, 1));
        shown += character;
        at += length;
    }
    throw Refusal(
        QString("資料表 %1 的欄位 %2 無法存放 %3").arg(column.table().name().toUpper(), column.name(), shown));
}

// Blank means that the text is no moment or is not written as one is stored;
// `SqliteDialect::fromText` then keeps the text itself.
Value storedMoment(const Column& column, const QString& text) {
    const Value moment = column.converted(text);
    if (moment.isBlank())
        return moment;
    if (column.type() == Type::Date)
        return moment.toString() == text ? moment : column.blank();
    // a time may be written with its milliseconds, of which the field keeps none
    const QDateTime written = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A time ending in .000 equals the converted moment and is accepted; one ending in .250 does
    // not, and gives blank rather than losing its fraction.
    return written.isValid() && written.toLocalTime() == moment.dateTime() ? moment : column.blank();
}

// `rows` must not be empty, and all must be of one table, since the first row's table supplies the
// fields for every row.
Sql insertStatement(const Dialect& dialect, std::span<const Row> rows, Identity identity) {
    const Table& table = rows.front().table();
    const Columns& columns = table.columns();
    const auto width = static_cast<qsizetype>(columns.size()) + (identity == Identity::Kept ? 1 : 0);
    Sql sql;
    if (rows.size() == 1) {
        sql = {oneRowInsertText(dialect, table, identity), {}, table.name()};
    } else {
        const QString marks = "(?" + QStringLiteral(",?").repeated(width - 1) + u')';
        sql = {
            "INSERT INTO " + quoted(table.name()) + " (" + fieldList(table, identity) + ") VALUES ", {}, table.name()};
        // Three rows of two fields give (?,?),(?,?),(?,?) and six values, row after row.
        sql.text += marks + (u',' + marks).repeated(std::ssize(rows) - 1);
        if (identity == Identity::New)
            sql.text += dialect.returningIdentity();
    }
    sql.values.reserve(width * std::ssize(rows));
    for (const Row& row : rows) {
        if (identity == Identity::Kept)
            sql.values.append(row.id());
        for (size_t i = 0; i < columns.size(); ++i)
            sql.values.append(toStore(dialect, columns[i], row.values()[i]));
    }
    return sql;
}

Sql updateStatement(const Dialect& dialect, const Row& read, const Row& edited, const Columns& changed,
                    const Columns& unchanged) {
    Sql sql{updateText(read.table(), changed, unchanged), {}, read.table().name()};
    sql.values.reserve(std::ssize(changed) + 1 + std::ssize(unchanged));
    for (const Column& column : changed)
        sql.values.append(toStore(dialect, column, edited.value(column)));
    // The values follow the marks of `updateText`: new values, then the identity, then the values
    // compared. The last are encoded without the check of `toStore`, as they are not written.
    sql.values.append(read.id());
    for (const Column& column : unchanged)
        sql.values.append(dialect.encode(column, read.value(column)));
    return sql;
}

// SQLite keeps the index names of all tables in one space, so the table's name goes in front: tag
// ByDate of Orders becomes orders__bydate.
QString indexName(const Table& table, const Tag& tag) {
    return (table.name() + "__" + tag.name).toLower();
}

void createTable(Connection& connection, const Table& table) {
    const Dialect& dialect = connection.dialect();
    QStringList fields{"row_id " + dialect.identityType()};
    for (const Column& column : table.columns())
        fields << quoted(column.name()) + u' ' + dialect.typeOf(column) + " NOT NULL";
    connection.execute("CREATE TABLE " + quoted(table.name()) + " (" + fields.join(", ") + u')', table.name());
}

void createIndex(Connection& connection, const Table& table, const Tag& tag) {
    QStringList keys;
    for (const Column& column : tag.columns) {
        // Text is indexed by its sort key, so a unique index refuses two texts whose keys are
        // equal. In SQLite, a handle must have been through `addFunctions` before it can write to
        // such a table.
        const bool text = column.type() == Type::Text || column.type() == Type::Memo;
        keys << (text ? "big5(" + quoted(column.name()) + u')' : quoted(column.name()));
    }
    // Ends the key in row_id where the engine does not do so itself, which gives rows with equal
    // keys a fixed order. A unique index must go without: with row_id in it, no two keys would
    // ever be equal.
    if (tag.kind != Unique && !connection.dialect().indexesEndInIdentity())
        keys << "row_id";
    connection.execute(QString(tag.kind == Unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                           quoted(indexName(table, tag)) + " ON " + quoted(table.name()) + " (" + keys.join(", ") +
                           u')',
                       table.name());
}

void dropTable(Connection& connection, const QString& name) {
    connection.forgetStatements();
    connection.execute("DROP TABLE IF EXISTS " + quoted(name), name);
}

StoredNames storedNames(Connection& connection) {
    StoredNames names;
    connection.select(connection.dialect().listObjects(), [&](const StoredRow& row) {
        if (row.value(1).toBool())
            names.tables << row.value(0).toString();
        else
            names.indexes << row.value(0).toString();
    });
    return names;
}

const Table* storedTable(Connection& connection, const QString& name) {
    std::vector<ColumnDefinition> fields;
    connection.select(connection.dialect().listFields(name.toLower()), [&](const StoredRow& row) {
        fields.push_back(connection.dialect().definition(row.value(0).toString(), row.value(1).toString()));
    });
    // Removes row_id, which is the row's identity and no column, and tests for it in the same
    // step. A table that does not exist lists no fields, so it too gives null.
    if (std::erase_if(fields, [](const ColumnDefinition& field) { return field.name == "row_id"; }) == 0)
        return nullptr;
    return &Table::adHoc(name.toLower(), fields);
}

// Tables without a row_id are left out.
std::vector<const Table*> storedTables(Connection& connection) {
    std::vector<const Table*> tables;
    for (const QString& name : storedNames(connection).tables) {
        if (const Table* table = storedTable(connection, name))
            tables.push_back(table);
    }
    return tables;
}

} // namespace db
