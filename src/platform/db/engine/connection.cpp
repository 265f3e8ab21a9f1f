/*
 * Runs SQL statements on one database connection and turns what goes wrong into exceptions with
 * messages for the user. The public calls wrap their work in an attempt that goes through `run`
 * and `tryRun`: outside a transaction a dropped connection is made again, a busy engine is waited
 * for, and other errors leave through `fail`. After an error within a transaction, further
 * statements are refused with the same message until a savepoint or a rollback clears the state.
 * The engines supply connecting, the classing of errors, the locks and faster paths of their own,
 * while the cache of prepared statements, the waiting and the counts of nested locks are kept
 * here.
 */
#include "platform/db/engine/connection.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace db {
namespace {

// Bounds the cache for a program that builds many different texts: the 501st finds it full, the
// 500 are dropped, and it fills anew.
constexpr size_t mostStatements = 500;
// The limit where no wait handler can be asked: none is set, a transaction is open, or the
// connection is still being made.
constexpr auto unattendedWait = 60s;
/// A wait within a wait holds up the window, which only the outer one keeps alive.
constexpr auto nestedWait = 2s;
/// The lock of a program that has just ended may take a moment to go.
constexpr auto exclusiveWait = 300ms;
constexpr auto pause = 3ms;

// Qt registers connections by name for the whole program, and a second one under the same name
// would replace the first. The atomic count keeps the names apart even between threads.
QString nextConnectionName() {
    static std::atomic<int> count;
    return QString("quentrel-%1").arg(++count);
}

/// The engine's own words, without the statement that PostgreSQL quotes on further lines.
QString detailOf(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.section(u'\n', 0, 0).trimmed();
}

/// A row of Qt's own result.
class QtRow : public StoredRow {
public:
    // Refers to the query, so one object shows row after row as the query moves on, and it must
    // not outlive the query.
    explicit QtRow(const QSqlQuery& query) : m_query(query) {}
    QVariant value(int field) const override { return m_query.value(field); }

private:
    const QSqlQuery& m_query;
};

std::chrono::milliseconds elapsed(const QElapsedTimer& timer) {
    return std::chrono::milliseconds(timer.elapsed());
}

} // namespace

std::unique_ptr<Connection> Connection::open(Location location, Access access) {
    // The condition is evaluated in full before either branch moves the location away.
    auto connection = location.engine == Location::Engine::Sqlite ? sqliteConnection(std::move(location), access)
                                                                  : postgresConnection(std::move(location), access);
    // Done here and not in the constructor, where a virtual `connect` would not yet reach the
    // engine's own.
    connection->ensureConnected();
    return connection;
}

Connection::Connection(Location location, Access access, const QString& driver)
    : m_location(std::move(location)), m_access(access),
      m_handle(QSqlDatabase::addDatabase(driver, nextConnectionName())) {}

Connection::~Connection() {
    close();
    const QString name = m_handle.connectionName();
    // Qt wants no copy of the handle and no query left when a connection is removed, hence the
    // order: statements, handle, name.
    m_handle = {};
    QSqlDatabase::removeDatabase(name);
}

// The transaction state and the counts of presences and exclusive uses stay as they are. So
// `inTransaction` remains true after a lost connection until `rollBack`, and `namedPresences`
// still tells what to take again.
void Connection::close() {
    m_connected = false;
    m_statements.clear();
    m_handle.close();
}

void Connection::ensureConnected() {
    // While `connect` is at work, its own statements come through here again by way of `tryRun`,
    // and must not start a second connect.
    if (m_connected || m_connecting)
        return;
    const QScopedValueRollback connecting(m_connecting, true);
    // If `connect` throws halfway, the handle is closed, so that the next call starts from the
    // beginning.
    auto undo = qScopeGuard([this] { close(); });
    connect();
    undo.dismiss();
    m_connected = true;
    // Data that goes missing later is a failure, not a first start.
    if (m_access == Access::Create)
        m_access = Access::Work;
}

