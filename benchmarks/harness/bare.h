// The floor of a figure: the same statements sent through the engine's own C library, with nothing of ours between.
//
//     bench::BareConnection bare(rt::database().connection().location());
//     const int insert = bare.prepare(statement.text);
//     const bench::BareValues values = bare.values(statement.values); // converted before the clock starts
//     bench::timeOf([&] { bare.begin(); bare.run(insert, values); bare.commit(); });
#pragma once

#include "platform/db/database.h"

#include <variant>

namespace bench {

/// Bytes that are no text, as the sort keys of the indexes.
struct BareBlob {
    QByteArray bytes;
};
using BareValue = std::variant<qint64, QByteArray, BareBlob>;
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

} // namespace bench
