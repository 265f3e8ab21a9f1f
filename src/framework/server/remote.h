// Remote views: declared tables and buffers over the tables of the same names on a database server.
#pragma once

#include "platform/db/buffer.h"
#include "platform/odbc/connection.h"

namespace ui {

/// The rows of a query over one table. They are numbered from 1 in place of an identity. Throws odbc::Failure.
db::Rows remoteRows(odbc::Connection& server, const db::Query& query);

enum class Extreme { Lowest, Highest };
/// Among the rows that meet the condition; nothing when there is none. Throws odbc::Failure.
std::optional<Value> remoteKey(odbc::Connection& server, Extreme which, const db::Column& key,
                               const db::Condition& condition);

/// Sends a buffer's removals, changed fields and new rows, finding the rows by its view's key fields. False when the
/// server refuses, or a row is gone or, for a checked write, has been changed. The buffer stays as it is.
bool writeRemote(odbc::Connection& server, const db::Buffer& buffer, db::Write mode);

/// Writes `rows` in the place of every row of the query's table that meets its condition, all at once, as a save
/// that has merged them with what is stored does. Throws odbc::Failure.
void replaceRemote(odbc::Connection& server, const db::Query& query, const db::Rows& rows);

/// Makes a connection the shared one, with manual transactions, for as long as it lives. What is not committed by
/// then is rolled back. The user is told when the server refuses the switch or the commit.
class RemoteTransaction {
public:
    explicit RemoteTransaction(int connection);
    ~RemoteTransaction();
    RemoteTransaction(const RemoteTransaction&) = delete;
    RemoteTransaction& operator=(const RemoteTransaction&) = delete;

    bool isOpen() const { return m_open; }
    [[nodiscard]] bool commit();

private:
    const int m_connection;
    const int m_sharedBefore; // _xconnectionid0
    const bool m_open;
};

/// What the user is told when a screen cannot read from its server.
QString noChannelText();

} // namespace ui
