/*
 * Keeps the program's ODBC connections under numbered handles and runs statements, transactions
 * and look-ups over them. connectServer gives out a handle, and linkOf turns it back into the
 * connection with its transaction state. A refusal arrives as odbc::Failure; `tried` makes it an
 * empty optional, which persist and readRetried answer with further tries before they give up.
 * ScriptsStatements marks the event loop level of a script's calls, ScriptsWork ties work at that
 * level to the script's time, and ScriptsTransactions settles at its end what a script left on the
 * links. The links, that level and connectionId() are shared by the whole process.
 */
#include "runtime/server.h"

#include "platform/core/big5.h"
#include "platform/os/machine.h"
#include "platform/script/engine.h"
#include "runtime/memory_file.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace rt {
namespace {

constexpr Setting transactionTries{'1', 81, 3};
constexpr Setting lookUpTries{'1', 101, 3}; // 0: without end
constexpr int usualTransactionTries = 20;
constexpr int succeeded = 1;

struct Link {
    explicit Link(const QString& connectionString) : connection(connectionString) {}
    odbc::Connection connection;
    Transactions mode = Transactions::Automatic;
    /// How many transactions have begun on it, so that a script's end knows one that began while it ran.
    int begun = 0;
    /// A server that refuses a commit may also have rolled back, and would then accept a second commit of nothing.
    bool commitRefused = false;
};

// References from linkOf stay valid while other handles are added or erased; erasing the link
// itself ends them.
std::map<int, Link> links;

// Counts only once the server has accepted, so a refused begin leaves the number alone. A
// transaction begun on a link without this count would look to ~ScriptsTransactions like one that
// was open before the script.
void begin(Link& link) {
    link.connection.begin();
    ++link.begun;
}

Link& linkOf(int handle) {
    const auto found = links.find(handle);
    if (found == links.end())
        throw odbc::Failure("尚未連結資料庫伺服器");
    return found->second;
}

// Only odbc::Failure becomes an empty optional; whatever else `work` throws passes through to the
// caller.
template <class Work>
auto tried(const Work& work) -> std::optional<decltype(work())> {
    try {
        return work();
    } catch (const odbc::Failure&) {
        return std::nullopt;
    }
}

/// The depth of event loops at which a script called an operation; a box or a wait of its own runs deeper.
int scriptsLoopLevel = -1;

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

/// Work that a site script's call does for it, whose time counts as the script's and which ends with that time;
/// any other work keeps no bound.
class ScriptsWork {
public:
    // Outside a script the level is -1, which no loop depth equals, so no OwnWork is made and
    // token() is one that never asks for a stop.
    ScriptsWork() {
        if (scriptsLoopLevel == loopLevel())
            m_work.emplace();
    }

    std::stop_token token() const { return m_work ? m_work->token() : std::stop_token(); }

    /// Between two steps: the script's time is up, and it ends as one that ran too long.
    void endIfStopped() const {
        if (token().stop_requested())
            throw odbc::Cancelled("程式的時間已到,不再重試");
    }

private:
    std::optional<script::OwnWork> m_work;
};

/// A statement that a script sends throws odbc::Cancelled when its time is up, which no retry takes for a refusal.
std::optional<odbc::Result> quietly(const QString& statement, const std::vector<Value>& values) {
    return tried([&] {
        const ScriptsWork scripts;
        return server().run(statement, values, scripts.token());
    });
}

// `next` is the number of the try about to start. With 3 tries the work runs, notes 2, runs, notes
// 3, runs, and a third refusal makes `next` 4, which warns and gives serverFailed. As `work` may
// run again after failing halfway, it must check what is already done. A setting of zero or less
// means usualTransactionTries.
int persist(const std::function<int()>& work, const QString& retrying, const QString& givingUp) {
    const ScriptsWork scripts;
    const int tries = transactionTries.number() > 0 ? transactionTries.number() : usualTransactionTries;
    for (int next = 2; !tried(work); ++next) {
        if (next > tries) {
            warn(givingUp);
            return serverFailed;
        }
        note(retrying + QString::number(next).rightJustified(5));
        scripts.endIfStopped();
    }
    return succeeded;
}

/// Waits a moment between two tries, and keeps the user's keys and clicks from the screens meanwhile. A stop of
/// `stop` ends the wait at once.
class TabWatch : public QObject {
public:
    explicit TabWatch(std::stop_token stop) : m_stop(std::move(stop)) {}

