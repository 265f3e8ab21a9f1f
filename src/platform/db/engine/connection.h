// One connection to an engine: cached statements, waiting, reconnecting, and errors turned into messages.
#pragma once

#include "platform/db/database.h"
#include "platform/db/engine/dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <unordered_map>

namespace db {

enum class Access {
    Work,    ///< a workstation's, with the presence lock
    Create,  ///< the same, making the data when there is none
    Read,    ///< the source of a copy, which may lie on a read-only medium
    Scratch, ///< a new file that nobody else knows of yet
};

/// The fields of one row that a statement gives, from 0, as the engine stored them.
class StoredRow {
public:
    virtual QVariant value(int field) const = 0;
    /// The field as a value of `column`; an engine may read it without the step through `QVariant`.
    virtual Value decoded(const Dialect& dialect, const Column& column, int field) const {
        return dialect.decode(column, value(field));
    }
    virtual RowId id() const { return value(0).toLongLong(); }

protected:
    ~StoredRow() = default;
};

class Connection {
public:
    using RowReader = std::function<void(const StoredRow&)>;
    using WaitHandler = std::function<bool(std::chrono::milliseconds)>;

    static std::unique_ptr<Connection> open(Location location, Access access);
    virtual ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Location& location() const { return m_location; }
    virtual const Dialect& dialect() const = 0;

    /// `eachRow` must not use this connection.
    void select(const Sql& sql, const RowReader& eachRow);
    /// The first field of the first row; null when there is none.
    QVariant scalar(const Sql& sql);
    /// Gives the number of rows changed.
    int change(const Sql& sql);
    /// Gives the identity of the new row.
    RowId insert(const Sql& sql);
    /// For a statement that is not worth keeping prepared.
    void execute(const QString& text, const QString& table = {});
    /// After a change of structure.
    void forgetStatements() {
        m_statements.clear();
        statementsForgotten();
    }

    bool inTransaction() const { return m_state != State::Idle; }
    /// Takes the write lock.
    void begin();
    /// From here to `rollBack`, all reads see the data of one moment.
    void beginSnapshot();
    void commit();
    void rollBack() noexcept;
    /// Undoes what `writes` did if it throws, and leaves the transaction usable where the engine allows.
    void underSavepoint(const std::function<void()>& writes);

    void setWaitHandler(WaitHandler handler) { m_waitHandler = std::move(handler); }
    bool isWaiting() const { return m_waiting; }

    /// May be nested. Throws InUse.
    void takeExclusiveUse();
    void releaseExclusiveUse() noexcept;

    /// After rows were inserted with identities of their own.
    virtual void afterLoading(const QString& /*table*/) {}
    virtual void reindex(const QString& table) = 0;
    /// Gives free space back; not within a transaction.
    virtual void compact() = 0;
    /// What the engine's own check finds.
    virtual QStringList findDamage() = 0;
    /// Lets go of the data but not of the presence lock. The next statement opens it again.
    void close();

    /// Present under `name` until as many `leave`s. Throws Failure.
    void enter(const QString& name);
    void leave(const QString& name) noexcept;
    /// Whether any program, this one included, is present under `name` now.
    bool isPresent(const QString& name);

protected:
    enum class Trouble { Busy, RepeatedKey, Refused, Damaged, ReadOnly, DiskFull, Disconnected, Other };

    Connection(Location location, Access access, const QString& driver);

    /// Opens `handle()` and takes the presence lock.
    virtual void connect() = 0;
    virtual Trouble classify(const QSqlError& error) const = 0;
    /// Starts a transaction that holds the write lock, or gives up after a moment.
    virtual bool tryBegin() = 0;
    virtual void startSnapshot() = 0;
    /// Whether an error made the engine end the transaction of its own accord.
    virtual bool transactionEnded() const = 0;
    virtual bool tryExclusiveUse() = 0;
    virtual void shareAgain() = 0;
    /// For the statements that an engine keeps prepared apart from Qt's.
    virtual void statementsForgotten() {}
    /// A presence under a name, held shared so that several programs may hold one, and let go of. A program that
    /// ends, however it ends, lets go of its own.
    virtual void takeNamed(const QString& name) = 0;
    virtual void leaveNamed(const QString& name) = 0;
    /// Whether nobody holds the name: it is taken exclusively for an instant.
    virtual bool namedIsFree(const QString& name) = 0;
    /// The names this connection is present under, which a connection made again takes again.
    QStringList namedPresences() const;

    /// What a statement that gives no rows did.
    struct Written {
        int changed = 0;
        RowId id = 0;
    };
    /// Binds the values and runs the prepared statement through the engine's own library, which costs a fraction of
    /// what Qt's binding does. Null where the engine has no such way, or leaves a value of that kind to Qt.
    virtual std::optional<QSqlError> writeDirectly(QSqlQuery& /*prepared*/, const QVariantList& /*values*/,
                                                   Written& /*written*/) {
        return std::nullopt;
    }
    /// The same for a statement that gives rows, each of which `eachRow` reads while the statement steps on.
    virtual std::optional<QSqlError> readDirectly(QSqlQuery& /*prepared*/, const QVariantList& /*values*/,
                                                  const RowReader& /*eachRow*/) {
        return std::nullopt;
    }

    QSqlDatabase& handle() { return m_handle; }
    const QSqlDatabase& handle() const { return m_handle; }
    Access access() const { return m_access; }
    bool hasExclusiveUse() const { return m_exclusiveUses > 0; }
    void ensureConnected();
    /// False when another workstation is in the way.
    bool tryExecute(const QString& text);
    /// Begins, ends or marks a transaction: the statements of every save and every moment, which an engine may keep
    /// prepared.
    void control(const QString& text);
    bool tryControl(const QString& text);
    virtual bool preparesControl() const { return false; }
    /// The first value that the first of several statements gives.
    QVariant scalarOfScript(const QString& text);
    [[noreturn]] void raise(Trouble trouble, const QString& detail, const QString& table = {}) const;
    [[noreturn]] static void raiseUnderMaintenance();

private:
    enum class State {
        Idle,
        Open,
        Failed, ///< a statement failed: only going back to a savepoint revives the transaction
        Lost,   ///< the engine has already rolled back, so a further write would stand alone
    };
    using Attempt = std::function<QSqlError()>;

    /// Null when the statement cannot be prepared, with the reason in `error`.
    QSqlQuery* prepared(const QString& text, QSqlError& error);
    QSqlError runPrepared(const Sql& sql, const std::function<void(QSqlQuery&)>& use);
    QSqlError write(const Sql& sql, Written& written, bool readsIdentity);
    QSqlError read(const Sql& sql, const RowReader& eachRow);
    QSqlError runOnce(const QString& text);
    QSqlError controlOnce(const QString& text);
    bool tryRun(const Attempt& attempt, const QString& table);
    void run(const Attempt& attempt, const QString& table);
    void waitUntil(const std::function<bool()>& done);
    [[noreturn]] void fail(const QSqlError& error, const QString& table);

    Location m_location;
    Access m_access;
    QSqlDatabase m_handle;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    State m_state = State::Idle;
    QString m_failure; // why the state is Failed or Lost
    bool m_connected = false;
    bool m_connecting = false;
    bool m_waiting = false;
    int m_exclusiveUses = 0;
    std::unordered_map<QString, int> m_named; // how many times each name is entered
    WaitHandler m_waitHandler;
};

/// The refusal of data that cannot be read, which names it.
QString damagedData(const Location& location);

std::unique_ptr<Connection> sqliteConnection(Location location, Access access);
std::unique_ptr<Connection> postgresConnection(Location location, Access access);

} // namespace db
