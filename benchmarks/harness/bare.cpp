/*
 * Runs SQL directly on the SQLite and PostgreSQL client libraries, to give the program's own data
 * layer a yardstick. A connection picks its engine from the location and forwards to it;
 * statements are prepared once and run by number, with values converted beforehand so that the
 * conversion stays out of the timing. For SQLite, a log can trace the program's open connection,
 * and replayedSave uses it to record a save and time the same statements on a copy taken before
 * that save. Failures throw, so no broken run is reported as a time.
 */
#include "harness/bare.h"

#include "platform/db/engine/connection.h"
#include "platform/db/engine/sqlite_functions.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

namespace bench {
namespace {

/// As the program's connection asks for it, in one message with the BEGIN.
constexpr qint64 writeLock = 0x51544C02;

// Never returns, so callers need no branch after it. The message is put together before the throw,
// while the library's text is still valid.
[[noreturn]] void fail(const QString& what, const char* why) {
    throw Error("bare " + what + ": " + QString::fromUtf8(why));
}

} // namespace

// What the two engines have in common. A statement is known by the number that prepare returned,
// and values must come in the form that the same engine expects: the PostgreSQL one takes bytes
// alone. Copying is forbidden because an engine owns its connection.
class BareEngine {
public:
    BareEngine() = default;
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;
    virtual ~BareEngine() = default;
    virtual BareValues values(const QVariantList& values) const = 0;
    virtual int prepare(const QString& sql) = 0;
    virtual int run(int statement, const BareValues& values) = 0;
    virtual void execute(const char* statements) = 0;
    virtual void begin() = 0;
    virtual QString journalMode() = 0;
};

namespace {

class Sqlite : public BareEngine {
public:
    explicit Sqlite(const QString& file) {
        // Without the flag for creating, a missing file is an error here and not a new, empty
        // database.
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail("open", sqlite3_errmsg(m_handle));
        // Another connection may hold the lock for a moment; SQLite then retries for up to a
        // second before it reports the database as busy.
        sqlite3_busy_timeout(m_handle, 1000);
        // SQLite keeps added functions per connection, so statements that call the program's
        // functions would fail here without this.
        db::addFunctions(m_handle);
        // This setting too belongs to the connection and is not stored in the file, so it has to
        // be made here. It decides how much syncing a commit pays for.
        execute("PRAGMA synchronous = EXTRA");
    }
    ~Sqlite() override {
        // The statements go first: sqlite3_close refuses to close a connection that still has
        // some.
        for (sqlite3_stmt* statement : m_statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_handle);
    }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    // Integers and bytes keep their type and the rest goes as text, so a decimal 2.5 is bound as
    // the text 2.5.
    BareValues values(const QVariantList& values) const override {
        BareValues bare;
        for (const QVariant& value : values) {
            if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
                bare.emplace_back(value.toLongLong());
            else if (value.typeId() == QMetaType::QByteArray)
                bare.emplace_back(BareBlob{value.toByteArray()});
            else
                bare.emplace_back(value.toString().toUtf8());
        }
        return bare;
    }

