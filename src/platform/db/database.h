// The connection to the firm's data, and the transactions that change it.
#pragma once

#include "platform/db/view.h"

#include <chrono>
#include <span>
#include <unordered_map>

namespace db {

/// The data cannot be reached, read or written: a damaged file, a full disk, a server that is down.
struct Failure : Error {
    using Error::Error;
};
/// One write was refused: a repeated unique key, a number too wide, a row that another workstation changed or removed.
struct Refusal : Error {
    using Error::Error;
};

struct RepeatedKey : Refusal {
    using Refusal::Refusal;
};
struct Damaged : Failure {
    using Failure::Failure;
};
/// A commit was sent and its answer lost with the connection: the server may have made it.
struct Unanswered : Failure {
    using Failure::Failure;
};
/// The wait for another workstation's write lock was given up.
struct Locked : Failure {
    using Failure::Failure;
};
/// Maintenance cannot begin while another program has the data open, nor can a program open it during maintenance.
struct InUse : Failure {
    using Failure::Failure;
};

/// Where the data lies.
struct Location {
    enum class Engine { Sqlite, Postgres };
    static Location sqlite(const QString& file);
    /// The file quentrel.sqlite of a data or backup folder.
    static Location inFolder(const QString& folder);
    /// postgresql://user@host:port/name, or postgresql:///name?host=/socket/folder&user=user. The parameter `schema`
    /// names an existing schema to keep the data in. A URL that holds a password is refused.
    static Location postgres(const QString& url, const QString& password = {});

    Engine engine = Engine::Sqlite;
    QString address; ///< the file or the URL
    QString password;
};

class Connection;

/// One workstation's connection. Every read is complete when it returns, and sees the open transaction, if any.
/// Every operation throws Failure; a connection that was dropped is made again by the next one.
class Database {
public:
    enum class IfMissing { Fail, Create };

    /// Opens the data and takes the shared presence lock. Data that exists but cannot be opened is never replaced.
    explicit Database(Location location, IfMissing ifMissing = IfMissing::Fail);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const Location& location() const;

    Rows rows(const Query& query);
    /// Only `fields` of the query's rows, the others blank: for a posting that moves a few figures of many wide rows.
    /// Such a row is written back only with Write::Forced, which compares no other field. The query has no `start`
    /// and no `most`.
    Rows rows(const Query& query, const Columns& fields);
    /// Only `fields` of the query's rows, in its order, one row at a time and without making rows: for reports
    /// that pass over many rows and keep a few of their fields. Each comes with the identity that its row would
    /// have; the values are in the order of `fields` and last until the next call. The query has no `start` and no
    /// `most`.
    void each(const Query& query, const Columns& fields,
              const std::function<void(RowId, std::span<const Value>)>& eachRow);
    std::optional<Row> first(const Query& query);
    bool exists(const Query& query);
    qint64 count(const Query& query);
    /// The first stored row whose `key` equals `value`.
    std::optional<Row> find(const Column& key, const Value& value);
    /// A field of that row, blank when there is none: lookUp(ctm.ctmname, ctm.ctmno, "K001").
    template <class T>
    T lookUp(const Field<T>& wanted, const Column& key, const Value& value) {
        return find(key, value).value_or(Row(key.table()))[wanted];
    }
    /// A row of one table as it is stored now; nothing when it is gone.
    std::optional<Row> reread(const Row& row);

    bool hasTable(const Table& table);
    /// Makes a table that no catalogue lists, with its tags, unless it is there.
    void ensureTable(const Table& table);
    /// A table with the fields that it really has, which may be those of an older structure. Null when there is none.
    const Table* storedTable(const QString& name);

    bool inTransaction() const;
    /// Called again and again while another workstation holds the write lock, with the time waited so far.
    /// It keeps the window alive; returning false gives up with Locked. Without a handler a wait lasts a minute.
    void onLockWait(std::function<bool(std::chrono::milliseconds waited)> handler);
    /// True within that handler. A timer that fires there may read; a write of its own waits two seconds at most.
    bool isWaiting() const;

    /// For this folder and its tests.
    Connection& connection() const { return *m_connection; }

private:
    std::unique_ptr<Connection> m_connection;
};

/// While it lives, no other program has the data open or can open it. Throws InUse. It may be nested.
class ExclusiveUse {
public:
    explicit ExclusiveUse(Database& database);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

private:
    Connection& m_connection;
};

/// While it lives, this program is present under `name` on the data, as a terminal is at a table that it has open.
/// Any program can ask whether anyone is: one that ends, killed or with its machine, is no longer. Throws Failure.
class NamedPresence {
public:
    NamedPresence(Database& database, QString name);
    ~NamedPresence();
    NamedPresence(const NamedPresence&) = delete;
    NamedPresence& operator=(const NamedPresence&) = delete;

    /// Whether any program, this one included, is present under `name` now.
    static bool isHeld(Database& database, const QString& name);

private:
    Connection& m_connection;
    QString m_name;
};

enum class Write {
    Checked, ///< refused when a field that we changed, or a key field, no longer holds what we read
    Forced,  ///< our changes are written regardless; a row that is gone is still refused
    Unmoved, ///< refused when any field no longer holds what we read; still only our changes are written
};

/// Holds the one write lock from construction on, and rolls back unless committed. Transactions do not nest, and no
/// window may open while one is open. A write that is refused throws Refusal; to go on after one, make it
/// within `attempt`.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    Database& database() const { return m_database; }

    /// Stores the row as a new one, whatever identity it carries, and gives its identity.
    RowId insert(const Row& row);
    /// Stores again, under the identity that it carries, a row that has been deleted: it is then the same row to
    /// every reader, as a line that a clerk brings back after another deleted it. Identities are never given twice.
    void insertAgain(const Row& row);
    /// Writes the fields in which `edited` differs from `read` to the row that was read.
    void update(const Row& read, const Row& edited, Write mode = Write::Forced, const Columns& keys = {});
    struct Edit {
        const Row* read;
        const Row* edited;
    };
    /// Updates rows of one table as if at once, so that they may swap their unique keys.
    void updateTogether(const std::vector<Edit>& edits, Write mode = Write::Forced, const Columns& keys = {});
    /// Changes every row that meets the condition, and gives their number.
    int updateAll(const Table& table, const Condition& condition, const std::function<void(Row&)>& change);
    /// A row that is already gone is no failure. Unless forced, one whose keys (with Write::Unmoved, any field) no
    /// longer hold what was read is refused.
    void remove(const Row& row, Write mode = Write::Forced, const Columns& keys = {});
    int removeAll(const Table& table, const Condition& condition = {});

    /// How many of the statements so far wrote to the table.
    int writesTo(const Table& table) const;

    /// Runs `writes` under a savepoint and tells whether they succeeded, so that a save can try every write and report
    /// each result. After a failed attempt the transaction can no longer be committed.
    bool attempt(const std::function<void()>& writes);
    /// Why the first failed attempt failed; empty when none has.
    const QString& failure() const { return m_failure; }

    /// Runs `action` once the commit has succeeded.
    void onCommit(std::function<void()> action);
    void commit();
    /// Ends the transaction before its scope does, so that a message can be shown.
    void rollBack();

private:
    Connection& connection() const;

    void wrote(const Table& table) { ++m_writes[&table]; }

    Database& m_database;
    QString m_failure;
    std::unordered_map<const Table*, int> m_writes;
    std::vector<std::function<void()>> m_onCommit;
    bool m_open = true;
    bool m_failed = false;
};

} // namespace db
