/*
 * Makes a place for a test's data on SQLite or PostgreSQL, takes it away again, and sets triggers
 * with which the engine refuses writes. For SQLite the temporary folder is all there is to make
 * and remove. For PostgreSQL, TemporaryData creates and drops a schema through a short-lived
 * connection of its own, while FailingWrites works through the database that it is given.
 */
#include "support/data/temporary_data.h"

#include "platform/db/engine/statements.h"

#include <QScopeGuard>
#include <QUuid>

namespace test {
namespace {

QString socketFolder() {
    const QString folder = qEnvironmentVariable("QUENTREL_TEST_POSTGRES");
    if (folder.isEmpty())
        throw Error("There is no test server: run this under scripts/with-postgres");
    return folder;
}

/// Gives the server's complaint, if any.
QString administer(const QString& statement) {
    const QString name = "test-administrator";
    // Declared before `server`, so it runs after that object is gone; Qt wants no QSqlDatabase
    // left in use when its connection is removed.
    const auto forget = qScopeGuard([&] { QSqlDatabase::removeDatabase(name); });
    QSqlDatabase server = QSqlDatabase::addDatabase("QPSQL", name);
    server.setHostName(socketFolder());
    server.setUserName("quentrel");
    server.setDatabaseName("postgres");
    if (!server.open())
        return server.lastError().text();
    // The settings hold for this session only, so they travel with the statement. With the lock
    // time-out, a DROP SCHEMA that meets a connection still using the tables gives up after 5
    // seconds instead of waiting on.
    return QSqlQuery("SET client_min_messages = error; SET lock_timeout = '5s'; " + statement, server)
        .lastError()
        .text();
}

bool isPostgres(const db::Database& database) {
    return database.location().engine == db::Location::Engine::Postgres;
}

// The table is part of the name because SQLite's trigger names are shared by the whole database.
// The constructor and destructor of FailingWrites both rely on it.
QString triggerName(const QString& table, const QString& write) {
    return db::quoted("refuse_" + write + u'_' + table);
}

} // namespace

db::Location::Engine engine() {
    return qgetenv("QUENTREL_TEST_ENGINE") == "postgres" ? db::Location::Engine::Postgres
                                                         : db::Location::Engine::Sqlite;
}

TemporaryData::TemporaryData(db::Location::Engine on) {
    // Without it, the firm would be made in the folder that the tests run in.
    if (!m_folder.isValid())
        throw Error("No folder for the test's data: " + m_folder.errorString());
    if (on == db::Location::Engine::Sqlite) {
        m_location = db::Location::inFolder(m_folder.filePath("data"));
        return;
    }
    // Id128 gives 32 hexadecimal digits without braces or hyphens, so the name needs no quoting in
    // SQL.
    m_schema = "test_" + QUuid::createUuid().toString(QUuid::Id128);
    if (const QString complaint = administer("CREATE SCHEMA " + m_schema); !complaint.isEmpty())
        throw Error(complaint);
    m_location =
        db::Location::postgres("postgresql:///postgres?user=quentrel&host=" + socketFolder() + "&schema=" + m_schema);
}

TemporaryData::~TemporaryData() {
    if (!m_schema.isEmpty())
        administer("DROP SCHEMA " + m_schema + " CASCADE");
}

FailingWrites::FailingWrites(db::Database& database, const db::Table& table, const QStringList& refused)
    : m_database(database), m_table(table.name()), m_refused(refused) {
    if (isPostgres(database)) {
        // Replacing lets several FailingWrites share the function; the destructor drops the
        // triggers and leaves it in place.
        executeSql(database, "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql "
                             "AS $$ BEGIN RAISE 'refused by a test'; END $$");
    }
    // A PostgreSQL trigger has to call a function, whereas SQLite takes the body inline.
    const QString action =
        isPostgres(database) ? "EXECUTE FUNCTION refuse()" : "BEGIN SELECT RAISE(ABORT, 'refused by a test'); END";
    for (const QString& write : m_refused) {
        executeSql(database, QString("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4")
                                 .arg(triggerName(m_table, write), write, db::quoted(m_table), action));
    }
}

FailingWrites::~FailingWrites() {
    // PostgreSQL requires the table in DROP TRIGGER; SQLite's grammar does not accept it.
    const QString where = isPostgres(m_database) ? " ON " + db::quoted(m_table) : QString();
    for (const QString& write : m_refused)
        executeSql(m_database, "DROP TRIGGER IF EXISTS " + triggerName(m_table, write) + where);
}

void executeSql(db::Database& database, const QString& statement) {
    database.connection().execute(statement);
}

} // namespace test