// The text is the key, so calls that differ just in their values share a statement. The cache owns
// the query, and the pointer is good until the cache is emptied.
QSqlQuery* Connection::prepared(const QString& text, QSqlError& error) {
    auto found = m_statements.find(text);
    if (found == m_statements.end()) {
        if (m_statements.size() >= mostStatements)
            m_statements.clear();
        auto query = std::make_unique<QSqlQuery>(m_handle);
        // PostgreSQL would send the rows of a forward-only query one by one.
        query->setForwardOnly(m_location.engine == Location::Engine::Sqlite);
        if (!query->prepare(text)) {
            error = query->lastError();
            return nullptr;
        }
        found = m_statements.emplace(text, std::move(query)).first;
    }
    return found->second.get();
}

QSqlError Connection::runPrepared(const Sql& sql, const std::function<void(QSqlQuery&)>& use) {
    QSqlError error;
    QSqlQuery* found = prepared(sql.text, error);
    if (!found)
        return error;
    QSqlQuery& query = *found;
    // Runs after the returned error has been copied, which `finish` would clear. Without it, a
    // query left on its first row, as `scalar` leaves one, would go on holding SQLite's read lock.
    const auto finish = qScopeGuard([&] { query.finish(); });
    for (int i = 0; i < sql.values.size(); ++i)
        query.bindValue(i, sql.values[i]);
    if (query.exec())
        use(query);
    // Asked after `use`, because a step to a further row can fail too, and the loop over the rows
    // just ends then.
    return query.lastError();
}

QSqlError Connection::write(const Sql& sql, Written& written, bool readsIdentity) {
    QSqlError error;
    QSqlQuery* query = prepared(sql.text, error);
    if (!query)
        return error;
    // An empty optional means that the engine leaves the statement to Qt. An error object within
    // it is the final answer, and an invalid one means success.
    if (const std::optional<QSqlError> direct = writeDirectly(*query, sql.values, written))
        return *direct;
    return runPrepared(sql, [&](QSqlQuery& done) {
        written.changed = done.numRowsAffected();
        if (readsIdentity)
            written.id = (done.isSelect() && done.next() ? done.value(0) : done.lastInsertId()).toLongLong();
    });
}

QSqlError Connection::read(const Sql& sql, const RowReader& eachRow) {
    QSqlError error;
    QSqlQuery* query = prepared(sql.text, error);
    if (!query)
        return error;
    if (const std::optional<QSqlError> direct = readDirectly(*query, sql.values, eachRow))
        return *direct;
    return runPrepared(sql, [&](QSqlQuery& done) {
        const QtRow row(done);
        while (done.next())
            eachRow(row);
    });
}

QSqlError Connection::runOnce(const QString& text) {
    QSqlQuery query(m_handle);
    query.exec(text);
    return query.lastError();
}

// True when the attempt succeeded, false when the engine was busy; other errors are thrown. It
// does not wait for a lock itself, so that callers can choose to.
bool Connection::tryRun(const Attempt& attempt, const QString& table) {
    if (m_state == State::Failed || m_state == State::Lost)
        throw Failure(m_failure);
    ensureConnected();
    QSqlError error = attempt();
    // One new connection is tried, and a second failure is reported. While `connect` is still at
    // work, closing here would pull the handle from under it.
    if (error.isValid() && classify(error) == Trouble::Disconnected && !inTransaction() && !m_connecting) {
        // Nothing is written outside a transaction, so the statement can safely be sent again.
        close();
        ensureConnected();
        error = attempt();
    }
    if (error.isValid() && classify(error) != Trouble::Busy)
        fail(error, table);
    return !error.isValid();
}

void Connection::run(const Attempt& attempt, const QString& table) {
    if (!tryRun(attempt, table))
        waitUntil([&] { return tryRun(attempt, table); });
}

bool Connection::tryExecute(const QString& text) {
    return tryRun([&] { return runOnce(text); }, {});
}

// Goes past the state check in `tryRun`, which lets `rollBack` use it in a failed transaction.
QSqlError Connection::controlOnce(const QString& text) {
    if (!preparesControl())
        return runOnce(text);
    Written written;
    return write(Sql{.text = text}, written, false);
}

