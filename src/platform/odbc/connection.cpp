/*
 * Runs statements on a server through Qt's QODBC driver. Each Connection registers itself with Qt
 * under a name of its own, and its methods look the database up by that name. `run` prepares the
 * statement, binds the values and executes it while a Canceller may pass a stop on to the driver;
 * the answer then becomes rows of a table whose columns are derived from the driver's fields.
 * `browse` goes past Qt and asks the ODBC driver manager directly, with handles that live only for
 * that call.
 */
#include "platform/odbc/connection.h"

#include "platform/core/big5.h"
#include "platform/os/library.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <condition_variable>
#include <mutex>

namespace odbc {
namespace {

constexpr os::Library libodbc{"odbc", 2};
QUENTREL_IMPORT(libodbc, SQLAllocHandle);
QUENTREL_IMPORT(libodbc, SQLBrowseConnect);
QUENTREL_IMPORT(libodbc, SQLCancel);
QUENTREL_IMPORT(libodbc, SQLDisconnect);
QUENTREL_IMPORT(libodbc, SQLFreeHandle);
QUENTREL_IMPORT(libodbc, SQLSetEnvAttr);

QSqlDatabase handleOf(const QString& name) {
    // The false keeps Qt from opening a closed connection again behind the caller's back.
    return QSqlDatabase::database(name, false);
}

void require(bool succeeded, const auto& source) {
    if (!succeeded)
        throw Failure(source.lastError().text());
}

QVariant bound(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Date:
        // The null still carries its type, so that the driver can be told what kind of NULL it is.
        return value.isBlank() ? QVariant(QMetaType::fromType<QDate>()) : value.date();
    case Value::Kind::DateTime:
        return value.isBlank() ? QVariant(QMetaType::fromType<QDateTime>()) : value.dateTime();
    case Value::Kind::Logical:
        return value.logical();
    default:
        // A number travels as its digits, and so stays exact. A null QString would be sent as NULL.
        return value.toString().isEmpty() ? QString("") : value.toString();
    }
}

db::ColumnDefinition columnOf(const QSqlField& field) {
    constexpr int mostDigits = 18;
    const QString name = field.name().toLower();
    switch (field.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {name, db::Type::Number, mostDigits};
    case QMetaType::Double:
        // The decimals are those the driver reports, at most 8, or 4 if it reports none: 2 stays
        // 2, 12 becomes 8, 0 becomes 4. `valueOf` rounds to them when it cannot take the digits as
        // they are.
        return {name, db::Type::Number, mostDigits, field.precision() > 0 ? std::min(field.precision(), 8) : 4};
    case QMetaType::QDate:
        return {name, db::Type::Date};
    case QMetaType::QDateTime:
        return {name, db::Type::DateTime};
    case QMetaType::Bool:
        return {name, db::Type::Logical};
    default:
        return {name, db::Type::Memo};
    }
}

Value valueOf(const QVariant& cell, const db::Column& column) {
    if (cell.isNull())
        return column.blank();
    switch (column.type()) {
    case db::Type::Number:
        // The text is tried first because it keeps the digits exact. A number such as 1e-05 is
        // written out instead, with 8 decimals as 0.00001000.
        if (const auto exact = Decimal::parse(cell.toString()))
            return *exact;
        return Decimal::leading(QString::number(cell.toDouble(), 'f', column.scale())); // written with an exponent
    case db::Type::Date:
        return cell.toDate();
    case db::Type::DateTime:
        return cell.toDateTime();
    case db::Type::Logical:
        return cell.toBool();
    default:
        return big5::trimEnd(cell.toString());
    }
}

Result resultOf(QSqlQuery& query) {
    // A driver that does not know the number of changed rows gives -1, which becomes 0.
    if (!query.isSelect())
        return {.affected = std::max(query.numRowsAffected(), 0)};
    const QSqlRecord record = query.record();
    std::vector<db::ColumnDefinition> columns;
    for (int index = 0; index < record.count(); ++index)
        columns.push_back(columnOf(record.field(index)));
    Result result{&db::Table::adHoc("result", columns)};
    while (query.next()) {
        std::vector<Value> values;
        // The number of values gathered so far is also the index of the next field, so the shape's
        // columns must keep the order of the query's fields.
        for (const db::Column& column : result.shape->columns())
            values.push_back(valueOf(query.value(static_cast<int>(values.size())), column));
        result.rows.emplace_back(*result.shape, std::ssize(result.rows) + 1, std::move(values));
    }
    // `next` returns false at the end and also when fetching fails. Without this check a broken
    // answer would pass for a short one.
    require(!query.lastError().isValid(), query);
    return result;
}

const QString cancelled = "伺服器的指令已被中斷";

/// Cancels a statement from the thread that stops the token, again and again until the statement has returned: a
/// cancel that reaches the server just before the statement does is lost. A stop that comes before the statement
/// starts, also one that was there when the canceller was made and so is taken on the statement's own thread, keeps it
/// from starting, and sends nothing.
class Canceller {
public:
    // Members are initialized in the order of their declaration, so `m_stop` copies the token
    // before `m_stopped` moves it. The callback may run inside this constructor; `m_running` is
    // false by then and `cancel` returns at once.
    Canceller(SQLHANDLE statement, std::stop_token stop)
        : m_statement(statement), m_stop(stop), m_stopped(std::move(stop), [this] { cancel(); }) {}