    bool pressedWithinAMoment() {
        qApp->installEventFilter(this);
        // The stop may come from another thread, or before the loop has started. A queued quit
        // waits for exec(), whereas a direct one before exec() would be lost and the wait would
        // run its full time.
        const std::stop_callback stopped(
            m_stop, [this] { QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection); });
        QTimer::singleShot(std::chrono::milliseconds(100), &m_loop, &QEventLoop::quit);
        m_loop.exec();
        return m_pressed;
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab)
            m_pressed = true;
        // True swallows the event, so the Tab that ends the retries does not also move the focus
        // on a screen.
        return event->isInputEvent() || event->type() == QEvent::Shortcut;
    }

    std::stop_token m_stop;
    QEventLoop m_loop;
    bool m_pressed = false;
};

QString modeName(Transactions mode) {
    return mode == Transactions::Manual ? "手動交易" : "自動交易";
}

// Only a Miss makes readRetried try again. A result set without rows is an answer: the field's
// blank, or an empty Value if the field is unknown too. Miss::NoRows stands for a statement that
// gave no result set at all, and Miss::NoField for rows that lack the field.
std::variant<Value, Miss> lookUpOnce(const QString& statement, const std::vector<Value>& values, const QString& name) {
    const std::optional<odbc::Result> result = quietly(statement, values);
    if (!result || !result->shape)
        return result ? Miss::NoRows : Miss::Refused;
    const db::Column* field = result->shape->findColumn(name.trimmed());
    if (result->rows.empty())
        return field ? field->blank() : Value();
    if (!field)
        return Miss::NoField;
    return result->rows.front().value(*field);
}

QString columnOf(char group) {
    return stringName(group).mid(2);
}

std::optional<odbc::Result> rowsOfProgram(const QString& program) {
    return quietly("select * from sysinit where prgname = ?", {program});
}

} // namespace

// Saves the level it replaces, so that a script started from within another gives the outer one
// its level back.
ScriptsStatements::ScriptsStatements() : m_outer(std::exchange(scriptsLoopLevel, loopLevel())) {}

ScriptsStatements::~ScriptsStatements() {
    scriptsLoopLevel = m_outer;
}

ScriptsTransactions::ScriptsTransactions(QString script) : m_script(std::move(script)) {
    for (const auto& [handle, link] : links)
        m_before.emplace(handle, Before{link.mode, link.begun});
}

ScriptsTransactions::~ScriptsTransactions() {
    for (auto next = links.begin(); next != links.end();) {
        auto& [handle, link] = *next;
        const auto before = m_before.find(handle);
        const bool known = before != m_before.end();
        const Transactions own = known ? before->second.mode : Transactions::Automatic;
        // An open transaction is the script's if the link is new or its count has moved. With
        // `begun` at 4 before the run and 5 after it, the transaction is rolled back; still at 4,
        // it was the program's and stays open. A commit in manual mode begins a new transaction,
        // so it moves the count as well.
        const bool opened = link.connection.inTransaction() && (!known || link.begun != before->second.begun);
        if (!opened && link.mode == own) {
            ++next;
            continue;
        }
        const QString left = QString("%1 結束時,伺服器連線 %2 ").arg(m_script).arg(handle);
        try {
            if (opened)
                link.connection.rollback();
            link.commitRefused = false;
            const Transactions set = std::exchange(link.mode, own);
            // A program in manual mode expects an open transaction, so it gets a fresh one in
            // place of what was rolled back or committed. If the server refuses this begin, the
            // handler below drops the link.
            if (own == Transactions::Manual && !link.connection.inTransaction())
                begin(link);
            qWarning("%s",
                     qUtf8Printable(opened ? left + "還有程式開始而未結束的交易:已復原,回到" + modeName(own)
                                           : left + "在程式設定的" + modeName(set) + "之下:已回到" + modeName(own)));
            ++next;
        } catch (const odbc::Failure& failure) {
            // The server ends what is open on a connection that closes.
            qWarning("%s", qUtf8Printable(left + "還有程式開始而未結束的交易,無法復原(" + failure.message() +
                                          "):已關閉該連線"));
            next = links.erase(next);
        }
    }
}

