// The floor of a figure: the same statements sent through the engine's own C library, with nothing of ours between.
//
//     bench::BareConnection bare(rt::database().connection().location());
//     const int insert = bare.prepare(statement.text);
//     const bench::BareValues values = bare.values(statement.values); // converted before the clock starts
//     bench::timeOf([&] { bare.begin(); bare.run(insert, values); bare.commit(); });
#pragma once

#include "harness/harness.h"
#include "platform/db/database.h"

#include <variant>

namespace bench {

/// Bytes that are no text, as the sort keys of the indexes.
struct BareBlob {
    QByteArray bytes;
};
/// A number that SQL holds as a floating one.
struct BareReal {
    double value;
};
using BareValue = std::variant<qint64, QByteArray, BareBlob, BareReal>;
using BareValues = std::vector<BareValue>;
class BareEngine;

/// Opens the data as the program does: on SQLite with the journal that the file has, the same sync and the function
/// that the indexes use; on PostgreSQL in the same schema, and with the same write lock.
class BareConnection {
public:
    explicit BareConnection(const db::Location& location);
    ~BareConnection();
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    /// The values of our SQL as this engine's library takes them.
    BareValues values(const QVariantList& values) const;
    /// Our SQL, with `?` for each value. Gives the statement's number for `run`.
    int prepare(const QString& sql);
    /// Reads every field of every row, and gives the number of rows.
    int run(int statement, const BareValues& values = {});
    /// Takes the write lock.
    void begin();
    void commit();
    /// The journal mode of a SQLite file; empty on PostgreSQL.
    QString journalMode();

private:
    std::unique_ptr<BareEngine> m_engine;
};

/// The statements that the program's own connections to a SQLite file send while it lives, in order. Records
/// nothing on PostgreSQL.
class StatementLog {
public:
    explicit StatementLog(const db::Location& location);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    /// As the program prepared them, with a mark for each value.
    const QStringList& texts() const { return m_texts; }
    /// With the values that were bound to them.
    const QStringList& expanded() const { return m_expanded; }

private:
    std::vector<void*> m_handles;
    QStringList m_texts;
    QStringList m_expanded;
};

/// The floor of a save: `save` is done by the program, untimed, on the firm's data of which a copy was taken just
/// before; its statements, each prepared once, are then sent again through `sqlite3` to that copy, with the values that
/// the program bound, and timed. `stored` checks that the program's save stored what it was given, and then that the
/// statements stored the same on the copy. Only on SQLite.
Seconds replayedSave(db::Database& database, const std::function<void()>& save,
                     const std::function<void(db::Database& copy)>& stored);

/// Throws Error unless the query finds `expected` rows: a save that was timed must have stored what it was given.
inline void expectStored(db::Database& database, const db::Query& query, qint64 expected, const QString& what) {
    if (const qint64 found = database.count(query); found != expected)
        throw Error(QString("%1: %2 rows are stored where %3 were saved").arg(what).arg(found).arg(expected));
}

} // namespace bench