    /// Before the callback is taken away, which waits for it to return.
    ~Canceller() {
        {
            // Ends the loop in `cancel`, for which the callback's destructor would otherwise wait
            // forever. The mutex keeps the change from falling between the loop's test of the flag
            // and its wait, where the notification would be missed.
            const std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_changed.notify_all();
    }

    // The callback holds `this`, so the object must stay where it was made.
    Canceller(const Canceller&) = delete;
    Canceller& operator=(const Canceller&) = delete;

    /// False when the token has been stopped: the statement must not start. Otherwise a stop from now on cancels it.
    bool start() {
        // The mutex leaves two cases. Either the stop is seen here and the statement does not
        // start, or it comes later, and then `cancel` has to wait for the mutex and finds
        // `m_running` set.
        const std::lock_guard lock(m_mutex);
        m_running = !m_stop.stop_requested();
        return m_running;
    }

private:
    static constexpr std::chrono::milliseconds againAfter{100};

    void cancel() {
        std::unique_lock lock(m_mutex);
        while (m_running) {
            // Called with the mutex held, so the destructor cannot finish, nor the statement be
            // freed, during the call. The wait below gives the mutex up. A statement that returns
            // after 250 ms is cancelled at about 0, 100 and 200 ms.
            SQLCancel(m_statement);
            m_changed.wait_for(lock, againAfter, [this] { return !m_running; });
        }
    }

    SQLHANDLE m_statement;
    std::stop_token m_stop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;                              // between `start` and the end of the statement
    std::stop_callback<std::function<void()>> m_stopped; // last, so that it goes first
};

SQLHANDLE statementOf(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    return handle.isValid() ? *static_cast<const SQLHANDLE*>(handle.constData()) : SQL_NULL_HANDLE;
}

struct Handle {
    Handle(SQLSMALLINT ofType, SQLHANDLE parent) : type(ofType) { SQLAllocHandle(type, parent, &value); }
    ~Handle() { SQLFreeHandle(type, value); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    SQLSMALLINT type;
    SQLHANDLE value = SQL_NULL_HANDLE;
};

} // namespace

std::function<void()>& whilePreparing() {
    static std::function<void()> hook;
    return hook;
}

QString connectionString(const std::vector<std::pair<QString, QString>>& attributes) {
    // What would be misread in a bare value puts it in braces, where a closing brace is doubled:
    // a;b} becomes {a;b}}}.
    static const QRegularExpression special(R"([;={}%+]|^\s|\s$)");
    QStringList parts;
    for (auto [key, value] : attributes) {
        value.remove(QChar(0));
        parts << key + '=' + (value.contains(special) ? '{' + value.replace("}", "}}") + '}' : value);
    }
    return parts.join(';');
}

QString identifier(const QString& name) {
    // The whole name has to match, so dbo.Orders passes, while an empty name, 1st or "a b" throws.
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(R"([A-Za-z_]\w*(\.[A-Za-z_]\w*)*)"));
    if (!name.trimmed().contains(plain))
        throw Failure(QString("%1 不是資料表或欄位的名稱").arg(name));
    return name.trimmed();
}

Connection::Connection(const QString& connectionString) {
    // Adding a database under a name already in use would replace the earlier connection.
    static int made = 0;
    m_name = QString("odbc-%1").arg(++made);
    // Outlives the block below, which must end before `removeDatabase`: Qt wants no QSqlDatabase
    // object to be using the connection by then.
    QString failure;
    {
        QSqlDatabase server = QSqlDatabase::addDatabase("QODBC", m_name);
        server.setDatabaseName(connectionString);
        server.setConnectOptions("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3;SQL_ATTR_LOGIN_TIMEOUT=15");
        // Has the driver hand over numbers as text where it can, which `valueOf` needs to keep
        // them exact.
        server.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (server.open())
            return;
        failure = server.lastError().text();
    }
    QSqlDatabase::removeDatabase(m_name);
    throw Failure(failure);
}

Connection::~Connection() {
    if (m_inTransaction)
        handleOf(m_name).rollback();
    QSqlDatabase::removeDatabase(m_name);
}

Result Connection::run(const QString& statement, const std::vector<Value>& values, std::stop_token stop) {
    // Comes before preparing, which may already talk to the server.
    if (stop.stop_requested())
        throw Cancelled(cancelled);
    QSqlQuery query(handleOf(m_name));
    query.setForwardOnly(true);
    require(query.prepare(statement), query);
    for (const Value& value : values)
        query.addBindValue(bound(value));
    if (const auto& hook = whilePreparing())
        hook();
    bool executed = false;
    {
        // The block ends the canceller as soon as `exec` returns, so that no late cancel hits the
        // fetching of rows, and while the query that owns the handle still exists.
        std::optional<Canceller> canceller;
        if (stop.stop_possible())
            canceller.emplace(statementOf(query), stop);
        if (canceller && !canceller->start())
            throw Cancelled(cancelled);
        executed = query.exec();
    }
    // Asked before `executed`, because a cancelled statement also fails and would be told as a
    // refusal. A statement that finished just before the stop ends in Cancelled as well.
    if (stop.stop_requested())
        throw Cancelled(cancelled);
    require(executed, query);
    return resultOf(query);
}

void Connection::begin() {
    QSqlDatabase server = handleOf(m_name);
    require(server.transaction(), server);
    m_inTransaction = true;
}

void Connection::commit() {
    QSqlDatabase server = handleOf(m_name);
    require(server.commit(), server);
    // Reached only if the commit succeeded. After a failure the transaction still counts as open,
    // and the destructor rolls it back.
    m_inTransaction = false;
}

void Connection::rollback() {
    // Cleared first, so that the destructor does not repeat a rollback that failed.
    m_inTransaction = false;
    QSqlDatabase server = handleOf(m_name);
    require(server.rollback(), server);
}

QString browse(const QString& connectionString) {
    const Handle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    // ODBC demands the version before a connection handle can be made from the environment.
    SQLSetEnvAttr(environment.value, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    // Declared after the environment and therefore freed before it, as ODBC requires.
    const Handle connection(SQL_HANDLE_DBC, environment.value);

    QByteArray request = connectionString.toLocal8Bit();
    char reply[2048] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN outcome = SQLBrowseConnect(connection.value, reinterpret_cast<SQLCHAR*>(request.data()), SQL_NTS,
                                               reinterpret_cast<SQLCHAR*>(reply), sizeof reply, &length);
    SQLDisconnect(connection.value);
    // SQL_NEED_DATA means that the reply lists what is still wanted. A failure gives an empty
    // text, and so does a connection that needs nothing more.
    return outcome == SQL_NEED_DATA ? QString::fromLocal8Bit(reply) : QString();
}

} // namespace odbc