int connectServer(const QString& server, const QString& database, const QString& user, const QString& password) {
    static int lastHandle = 0;
    const QString text = odbc::connectionString({{"DRIVER", "SQL SERVER"},
                                                 {"SERVER", server.trimmed()},
                                                 {"UID", user.trimmed()},
                                                 {"PWD", password.trimmed()},
                                                 {"DATABASE", database.trimmed()}});
    // The number goes up before the connection is made, so a refused one uses it up: after a
    // failure at 1 the next success is 2. No number returns, and an old handle fails in linkOf
    // instead of reaching a later connection.
    return tried([&] { return links.try_emplace(++lastHandle, text).first->first; }).value_or(serverFailed);
}

int getcnt(const QString& server, const QString& database) {
    return connectServer(server, database, user().code, user().password);
}

void disconnectServer(int handle) {
    links.erase(handle);
}

void disconnectServers() {
    links.clear();
    connectionId() = 0;
}

int& connectionId() {
    static int shared = 0;
    return shared;
}

odbc::Connection& server(int handle) {
    return linkOf(handle).connection;
}

std::optional<odbc::Result> sqlrun(const QString& statement, const std::vector<Value>& values) {
    std::optional<odbc::Result> result = quietly(statement, values);
    if (!result)
        warn(tr("通道無法建立,請重新進入", "Connection can not be established, please re-enter the"));
    return result;
}

// Going back to automatic rolls open work back; what should stand must go through sqlsetcomi
// first. Both steps look at inTransaction(), so a retry does not repeat one that succeeded. An
// unknown handle throws the same Failure as a refusal and is retried like one.
int sqlsettrans(int handle, Transactions mode) {
    const auto work = [&] {
        Link& link = linkOf(handle);
        if (mode == Transactions::Manual && !link.connection.inTransaction())
            begin(link);
        if (mode == Transactions::Automatic && link.connection.inTransaction())
            link.connection.rollback();
        // Setting manual again keeps an earlier refusal in force; only automatic, after its
        // rollback, clears it.
        link.commitRefused &= mode == Transactions::Manual;
        link.mode = mode;
        return succeeded;
    };
    return persist(
        work,
        tr("通道品質不良,請檢查通道<trans error>.....#",
           "Connection quality is poor, check the connection<trans error>.....#"),
        tr("通道連結不成功(Set Trans. Error),請重存", "Connection is not successful(Set Trans. Error),please re-save"));
}

int sqlsetcomi(int handle) {
    const auto work = [&] {
        Link& link = linkOf(handle);
        // The flag is set before the commit and cleared after it, so a commit that throws leaves
        // it set. Later tries then fail here without asking the server, and persist ends with
        // serverFailed.
        if (std::exchange(link.commitRefused, true))
            throw odbc::Failure("交易已被伺服器拒絕");
        if (link.connection.inTransaction())
            link.connection.commit();
        // Cleared before the begin: if only the begin is refused, the next try finds no open
        // transaction, skips the commit and just begins.
        link.commitRefused = false;
        if (link.mode == Transactions::Manual)
            begin(link);
        return succeeded;
    };
    return persist(work,
                   tr("通道品質不良,請檢查通道<commimt error>...#",
                      "Connection quality is poor, check the connection<commimt error>...#"),
                   tr("存檔通道連結不成功(Set Commit. Error),請重存",
                      "Save connection is not successful(Set Commit. Error),請重存"));
}

Value getsqlname(const QString& table, const std::vector<ServerKey>& keys, const QString& selectList,
                 const QString& resultField) {
    const Value oneBlank = " ";
    QStringList conditions;
    std::vector<Value> values;
    // Conditions and values grow in step, since each "?" takes the value at its own position.
    for (const ServerKey& key : keys) {
        conditions << odbc::identifier(key.field) + " = ?";
        values.push_back(key.value);
    }
    const QString statement =
        "select " + selectList + " from " + odbc::identifier(table) + " where " + conditions.join(" and ");

    const Value found = readRetried([&] { return lookUpOnce(statement, values, resultField); });
    // Blank text of whatever width becomes one blank, the same value that readRetried gives when
    // it gives up.
    return found.kind() == Value::Kind::Text && found.isBlank() ? oneBlank : found;
}