    int prepare(const QString& sql) override {
        sqlite3_stmt* statement = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and used many times.
        if (sqlite3_prepare_v3(m_handle, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK)
            fail(sql, sqlite3_errmsg(m_handle));
        m_statements.push_back(statement);
        // The number is the place in the list, which never shrinks, so it stays valid as long as
        // the engine lives.
        return static_cast<int>(m_statements.size()) - 1;
    }

    int run(int number, const BareValues& values) override {
        sqlite3_stmt* statement = m_statements.at(number);
        // SQLite counts parameters from 1, hence i + 1 for the value at i.
        for (int i = 0; i < std::ssize(values); ++i) {
            if (const auto* integer = std::get_if<qint64>(&values[i]))
                sqlite3_bind_int64(statement, i + 1, *integer);
            else if (const auto* real = std::get_if<BareReal>(&values[i]))
                sqlite3_bind_double(statement, i + 1, real->value);
            else if (const auto* blob = std::get_if<BareBlob>(&values[i]))
                sqlite3_bind_blob(statement, i + 1, blob->bytes.constData(), static_cast<int>(blob->bytes.size()),
                                  SQLITE_STATIC);
            else {
                const QByteArray& text = std::get<QByteArray>(values[i]);
                // SQLITE_STATIC makes SQLite use the bytes in place, without a copy. They must
                // outlive the stepping, and they do, since the caller's values stay alive until
                // this call has read the last row.
                sqlite3_bind_text(statement, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
        }
        int rows = 0, result = 0;
        qint64 touched = 0;
        // A statement that returns no rows gives SQLITE_DONE at the first step, and the loop body
        // is skipped.
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            ++rows;
            // Each field is fetched, as a caller who wanted the data would do. A null has no text
            // and adds nothing; a text adds its length and its first byte.
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (sqlite3_column_type(statement, column) == SQLITE_INTEGER)
                    touched += sqlite3_column_int64(statement, column);
                else if (const unsigned char* text = sqlite3_column_text(statement, column))
                    touched += sqlite3_column_bytes(statement, column) + *text;
            }
        }
        if (result != SQLITE_DONE)
            fail(sqlite3_sql(statement), sqlite3_errmsg(m_handle));
        // Makes the statement ready for its next run: SQLite refuses to bind new values to one
        // that has been stepped and not reset.
        sqlite3_reset(statement);
        m_touched += touched;
        return rows;
    }

    void execute(const char* statements) override {
        if (sqlite3_exec(m_handle, statements, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(statements, sqlite3_errmsg(m_handle));
    }

    // Takes the write lock at once, where a plain BEGIN would wait until the first write.
    void begin() override { execute("BEGIN IMMEDIATE"); }

    QString journalMode() override {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_handle, "PRAGMA journal_mode", -1, &statement, nullptr);
        sqlite3_step(statement);
        // The text belongs to the statement, so it is copied into a QString before the statement
        // is finalized.
        const QString mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return mode;
    }

private:
    sqlite3* m_handle = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
    qint64 m_touched = 0; // so that reading the fields is not optimised away
};

// Sends all values as text and leaves their types to the server.
class Postgres : public BareEngine {
public:
    explicit Postgres(const QString& address) {
        // The schema is a parameter of the program's addresses, not of libpq, which rejects names
        // it does not know. It is cut out before connecting and becomes the search path
        // afterwards.
        QUrl url(address);
        QUrlQuery parameters(url);
        const QString schema = parameters.queryItemValue("schema", QUrl::FullyDecoded);
        parameters.removeAllQueryItems("schema");
        url.setQuery(parameters);
        m_handle = PQconnectdb(url.toString(QUrl::FullyEncoded).toUtf8().constData());
        if (PQstatus(m_handle) != CONNECTION_OK)
            fail("connect", PQerrorMessage(m_handle));
        if (!schema.isEmpty())
            execute(("SET search_path = " + schema).toUtf8().constData());
    }
    ~Postgres() override { PQfinish(m_handle); }
    Postgres(const Postgres&) = delete;
    Postgres& operator=(const Postgres&) = delete;

    BareValues values(const QVariantList& values) const override {
        BareValues bare;
        for (const QVariant& value : values) {
            // PostgreSQL reads bytes from text as hexadecimal after a backslash and an x, so the
            // two bytes 10 and 255 become \x0aff.
            if (value.typeId() == QMetaType::QByteArray)
                bare.emplace_back("\\x" + value.toByteArray().toHex()); // as bytea in text
            else
                bare.emplace_back(value.toString().toUtf8());
        }
        return bare;
    }

    int prepare(const QString& sql) override {
        QString numbered;
        // PostgreSQL numbers its parameters: "a = ? AND b = ?" becomes "a = $1 AND b = $2".
        int marks = 0;
        for (const QChar c : sql)
            numbered += c == u'?' ? QString("$%1").arg(++marks) : QString(c);
        // Names run s0, s1 and so on; run builds the same name again from the number returned
        // here.
        const QByteArray name = "s" + QByteArray::number(m_statements++);
        check(PQprepare(m_handle, name.constData(), numbered.toUtf8().constData(), 0, nullptr), sql);
        return m_statements - 1;
    }

    int run(int statement, const BareValues& values) override {
        // The pointers lead into the caller's values, which must stay alive during the call. A
        // value of another kind than bytes makes std::get throw.
        std::vector<const char*> texts;
        texts.reserve(values.size());
        for (const BareValue& value : values)
            texts.push_back(std::get<QByteArray>(value).constData());
        const QByteArray name = "s" + QByteArray::number(statement);
        PGresult* result = PQexecPrepared(m_handle, name.constData(), static_cast<int>(texts.size()), texts.data(),
                                          nullptr, nullptr, 0);
        // A failed statement has no rows, so the loops do nothing and check reports the failure.
        // Reading must come before check, which frees the result.
        const int rows = PQntuples(result);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < PQnfields(result); ++column)
                m_touched += PQgetlength(result, row, column) + *PQgetvalue(result, row, column);
        check(result, name);
        return rows;
    }

    void execute(const char* statements) override { check(PQexec(m_handle, statements), statements); }

    void begin() override {
        // Both statements travel in one message, which the server treats as one transaction; the
        // BEGIN carries that transaction on, so the lock lasts until the commit.
        execute(QString("SELECT pg_try_advisory_xact_lock(%1, hashtext(current_schema())); BEGIN")
                    .arg(writeLock)
                    .toUtf8()
                    .constData());
    }

    // The journal mode is a notion of SQLite's, so the answer here is empty.
    QString journalMode() override { return {}; }

private:
    // Takes over the result and frees it on success and failure alike. The error text comes from
    // the connection, so it can still be read afterwards.
    void check(PGresult* result, const QString& what) const {
        const ExecStatusType status = PQresultStatus(result);
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            fail(what, PQerrorMessage(m_handle));
    }

    PGconn* m_handle = nullptr;
    int m_statements = 0;
    qint64 m_touched = 0;
};

} // namespace

BareConnection::BareConnection(const db::Location& location) {
    if (location.engine == db::Location::Engine::Sqlite)
        m_engine = std::make_unique<Sqlite>(location.address);
    else
        m_engine = std::make_unique<Postgres>(location.address);
}

// Defined here because destroying the engine needs its full type, which this file declares.
BareConnection::~BareConnection() = default;

BareValues BareConnection::values(const QVariantList& values) const {
    return m_engine->values(values);
}

int BareConnection::prepare(const QString& sql) {
    return m_engine->prepare(sql);
}

int BareConnection::run(int statement, const BareValues& values) {
    return m_engine->run(statement, values);
}

void BareConnection::begin() {
    m_engine->begin();
}

void BareConnection::commit() {
    // The word is the same for both engines, so unlike begin this needs no method of theirs.
    m_engine->execute("COMMIT");
}

// Hooks into the connections that the program already has open on this file. On another engine the
// log stays empty.
StatementLog::StatementLog(const db::Location& location) {
    if (location.engine != db::Location::Engine::Sqlite)
        return;
    // Canonical paths let two spellings of one file match, such as a relative path or a symbolic
    // link.
    const QString file = QFileInfo(location.address).canonicalFilePath();
    for (const QString& name : QSqlDatabase::connectionNames()) {
        // The false keeps Qt from opening a connection that is merely being looked at.
        const QSqlDatabase connection = QSqlDatabase::database(name, false);
        if (connection.driverName() != "QSQLITE" || !connection.isOpen() ||
            QFileInfo(connection.databaseName()).canonicalFilePath() != file)
            continue;
        // Qt hands out a variant that holds the sqlite3 pointer, and constData points at that
        // pointer, hence the extra step.
        sqlite3* handle = *static_cast<sqlite3* const*>(connection.driver()->handle().constData());
        // SQLite wants a plain function, so the lambda captures nothing and gets the log through
        // the context argument. The log must therefore stay at its address while it is tracing.
        const auto note = [](unsigned, void* log, void* prepared, void*) {
            auto* statement = static_cast<sqlite3_stmt*>(prepared);
            const char* text = sqlite3_sql(statement);
            if (!text || QByteArray(text).startsWith("--")) // a trigger's
                return 0;
            char* expanded = sqlite3_expanded_sql(statement);
            // Both lists grow together, so entry i of one belongs to entry i of the other;
            // replayedSave pairs them by index.
            static_cast<StatementLog*>(log)->m_texts << QString::fromUtf8(text);
            static_cast<StatementLog*>(log)->m_expanded << QString::fromUtf8(expanded);
            // SQLite allocated the expanded text and leaves it to the caller to free.
            sqlite3_free(expanded);
            return 0;
        };
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, note, this);
        m_handles.push_back(handle);
    }
    // An empty list would record nothing, and the replay would then time no work at all.
    if (m_handles.empty())
        throw Error("the program's connection to " + location.address + " is not open");
}

StatementLog::~StatementLog() {
    // An empty mask ends the tracing; otherwise SQLite would go on calling into a log that no
    // longer exists.
    for (void* handle : m_handles)
        sqlite3_trace_v2(static_cast<sqlite3*>(handle), 0, nullptr, nullptr);
}

namespace {

/// The end of the literal at `at`: a text, a blob, a number or NULL, as SQLite writes a bound value out.
qsizetype endOfLiteral(const QString& expanded, qsizetype at) {
    if (expanded.mid(at, 1) == u"'" || expanded.mid(at, 2).compare("x'", Qt::CaseInsensitive) == 0) {
        // A doubled quote stands for one inside the text, and both are stepped over. In 'it''s'
        // the quote at 3 is followed by another, so the search goes on from 5 and ends at the
        // quote at 6, returning 7.
        for (at = expanded.indexOf(u'\'', at) + 1; at < expanded.size(); ++at) {
            if (expanded[at] == u'\'' && expanded.mid(at + 1, 1) != u"'")
                return at + 1;
            at += expanded[at] == u'\'';
        }
        throw Error("an unended text in " + expanded.left(80));
    }
    qsizetype end = at;
    // A number may have a sign, a point and an exponent, as in -2.5e+10; a comma, a bracket or a
    // space ends it.
    while (end < expanded.size() && (expanded[end].isLetterOrNumber() || QString("+-.").contains(expanded[end])))
        ++end;
    if (end == at)
        throw Error("a value that the bare replay cannot read in " + expanded.mid(at, 40));
    return end;
}

// The order of the attempts matters: an integer is tried before a real, so 2 stays an integer
// while 2.0 becomes a real. The text 'it''s' gives it's, and x'0AFF' gives two bytes. NULL fits
// none of these and throws.
BareValue valueOf(const QString& literal) {
    if (literal.startsWith(u'\''))
        return literal.mid(1, literal.size() - 2).replace("''", "'").toUtf8();
    if (literal.startsWith("x'", Qt::CaseInsensitive))
        return BareBlob{QByteArray::fromHex(literal.mid(2, literal.size() - 3).toLatin1())};
    bool whole = false;
    if (const qint64 integer = literal.toLongLong(&whole); whole)
        return integer;
    bool number = false;
    if (const double real = literal.toDouble(&number); number)
        return BareReal{real};
    throw Error("a value that the bare replay cannot bind: " + literal);
}

/// The values that `expanded` holds where `text` has its parameters, in the order in which SQLite numbers them.
BareValues boundValues(const QString& text, const QString& expanded) {
    BareValues values;
    QSet<QString> named;
    // Here at walks through expanded while i walks through text. With "a = ? AND b = ?" and "a =
    // 12 AND b = 'x'" both reach 4, where 12 is read; from then on at is one ahead, and the second
    // mark at 14 meets 'x' at 15.
    qsizetype at = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        // Skipped as a whole, so that a question mark or a colon inside it is not taken for a
        // parameter.
        if (c == u'\'') { // a literal of the statement itself, which stays as it is
            const qsizetype end = endOfLiteral(text, i);
            at += end - i;
            i = end;
            continue;
        }
        const bool isParameter =
            c == u'?' || (QString(":@$").contains(c) && i + 1 < text.size() && text[i + 1].isLetterOrNumber());
        if (!isParameter) {
            ++i;
            ++at;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'_'))
            ++end;
        const QString name = text.mid(i, end - i);
        const qsizetype literalEnd = endOfLiteral(expanded, at);
        // Each plain ? is a parameter of its own, but a name that comes back is the same one and
        // is bound once, so its value is kept the first time.
        if (name == u"?" || !named.contains(name)) {
            values.push_back(valueOf(expanded.mid(at, literalEnd - at)));
            named.insert(name);
        }
        // A repeated name is written out again in expanded, so at has to pass it even when no
        // value was kept.
        at = literalEnd;
        i = end;
    }
    return values;
}

