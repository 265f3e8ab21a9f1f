// A connection to somebody else's database server through ODBC. The firm's own data is db::Database.
#pragma once

#include "platform/db/row.h"

#include <QStringList>

#include <functional>
#include <stop_token>

namespace odbc {

/// The server cannot be reached, or refused a statement. The message is the driver's.
struct Failure : Error {
    using Error::Error;
};
/// A statement was stopped through its token. Nothing was refused, so it is neither told as a refusal nor tried again.
struct Cancelled : Error {
    using Error::Error;
};

/// "KEY=value;KEY=value". No value can end its own place or add a key, whatever it holds.
QString connectionString(const std::vector<std::pair<QString, QString>>& attributes);
/// A table or field name that may stand in a statement: letters, digits and underscores, with dots between names.
/// Throws Failure for anything else.
QString identifier(const QString& name);

/// What a statement returned.
struct Result {
    const db::Table* shape = nullptr; ///< null when the statement returns no rows at all; field names are lower case
    db::Rows rows;                    ///< a NULL is the blank of its field's type
    int affected = 0;                 ///< rows that a write changed
};

/// Each statement commits by itself, except between `begin` and `commit`. Every operation throws Failure.
class Connection {
public:
    explicit Connection(const QString& connectionString);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// `values` take the places of the question marks. The empty date is sent as NULL. When `stop` is stopped, from
    /// any thread, the driver is asked to cancel the statement, which then throws Cancelled; a stop that comes
    /// before the statement starts keeps it from being sent at all.
    Result run(const QString& statement, const std::vector<Value>& values = {}, std::stop_token stop = {});

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

private:
    QString m_name;
    bool m_inTransaction = false;
};

/// Called on the thread of every statement after it is prepared and before it may start, where nothing else happens:
/// a test sets it to let a stop fall there. Empty otherwise.
std::function<void()>& whilePreparing();

/// What the driver asks for next when it is given `connectionString`, such as "SERVER:Server={a,b};UID:Login ID=?".
/// Empty when the driver is missing or cannot browse.
QString browse(const QString& connectionString);

} // namespace odbc