void Connection::control(const QString& text) {
    run([&] { return controlOnce(text); }, {});
}

bool Connection::tryControl(const QString& text) {
    return tryRun([&] { return controlOnce(text); }, {});
}

QVariant Connection::scalarOfScript(const QString& text) {
    QVariant value;
    const auto attempt = [&] {
        QSqlQuery query(m_handle);
        if (query.exec(text) && query.next())
            value = query.value(0);
        return query.lastError();
    };
    run(attempt, {});
    return value;
}

void Connection::waitUntil(const std::function<bool()>& done) {
    // The handler runs timers and repaints, which must not see a transaction half done or a connection half made.
    const bool nested = m_waiting;
    const WaitHandler handler = nested || inTransaction() || m_connecting ? nullptr : m_waitHandler;
    // Puts back the former value and not false, so the outer wait still counts as waiting when a
    // nested one ends.
    const QScopedValueRollback waiting(m_waiting, true);
    QElapsedTimer timer;
    timer.start();
    do {
        // With a handler, the wait lasts until the handler answers false. Without one, it ends
        // after 2 seconds if nested and after 60 otherwise.
        if (handler ? !handler(elapsed(timer)) : elapsed(timer) > (nested ? nestedWait : unattendedWait))
            raise(Trouble::Busy, {});
        std::this_thread::sleep_for(pause);
    } while (!done());
}

void Connection::fail(const QSqlError& error, const QString& table) {
    const Trouble trouble = classify(error);
    // Thrown and caught here so that the state is recorded with the very message the caller gets;
    // the bare `throw` below passes it on with its own type.
    try {
        raise(trouble, detailOf(error), table);
    } catch (const Error& raised) {
        if (inTransaction()) {
            m_state = trouble == Trouble::Disconnected || transactionEnded() ? State::Lost : State::Failed;
            m_failure = raised.message();
        }
        if (trouble == Trouble::Disconnected)
            close();
        throw;
    }
}

void Connection::raise(Trouble trouble, const QString& detail, const QString& table) const {
    const QString why = detail.isEmpty() ? QString() : "\n(" + detail + u')';
    switch (trouble) {
    case Trouble::Busy:
        throw Locked("目前檔案被鎖定,請重試");
    case Trouble::RepeatedKey:
        throw RepeatedKey("資料表 " + table.toUpper() + " 的鍵值重複,無法寫入");
    case Trouble::Refused:
        throw Refusal("資料表 " + table.toUpper() + " 拒絕寫入" + why);
    case Trouble::Damaged:
        throw Damaged(damagedData(m_location) + why);
    case Trouble::ReadOnly:
        throw Failure("資料庫為唯讀或權限不足,無法寫入" + why);
    case Trouble::DiskFull:
        throw Failure("磁碟空間不足或無法讀寫,資料未寫入" + why);
    case Trouble::Disconnected:
        throw Failure("無法連線到資料庫伺服器,請檢查伺服器與網路後重試" + why);
    case Trouble::Other:
        break;
    }
    throw Failure("資料庫存取失敗" + why);
}

QString damagedData(const Location& location) {
    const QString data = location.engine == Location::Engine::Sqlite
                             ? "資料檔 " + QDir::toNativeSeparators(location.address)
                             : "資料庫 " + location.address;
    return data + " 已損壞或不是本系統的資料庫,請由備份還原";
}

void Connection::raiseUnderMaintenance() {
    throw InUse("其他工作站正在維護資料,請稍後再進入系統");
}

void Connection::select(const Sql& sql, const RowReader& eachRow) {
    run([&] { return read(sql, eachRow); }, sql.table);
}

QVariant Connection::scalar(const Sql& sql) {
    QVariant value;
    // Assigns in both cases, so a repeated attempt replaces what an earlier one read.
    const auto readOne = [&](QSqlQuery& query) { value = query.next() ? query.value(0) : QVariant(); };
    run([&] { return runPrepared(sql, readOne); }, sql.table);
    return value;
}

