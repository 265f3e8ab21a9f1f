// Statements that run and rows that are read through libpq itself, on the connection that Qt's PostgreSQL driver
// holds, so that the transactions, locks and session stay the one connection. Qt's driver writes every value into the
// text of an EXECUTE and turns every field into a QVariant; this costs a fraction of that. The library is the one the
// driver has already loaded: linking it would make every start pay for it and for all that it brings along.
#pragma once

#include "platform/db/engine/connection.h"

namespace db {

/// `?` numbered as `$1`, `$2`… outside quotes and comments, as the server wants them; `count` says how many.
QString numberedPlaceholders(const QString& text, int& count);

/// The statements of one connection, each prepared on the server once, under a name of our own.
class ServerStatements {
public:
    /// Null when the driver holds no connection of libpq's, or the library lacks a function.
    static std::unique_ptr<ServerStatements> over(const QSqlDatabase& handle);

    /// Null when the statement is better left to Qt: the connection is still busy with a result of Qt's, or a value
    /// is of a kind that Qt sends in a form of its own.
    std::optional<QSqlError> read(const QString& text, const QVariantList& values,
                                  const Connection::RowReader& eachRow);
    std::optional<QSqlError> write(const QString& text, const QVariantList& values, int& changed, RowId& id);
    /// After a change of structure. The server lets go of them at the next moment outside a transaction.
    void forget();

private:
    struct Prepared {
        QByteArray name;
        int parameters = 0;
    };
    using ResultUser = std::function<void(const void* result)>;

    explicit ServerStatements(void* connection) : m_connection(connection) {}
    std::optional<QSqlError> run(const QString& text, const QVariantList& values, const ResultUser& use);
    const Prepared* prepared(const QString& text, QSqlError& error);
    void deallocateForgotten();

    void* m_connection; // libpq's, whose type only the source knows
    std::unordered_map<QString, Prepared> m_prepared;
    QByteArrayList m_forgotten;
    int m_serial = 0;
};

} // namespace db
