// Throw-away data on a real engine, and ways to make it misbehave.
//
//     const test::TemporaryData data;
//     db::Database database(data.location(), db::Database::IfMissing::Create);
//     db::createMissing(database, {&catalog});
#pragma once

#include "platform/db/builder.h"

#include <QTemporaryDir>

namespace test {

/// PostgreSQL when QUENTREL_TEST_ENGINE says "postgres", else SQLite.
db::Location::Engine engine();
inline bool onPostgres() {
    return engine() == db::Location::Engine::Postgres;
}

/// A place for data, with nothing in it yet, which is removed with this object. On PostgreSQL it is a schema of its
/// own on the server whose socket lies in the folder QUENTREL_TEST_POSTGRES. Close its databases first.
class TemporaryData {
public:
    explicit TemporaryData(db::Location::Engine on = engine());
    ~TemporaryData();

    const db::Location& location() const { return m_location; }
    /// An empty folder to serve as the program folder. The SQLite file will be its data/quentrel.sqlite.
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_schema;
    db::Location m_location;
};

/// While it lives, the engine itself refuses to add, change or remove any row of the table, or only the writes named.
class FailingWrites {
public:
    FailingWrites(db::Database& database, const db::Table& table,
                  const QStringList& refused = {"INSERT", "UPDATE", "DELETE"});
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    db::Database& m_database;
    QString m_table;
    QStringList m_refused;
};

/// Runs one statement as it stands, to set up what the program itself never would.
void executeSql(db::Database& database, const QString& statement);

} // namespace test