int Connection::change(const Sql& sql) {
    Written written;
    run([&] { return write(sql, written, false); }, sql.table);
    return written.changed;
}

RowId Connection::insert(const Sql& sql) {
    Written written;
    run([&] { return write(sql, written, true); }, sql.table);
    return written.id;
}

void Connection::execute(const QString& text, const QString& table) {
    run([&] { return runOnce(text); }, table);
}

void Connection::begin() {
    if (inTransaction())
        throw std::logic_error("transactions do not nest");
    if (!tryBegin())
        waitUntil([this] { return tryBegin(); });
    // Set once the lock is held: a failure before this leaves no transaction behind, and the wait
    // above may still call the handler.
    m_state = State::Open;
}

void Connection::beginSnapshot() {
    if (inTransaction())
        throw std::logic_error("transactions do not nest");
    startSnapshot();
    m_state = State::Open;
}

void Connection::commit() {
    // Noted first, because a failing COMMIT changes the state.
    const bool wasSound = m_state == State::Open;
    try {
        control("COMMIT");
    } catch (const Failure& failure) {
        // If the connection still stands, the engine has answered and the failure is certain. If
        // it broke during COMMIT, the server may have written the data before its answer was lost.
        if (m_connected || !wasSound)
            throw;
        throw Unanswered(failure.message() + "\n這次的異動可能已經寫入,重新輸入之前請先查詢");
    }
    m_state = State::Idle;
}

void Connection::rollBack() noexcept {
    // Closing the connection is the rollback that cannot fail.
    if (m_connected && inTransaction() && !transactionEnded() && controlOnce("ROLLBACK").isValid())
        close();
    m_state = State::Idle;
}

void Connection::underSavepoint(const std::function<void()>& writes) {
    control("SAVEPOINT attempt");
    try {
        writes();
        control("RELEASE attempt");
    } catch (...) {
        if (m_state != State::Lost) {
            // `control` would refuse to run in the state Failed. In the state Lost the savepoint
            // is gone along with the transaction, so nothing is sent.
            m_state = State::Open;
            control("ROLLBACK TO attempt");
            // ROLLBACK TO undoes the writes but keeps the savepoint, which has to be released as
            // well.
            control("RELEASE attempt");
        }
        throw;
    }
}

void Connection::takeExclusiveUse() {
    ensureConnected();
    QElapsedTimer timer;
    timer.start();
    // A nested use finds the lock held and is just counted. Otherwise it is tried about every 30
    // ms until 300 ms have passed.
    while (!hasExclusiveUse() && !tryExclusiveUse()) {
        if (elapsed(timer) > exclusiveWait)
            throw InUse("資料庫使用中,請離線後,確認無使用者正在使用");
        std::this_thread::sleep_for(10 * pause);
    }
    ++m_exclusiveUses;
}

void Connection::enter(const QString& name) {
    if (const auto held = m_named.find(name); held != m_named.end()) {
        ++held->second;
        return;
    }
    ensureConnected();
    takeNamed(name); // counted only once taken, so that a connection made again meanwhile does not take it twice
    m_named[name] = 1;
}

void Connection::leave(const QString& name) noexcept {
    const auto held = m_named.find(name);
    if (held == m_named.end() || --held->second > 0)
        return;
    // Erased first, so that a connection made again after a failure below does not take the name
    // again.
    m_named.erase(held);
    try {
        leaveNamed(name);
    } catch (const Error&) {
        close(); // the next statement connects again, without it
    }
}

bool Connection::isPresent(const QString& name) {
    if (m_named.contains(name))
        return true;
    ensureConnected();
    return !namedIsFree(name);
}

QStringList Connection::namedPresences() const {
    QStringList names;
    for (const auto& [name, count] : m_named)
        names << name;
    return names;
}

void Connection::releaseExclusiveUse() noexcept {
    if (--m_exclusiveUses > 0)
        return;
    try {
        shareAgain();
    } catch (const Error&) {
        close(); // the next statement connects again, with the shared lock
    }
}

} // namespace db