Value readRetried(const std::function<std::variant<Value, Miss>()>& read) {
    const ScriptsWork scripts; // a script's tries, and its waits between them, end with its time
    for (int failed = 1;; ++failed) {
        const std::variant<Value, Miss> outcome = read();
        if (const Value* value = std::get_if<Value>(&outcome))
            return *value;
        note(tr("遠端存取中.........#", "Remote Access.........#") +
             QString::number(static_cast<int>(std::get<Miss>(outcome))));
        // The count is checked first, so the last miss returns without a wait. With a setting of 3
        // there are three reads and two waits; with 0 the count never matches, and only a value,
        // Tab or the end of a script's time stops the loop.
        if (failed == lookUpTries.number() || TabWatch(scripts.token()).pressedWithinAMoment())
            return Value(" ");
        scripts.endIfStopped();
    }
}

MarkSaved savesqlmark(const QString& program, const QString& mark) {
    // Compares `mark` with each group's column name and yields the group. The column name in the
    // SQL below is therefore built from the group, not from the caller's text.
    const auto group = std::ranges::find(Memory::groups, mark.trimmed().toLower(), columnOf);
    if (group == Memory::groups.end())
        return MarkSaved::NoSuchString;
    const std::optional<odbc::Result> stored = rowsOfProgram(program);
    if (!stored)
        return MarkSaved::LookUpFailed;

    // The order serves both statements below: the string's text first, the program's name second.
    const std::vector<Value> values{big5::padRight(*memory().string(*group), Memory::stringWidth), program};
    if (stored->rows.empty()) {
        const QString insert = QString("insert into sysinit (%1, prgname) values (?, ?)").arg(columnOf(*group));
        return sqlrun(insert, values) ? MarkSaved::Stored : MarkSaved::InsertFailed;
    }
    const QString update = QString("update sysinit set %1 = ? where prgname = ?").arg(columnOf(*group));
    return sqlrun(update, values) ? MarkSaved::Stored : MarkSaved::UpdateFailed;
}

MarksLoaded getsqlmark(const QString& program) {
    const std::optional<odbc::Result> stored = rowsOfProgram(program);
    if (!stored)
        return MarksLoaded::LookUpFailed;
    if (stored->rows.empty())
        return MarksLoaded::NoRow;
    // A string whose column the table lacks keeps its present text.
    for (const char group : Memory::groups)
        if (const db::Column* column = stored->shape->findColumn(columnOf(group)))
            *memory().string(group) = stored->rows.front().value(*column).text();
    return MarksLoaded::Loaded;
}

QStringList GetSQLServersList() {
    note("尋找可用的 SQL 伺服器 ... 請稍待");
    const QStringList replies{odbc::browse("DRIVER={SQL Native Client};"), odbc::browse("DRIVER={SQL Server};")};
    clearNotes();
    const QString computerName = qEnvironmentVariable("COMPUTERNAME");
    return serversOffered(replies, computerName.isEmpty() ? os::hostName() : computerName);
}

QStringList serversOffered(const QStringList& replies, const QString& computerName) {
    QStringList servers;
    for (const QString& reply : replies) {
        // Takes what lies between the first "{" and the next "}". From
        // "Server={(local),ALPHA,alpha};" on a computer PC7 come PC7 and ALPHA, as a name that
        // differs only in case is dropped. A reply without braces yields one empty piece, which is
        // skipped.
        for (const QString& offered : reply.section('{', 1).section('}', 0, 0).split(',')) {
            const bool isThisOne = offered.trimmed().compare("(local)", Qt::CaseInsensitive) == 0;
            const QString name = isThisOne ? computerName : offered.trimmed();
            if (!name.isEmpty() && !servers.contains(name, Qt::CaseInsensitive))
                servers << name;
        }
    }
    servers.sort();
    // Callers always get at least one entry, an empty name if no server was offered.
    return servers.isEmpty() ? QStringList{QString()} : servers;
}

} // namespace rt
