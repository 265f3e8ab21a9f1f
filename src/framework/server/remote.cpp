/*
 * Turns conditions, rows and buffers into SQL and runs it on a server connection. Reading builds a
 * select and sorts the result here; writing compares a buffer with the rows as they were read and
 * sends deletes, updates and inserts, in that order. Conditions become text through `Statement`,
 * which keeps the values apart and binds them. Failures travel as odbc::Failure up to
 * `writeRemote`, which makes them false, while the other calls let them through. Nothing here
 * rolls back by itself: a half-sent buffer is undone only by the `RemoteTransaction` around it.
 */
#include "framework/server/remote.h"

#include "runtime/server.h"
#include "runtime/settings.h"

namespace ui {
namespace {

using Op = db::Condition::Op;

/// SQL that every server understands, with its values bound.
class Statement {
public:
    explicit Statement(QString start) : m_text(std::move(start)) {}

    Statement& add(const QString& text) { return m_text += text, *this; }
    // Values are matched to their marks by position, so this must be called in the order in which
    // the marks end up in the text. `update` relies on it: its set values are bound before `where`
    // binds the key.
    QString bound(const Value& value) { return m_values.push_back(value), "?"; }
    Statement& where(const db::Condition& condition) { return add(" where " + sql(condition)); }
    odbc::Result run(odbc::Connection& server) const { return server.run(m_text, m_values); }

private:
    QString sql(const db::Condition& condition);
    QString comparison(const db::Condition::Node& node);
    QString like(const db::Condition::Node& node);