/// The copy that `VACUUM INTO` wrote is still in the system's cache; synced first, it leaves the replay's syncs to
/// carry only the replay's own writes, as the program's carry only its own.
void syncToDisk(const QString& path) {
    // Opening for reading is enough for fsync, and it is the way that also works for a folder,
    // which replayedSave passes as well.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    if (!synced)
        throw Error("the copy " + path + " could not be synced");
}

} // namespace

// The order is fixed: copy the database, record the save, check it, then replay the record on the
// copy. The copy must come before the save, or the replay would meet rows that are already there.
Seconds replayedSave(db::Database& database, const std::function<void()>& save,
                     const std::function<void(db::Database& copy)>& stored) {
    const db::Location location = database.connection().location();
    if (location.engine != db::Location::Engine::Sqlite)
        throw Error("the program's statements are recorded only on SQLite");
    // Beside the database, so that the copy is normally on the same disk and its syncs cost the
    // same. The folder goes when the function ends, after the inner block has closed the
    // connections to the copy.
    QTemporaryDir aside(QFileInfo(location.address).path() + "/bare-XXXXXX");
    const QString copy = aside.filePath("before.sqlite");
    database.connection().change({"VACUUM INTO ?", {copy}});
    syncToDisk(copy);
    // The file's entry in its folder is synced separately from its contents.
    syncToDisk(aside.path());

    // An optional, so that tracing can be ended before the check: the queries of stored would
    // otherwise be recorded and replayed as part of the save.
    std::optional<StatementLog> log(location);
    save();
    const QStringList texts = log->texts(), expanded = log->expanded();
    log.reset();
    stored(database);

    std::vector<std::pair<int, BareValues>> statements;
    {
        BareConnection bare(db::Location::sqlite(copy));
        // The first commit to a new file also writes down the file and its folder, which the program's file did long
        // ago; a commit that changes nothing (the program leaves the version at 0) pays for that, untimed.
        bare.begin();
        bare.run(bare.prepare("PRAGMA user_version = 0"));
        bare.commit();
        std::map<QString, int> prepared;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const auto known = prepared.find(texts[i]);
            const int number = known != prepared.end() ? known->second : prepared[texts[i]] = bare.prepare(texts[i]);
            statements.emplace_back(number, boundValues(texts[i], expanded[i]));
        }
        // The replay opens no transaction of its own; what the program sent to begin and commit is
        // among the recorded statements. Preparing and reading the values are already done, so the
        // clock sees just the running.
        const Seconds time = timeOf([&] {
            for (const auto& [statement, values] : statements)
                bare.run(statement, values);
        });
        db::Database replayed(db::Location::sqlite(copy));
        // The check that the program's save passed is made on the copy too, to show that the
        // replay really stored the same document.
        stored(replayed);
        return time;
    }
}

QString BareConnection::journalMode() {
    return m_engine->journalMode();
}

} // namespace bench
