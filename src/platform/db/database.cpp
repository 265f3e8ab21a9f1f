#include "platform/db/database.h"

#include "platform/db/builder.h"
#include "platform/db/engine/statements.h"

namespace db {

Location Location::sqlite(const QString& file) {
    return {Engine::Sqlite, QFileInfo(file).absoluteFilePath()};
}

Location Location::inFolder(const QString& folder) {
    return sqlite(QDir(folder).filePath("quentrel.sqlite"));
}

Location Location::postgres(const QString& url, const QString& password) {
    return {Engine::Postgres, url, password};
}

Database::Database(Location location, IfMissing ifMissing)
    : m_connection(
          Connection::open(std::move(location), ifMissing == IfMissing::Create ? Access::Create : Access::Work)) {}

Database::~Database() = default;

const Location& Database::location() const {
    return m_connection->location();
}

Rows Database::rows(const Query& query) {
    return readRows(*m_connection, query);
}

Rows Database::rows(const Query& query, const Columns& fields) {
    return readRows(*m_connection, query, fields);
}

void Database::each(const Query& query, const Columns& fields,
                    const std::function<void(RowId, std::span<const Value>)>& eachRow) {
    readFields(*m_connection, query, fields, eachRow);
}

std::optional<Row> Database::first(const Query& query) {
    Rows found = rows(query.limit(std::min(query.most.value_or(1), 1)));
    return found.empty() ? std::nullopt : std::optional(std::move(found.front()));
}

bool Database::exists(const Query& query) {
    if (query.start || query.most)
        return first(query).has_value();
    Sql sql = summaryStatement(m_connection->dialect(), query, "1");
    sql.text += " LIMIT 1";
    return !m_connection->scalar(sql).isNull();
}

qint64 Database::count(const Query& query) {
    if (query.start || query.most)
        return std::ssize(rows(query));
    return m_connection->scalar(summaryStatement(m_connection->dialect(), query, "count(*)")).toLongLong();
}

std::optional<Row> Database::find(const Column& key, const Value& value) {
    return first(from(key.table()).where(key == value));
}

std::optional<Row> Database::reread(const Row& row) {
    return first(from(row.table()).withId(row.id()));
}

bool Database::hasTable(const Table& table) {
    return storedTable(table.name()) != nullptr;
}

void Database::ensureTable(const Table& table) {
    createMissingTables(*this, {&table});
}

const Table* Database::storedTable(const QString& name) {
    return db::storedTable(*m_connection, name);
}

bool Database::inTransaction() const {
    return m_connection->inTransaction();
}

void Database::onLockWait(std::function<bool(std::chrono::milliseconds)> handler) {
    m_connection->setWaitHandler(std::move(handler));
}

bool Database::isWaiting() const {
    return m_connection->isWaiting();
}

ExclusiveUse::ExclusiveUse(Database& database) : m_connection(database.connection()) {
    m_connection.takeExclusiveUse();
}

ExclusiveUse::~ExclusiveUse() {
    m_connection.releaseExclusiveUse();
}

NamedPresence::NamedPresence(Database& database, QString name)
    : m_connection(database.connection()), m_name(std::move(name)) {
    m_connection.enter(m_name);
}

NamedPresence::~NamedPresence() {
    m_connection.leave(m_name);
}

bool NamedPresence::isHeld(Database& database, const QString& name) {
    return database.connection().isPresent(name);
}

} // namespace db