    QString m_text;
    std::vector<Value> m_values;
};

QString nameOf(const db::Column& column) {
    return odbc::identifier(column.name());
}

QString nameOf(const db::Table& table) {
    return odbc::identifier(table.name());
}

// The order of `columns()` is a contract: `remoteRows` reads values back by position, and `insert`
// lists its values beside these names.
QString fieldList(const db::Table& table) {
    QStringList names;
    for (const db::Column& column : table.columns())
        names << nameOf(column);
    return names.join(", ");
}

/// A server's NULL is read as a blank, so it must pass a test as a blank would.
QString withNullAsBlank(const db::Condition::Node& node, const QString& test) {
    const QString name = nameOf(*node.column);
    // The test is tried on a blank row. For code <> 'A' the blank passes, giving (code <> ? or
    // code is null); for code = 'A' it fails, giving (code = ? and code is not null). The second
    // form matters under Not: it makes the test false for a NULL instead of unknown, so that its
    // negation holds.
    const bool blankPasses = db::Condition(node).matches(db::Row(node.column->table()));
    return '(' + test + (blankPasses ? " or " + name + " is null)" : " and " + name + " is not null)");
}

QString Statement::sql(const db::Condition& condition) {
    const db::Condition::Node* node = condition.node();
    // An empty condition selects every row.
    if (!node)
        return "1 = 1";
    QStringList parts;
    switch (node->op) {
    case Op::Not:
        return "not (" + sql(node->operands.front()) + ')';
    case Op::And:
    case Op::Or:
        for (const db::Condition& operand : node->operands)
            parts << sql(operand);
        break;
    // Spelled out as single comparisons, so that each value gets its own NULL test.
    case Op::OneOf:
        for (const Value& value : node->values)
            parts << sql(*node->column == value);
        break;
    case Op::Begins:
    case Op::Contains:
    case Op::Like:
        return like(*node);
    default:
        return comparison(*node);
    }
    // And over nothing is true; Or and OneOf over nothing are false, so an empty list of values
    // finds no row.
    if (parts.isEmpty())
        return node->op == Op::And ? "1 = 1" : "1 = 0";
    return '(' + parts.join(node->op == Op::And ? " and " : " or ") + ')';
}

QString Statement::comparison(const db::Condition::Node& node) {
    static const std::map<Op, QString> signs{{Op::Equal, " = "},   {Op::NotEqual, " <> "}, {Op::Less, " < "},
                                             {Op::AtMost, " <= "}, {Op::Greater, " > "},   {Op::AtLeast, " >= "}};
    // An operator missing from the map throws std::out_of_range.
    const QString start = nameOf(*node.column) + signs.at(node.op);
    return node.other ? start + nameOf(*node.other) : withNullAsBlank(node, start + bound(node.values.front()));
}

QString Statement::like(const db::Condition::Node& node) {
    // The escape sign is doubled first, or it would double those added afterwards. Contains with
    // 5%_! becomes %5!%!_!!% in the end. Like keeps % and _ as wildcards, but [ is escaped for it
    // too, since some servers read it as the start of a character set.
    QString pattern = node.values.front().text().replace("!", "!!").replace("[", "![");
    if (node.op != Op::Like)
        pattern = (node.op == Op::Contains ? "%" : "") + pattern.replace("%", "!%").replace("_", "!_") + '%';
    return withNullAsBlank(node, nameOf(*node.column) + " like " + bound(pattern) + " escape '!'");
}

// Without key fields the condition would stay empty and match the whole table, hence the throw. It
// is no odbc::Failure, so `writeRemote` does not turn it into false.
db::Condition sameKey(const db::View& view, const db::Row& row) {
    if (view.keys.empty())
        throw std::logic_error("a remote view that is written needs key fields");
    db::Condition condition;
    for (const db::Column& key : view.keys)
        condition &= key == row.value(key);
    return condition;
}

void remove(odbc::Connection& server, const db::View& view, const db::Row& row) {
    // A row that is already gone is no failure. When several are hit they have been deleted by the
    // time this throws, and only a rollback brings them back.
    if (Statement("delete from " + nameOf(view.table)).where(sameKey(view, row)).run(server).affected > 1)
        throw odbc::Failure("the key names several rows");
}

void insert(odbc::Connection& server, const db::Row& row) {
    Statement statement("insert into " + nameOf(row.table()) + " (" + fieldList(row.table()) + ") values ");
    QStringList places;
    for (const Value& value : row.values())
        places << statement.bound(value);
    statement.add('(' + places.join(", ") + ')').run(server);
}

// Say a quantity was read as 5 and edited to 8. Checked adds "quantity = 5" to the key test, so
// another's change to a different field passes; Unmoved tests every field except memos; Forced
// tests the key alone. The key is the one that was read, so a row whose key was edited is still
// found.
void update(odbc::Connection& server, const db::View& view, const db::Row& read, const db::Row& edited,
            db::Write mode) {
    Statement statement("update " + nameOf(view.table) + " set ");
    db::Condition unchanged = sameKey(view, read);
    QStringList assignments;
    for (const db::Column& column : view.table.columns()) {
        const bool changed = !db::identical(read.value(column), edited.value(column));
        if (changed)
            assignments << nameOf(column) + " = " + statement.bound(edited.value(column));
        const bool checked = mode == db::Write::Unmoved || (changed && mode == db::Write::Checked);
        if (checked && column.type() != db::Type::Memo) // not every server compares long texts
            unchanged &= column == read.value(column);
    }
    // A row without changes sends nothing and so is not checked in any mode. No row affected means
    // that it is gone or fails the test.
    if (!assignments.isEmpty() && statement.add(assignments.join(", ")).where(unchanged).run(server).affected != 1)
        throw odbc::Failure("the row is no longer as it was read");
}

void send(odbc::Connection& server, const db::Buffer& buffer, db::Write mode) {
    const db::View& view = *buffer.view();
    const auto keyOf = [&view](const db::Row& row) {
        std::vector<Value> key;
        for (const db::Column& column : view.keys)
            key.push_back(row.value(column));
        return key;
    };
    // Starts with every row that was read; those that live on are taken out below, and what
    // remains is deleted.
    std::map<db::RowId, const db::Row*> dropped;
    std::set<std::vector<Value>> keysRead;
    for (const db::Row& row : buffer.original()) {
        dropped[row.id()] = &row;
        keysRead.insert(keyOf(row));
    }

    std::vector<std::pair<const db::Row*, const db::Row*>> edits;
    std::vector<const db::Row*> added;
    for (const db::Row& row : buffer) {
        const auto read = dropped.find(row.id());
        // A row that takes another's key, as when lines are renumbered, is written anew; else both would answer to it.
        if (read == dropped.end() || (keyOf(*read->second) != keyOf(row) && keysRead.contains(keyOf(row)))) {
            added.push_back(&row);
        } else {
            edits.emplace_back(read->second, &row);
            dropped.erase(read);
        }
    }
    for (const auto& [id, row] : dropped)
        remove(server, view, *row);
    for (const auto& [read, edited] : edits)
        update(server, view, *read, *edited, mode);
    for (const db::Row* row : added)
        insert(server, *row);
}

} // namespace

db::Rows remoteRows(odbc::Connection& server, const db::Query& query) {
    const db::Table& table = *query.table;
    db::Rows rows;
    const odbc::Result result =
        Statement("select " + fieldList(table) + " from " + nameOf(table)).where(query.condition).run(server);
    for (const db::Row& received : result.rows) {
        db::Row& row = rows.emplace_back(table);
        // Numbered as the rows arrive, before the sort, so the numbers need not follow the final
        // order. `send` pairs rows by them.
        row.setId(std::ssize(rows));
        for (size_t i = 0; i < table.columns().size(); ++i)
            row.setValue(table.columns()[i], received.values()[i]);
    }
    db::sort(rows, query.order);
    return rows;
}

std::optional<Value> remoteKey(odbc::Connection& server, Extreme which, const db::Column& key,
                               const db::Condition& condition) {
    // An aggregate returns a row even when nothing matches, so the count tells "no rows" from
    // "rows whose key is NULL".
    const QString wanted = (which == Extreme::Lowest ? "min(" : "max(") + nameOf(key) + ") as found, count(*) as hits";
    const odbc::Result result =
        Statement("select " + wanted + " from " + nameOf(key.table())).where(condition).run(server);
    if (result.rows.empty() || result.rows.front().values()[1].isBlank())
        return std::nullopt;
    return key.fitted(result.rows.front().values()[0]);
}

// The new rows are not tested against the condition, and an empty condition clears the table. No
// transaction is opened here, so undoing the delete after a failed insert is up to the caller's.
void replaceRemote(odbc::Connection& server, const db::Query& query, const db::Rows& rows) {
    Statement("delete from " + nameOf(*query.table)).where(query.condition).run(server);
    for (const db::Row& row : rows)
        insert(server, row);
}

bool writeRemote(odbc::Connection& server, const db::Buffer& buffer, db::Write mode) {
    try {
        send(server, buffer, mode);
        return true;
    } catch (const odbc::Failure&) {
        return false;
    }
}

// The members are set in the order of their declaration: the shared connection is switched first,
// then manual mode is asked for. The switch stands even if that is refused, and the destructor
// reverses it either way.
RemoteTransaction::RemoteTransaction(int connection)
    : m_connection(connection), m_sharedBefore(std::exchange(rt::connectionId(), connection)),
      m_open(rt::sqlsettrans(connection, rt::Transactions::Manual) == 1) {}

RemoteTransaction::~RemoteTransaction() {
    if (m_open)
        rt::sqlsettrans(m_connection, rt::Transactions::Automatic);
    rt::connectionId() = m_sharedBefore;
}

// Does not end manual mode; the destructor does that.
bool RemoteTransaction::commit() {
    return rt::sqlsetcomi(m_connection) == 1;
}

QString noChannelText() {
    return rt::tr("通道無法建立,請重新進入", "The connection can not be established, please re-enter");
}

} // namespace ui
