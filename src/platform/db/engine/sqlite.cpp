// The firm's data in one SQLite file.
#include "platform/core/big5.h"
#include "platform/db/engine/connection.h"
#include "platform/db/engine/file_aside.h"
#include "platform/db/engine/sqlite_functions.h"
#include "platform/db/engine/statements.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlResult>
#include <QStringDecoder>

#include <sqlite3.h>

#include <cstring>

namespace db {
namespace {

constexpr int applicationId = 0x51544C31; // marks the file as ours
constexpr int busyMilliseconds = 40;      // the longest that the window goes without its events
constexpr int presenceMilliseconds = 1000;
/// Text as the file holds it, where every value is kept or refused: a byte-order mark that begins it is a character
/// of it, which the decoder would otherwise leave out.
constexpr QStringDecoder::Flags asStored = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;

/// Numbers are whole multiples of their last decimal, because SQLite's own decimals are binary fractions. Dates are
/// ISO text, the empty date empty text.
class SqliteDialect : public Dialect {
public:
    QString identityType() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }

    QString typeOf(const Column& column) const override {
        const QString name = typeNames().at(static_cast<int>(column.type()));
        if (column.type() == Type::Number)
            return QString("%1(%2,%3)").arg(name).arg(column.width()).arg(column.scale());
        return column.type() == Type::Text ? QString("%1(%2)").arg(name).arg(column.width()) : name;
    }

    ColumnDefinition definition(const QString& name, const QString& type) const override {
        static const QRegularExpression form(R"(^(\w+)(?:\((\d+)(?:,(\d))?\))?$)");
        const auto parts = form.match(type);
        const auto known = typeNames().indexOf(parts.captured(1));
        if (known < 0)
            return {name, Type::Memo};
        return {name, static_cast<Type>(known), parts.captured(2).toInt(), parts.captured(3).toInt()};
    }

    QVariant encode(const Column& column, const Value& value) const override {
        if (column.type() == Type::Number || column.type() == Type::Integer || column.type() == Type::Logical)
            return value.number().toUnits(column.scale());
        return neverNull(value.toString());
    }

    Value decode(const Column& column, const QVariant& stored) const override {
        if (!storesUnits(column))
            return fromText(column, stored.toString());
        if (stored.isNull() || stored.typeId() == QMetaType::LongLong)
            return fromUnits(column, stored.toLongLong());
        return fromOther(column, stored);
    }

    /// Numbers and logicals are kept as whole units, everything else as text.
    static bool storesUnits(const Column& column) {
        return column.type() == Type::Number || column.type() == Type::Integer || column.type() == Type::Logical;
    }
    static Value fromUnits(const Column& column, qint64 units) {
        if (column.type() == Type::Logical)
            return units != 0;
        return Decimal::fromUnits(units, column.scale());
    }
    /// A date that is not written as the engine writes one stays the text it is, as `fromOther` keeps it.
    static Value fromText(const Column& column, QString text) {
        if (column.type() != Type::Date && column.type() != Type::DateTime)
            return std::move(text);
        Value date = storedMoment(column, text);
        return date.isBlank() && !QStringView(text).trimmed().isEmpty() ? Value(std::move(text)) : date;
    }
    /// What a field of whole units holds that is no whole number, as a file changed by hand may: a fraction of a
    /// unit, text, or bytes. It is the figure that it means where it is one, and otherwise the text that it is, which
    /// no field of numbers reads, so that a copy refuses it as it was found rather than taking it for 0.
    static Value fromOther(const Column& column, const QVariant& stored) {
        QString found;
        if (stored.typeId() == QMetaType::Double) {
            found = QString::number(stored.toDouble(), 'g', QLocale::FloatingPointShortest);
        } else if (stored.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = stored.toByteArray();
            QStringDecoder decoder(QStringDecoder::Utf8, asStored);
            found = decoder.decode(bytes);
            if (decoder.hasError())
                found = big5::shownBytes(bytes);
        } else {
            found = stored.toString();
        }
        if (const auto units = Decimal::parseExactly(found)) {
            try {
                return *units * Decimal::fromUnits(1, column.scale());
            } catch (const ArithmeticError&) {
                // too large to be a figure: it stays the text it is
            }
        }
        return found;
    }

    QString atScale(const Column& column, const QString& field, int scale) const override {
        return scale == column.scale() ? field : field + " * 1" + QString(scale - column.scale(), u'0');
    }

    QString positionFunction() const override { return "instr"; }
    QString patternTest() const override { return " GLOB ?"; } // LIKE ignores case here
    QString pattern(const QString& like) const override {
        QString glob = like;
        glob.replace(u'[', "[[]").replace(u'*', "[*]").replace(u'?', "[?]");
        return glob.replace(u'%', u'*').replace(u'_', u'?');
    }
    bool indexesEndInIdentity() const override { return true; }
    QString returningIdentity() const override { return {}; }

    Sql listObjects() const override {
        return {"SELECT name, type = 'table' FROM sqlite_master WHERE type IN ('table', 'index') "
                "AND substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid"};
    }
    Sql listFields(const QString& table) const override {
        return {"SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {table}};
    }

private:
    /// In the order of `Type`. SQLite stores as text what has CHAR or TEXT in its type, as an integer what has INT.
    static const QStringList& typeNames() {
        static const QStringList names{"VARCHAR",   "TEXT",          "SCALED_INT", "INTEGER",
                                       "DATE_TEXT", "DATETIME_TEXT", "BOOLEAN"};
        return names;
    }
};

void big5Function(sqlite3_context* context, int, sqlite3_value** arguments) noexcept {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!text)
        return sqlite3_result_null(context);
    const int size = sqlite3_value_bytes(arguments[0]);
    const auto isAscii = [](char c) { return static_cast<uchar>(c) < 0x80; };
    if (std::all_of(text, text + size, isAscii) && (size == 0 || text[size - 1] != ' '))
        return sqlite3_result_blob(context, text, size, SQLITE_TRANSIENT);
    try {
        const QByteArray key = big5::sortKey(QString::fromUtf8(text, size));
        sqlite3_result_blob(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

using NativeHandle = std::unique_ptr<sqlite3, decltype([](sqlite3* handle) { sqlite3_close(handle); })>;

/// Opens a file, and makes it when it is missing. What goes wrong shows in the first statement.
NativeHandle openNative(const QString& file) {
    sqlite3* handle = nullptr;
    sqlite3_open(file.toUtf8().constData(), &handle);
    return NativeHandle(handle);
}

int executeNative(const NativeHandle& handle, const QByteArray& statements) {
    return sqlite3_exec(handle.get(), statements.constData(), nullptr, nullptr, nullptr);
}

/// The presence lock is a transaction kept open on an empty database beside the data. So it works wherever SQLite's
/// own locks do, a killed program lets go of it, and it outlasts the swap of the data file.
class PresenceLock {
public:
    /// A presence under a name of its own lies in a file of its own, named by the name's hash.
    explicit PresenceLock(const QString& dataFile, const QString& name = {})
        : m_handle(openNative(fileBeside(dataFile, name))) {}

    int share() {
        sqlite3_busy_timeout(m_handle.get(), presenceMilliseconds);
        return take("BEGIN; SELECT count(*) FROM sqlite_master");
    }
    int takeExclusively() {
        sqlite3_busy_timeout(m_handle.get(), 0);
        return take("PRAGMA journal_mode = MEMORY; BEGIN EXCLUSIVE");
    }
    /// Whether anybody holds the lock in either form, which it does not wait for.
    bool isFree() {
        sqlite3_busy_timeout(m_handle.get(), 0);
        const int result = take("PRAGMA journal_mode = MEMORY; BEGIN EXCLUSIVE");
        executeNative(m_handle, "ROLLBACK");
        return result == SQLITE_OK;
    }
    /// Keeps out only those who ask the same.
    int reserve() {
        sqlite3_busy_timeout(m_handle.get(), 10 * presenceMilliseconds);
        return take("PRAGMA journal_mode = MEMORY; BEGIN IMMEDIATE");
    }

private:
    /// Hidden, because a program that so much as reads the file while copying a folder loses its lock on it.
    static QString fileBeside(const QString& dataFile, const QString& name) {
        const QFileInfo data(realPath(dataFile));
        const QString own = name.isEmpty() ? QString() : u'-' + hashOf(name);
        return data.dir().filePath(u'.' + data.fileName() + "-presence" + own);
    }
    static QString hashOf(const QString& name) {
        return QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    }

    int take(const char* statements) {
        executeNative(m_handle, "ROLLBACK");
        return executeNative(m_handle, statements);
    }

    NativeHandle m_handle;
};

class SqliteConnection : public Connection {
public:
    SqliteConnection(Location location, Access access) : Connection(std::move(location), access, "QSQLITE") {}

    const Dialect& dialect() const override { return m_dialect; }
    void reindex(const QString& table) override { execute("REINDEX " + quoted(table), table); }
    void compact() override { execute("VACUUM"); }

    QStringList findDamage() override {
        QStringList findings;
        select({"PRAGMA integrity_check"}, [&](const StoredRow& row) { findings << row.value(0).toString(); });
        findings.removeAll("ok");
        return findings;
    }

private:
    const QString& file() const { return location().address; }
    sqlite3* native() const { return *static_cast<sqlite3* const*>(handle().driver()->handle().constData()); }

    void connect() override {
        const bool mayCreate = access() == Access::Create || access() == Access::Scratch;
        const QFileInfo found(file());
        if (mayCreate && !found.exists() && !found.isSymLink())
            createFile();
        if (!QFileInfo(file()).isFile())
            throw Failure("找不到資料檔 " + QDir::toNativeSeparators(file()));
        if (!m_presence && (access() == Access::Work || access() == Access::Create))
            takePresence();
        openFile();
    }

    /// The file appears whole or not at all, so an empty one is always a damaged one.
    void createFile() const {
        QDir().mkpath(QFileInfo(file()).path());
        std::optional<PresenceLock> oneAtATime;
        if (access() == Access::Create) {
            if (const int result = oneAtATime.emplace(file()).reserve(); result != SQLITE_OK)
                raise(troubleOf(result), file());
            if (QFile::exists(file()))
                return;
        }
        FileAside aside(file());
        const QByteArray mark = "PRAGMA application_id = " + QByteArray::number(applicationId);
        if (const int result = executeNative(openNative(aside.path()), mark); result != SQLITE_OK)
            raise(troubleOf(result), file());
        aside.swapIn();
    }

    void openFile() {
        handle().setDatabaseName(file());
        handle().setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMilliseconds));
        if (!handle().open() || (access() != Access::Read && sqlite3_db_readonly(native(), "main") == 1))
            raise(Trouble::ReadOnly, file());
        // Otherwise the quoted name of a missing field would be taken for a text.
        sqlite3_db_config(native(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(native(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        addFunctions(native());
        // FULL does not wait for the journal's removal, so a power cut could still undo a save that was reported done.
        execute("PRAGMA synchronous = EXTRA");
        scalar({"SELECT count(*) FROM sqlite_master"});
        if (scalar({"PRAGMA application_id"}).toInt() != applicationId)
            raise(Trouble::Damaged, {});
    }

    void takePresence() {
        m_presence.emplace(file());
        keepPresence(m_presence->share());
    }

    /// Without the lock, the data file may be swapped under us: it must be opened anew.
    void keepPresence(int result) {
        if (result == SQLITE_OK)
            return;
        m_presence.reset();
        close();
        if (troubleOf(result) == Trouble::Busy)
            raiseUnderMaintenance();
        raise(Trouble::ReadOnly, QFileInfo(file()).path());
    }

    void takeNamed(const QString& name) override {
        PresenceLock named(file(), name);
        if (const int result = named.share(); result != SQLITE_OK)
            raise(troubleOf(result), QFileInfo(file()).path());
        m_named.insert_or_assign(name, std::move(named));
    }
    void leaveNamed(const QString& name) override { m_named.erase(name); }
    bool namedIsFree(const QString& name) override {
        PresenceLock named(file(), name);
        return named.isFree();
    }

    bool tryExclusiveUse() override {
        if (m_presence->takeExclusively() == SQLITE_OK)
            return true;
        shareAgain();
        return false;
    }

    void shareAgain() override {
        // The lock is let go for an instant between its two forms, in which another may have done its maintenance.
        if (!inTransaction())
            close();
        keepPresence(m_presence->share());
    }

    static Trouble troubleOf(int code) {
        constexpr int primaryCode = 0xFF;
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
            return Trouble::RepeatedKey;
        switch (code & primaryCode) {
        case SQLITE_BUSY:
            return Trouble::Busy;
        case SQLITE_CONSTRAINT:
            return Trouble::Refused;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Trouble::Damaged;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return Trouble::ReadOnly;
        case SQLITE_FULL:
        case SQLITE_IOERR:
            return Trouble::DiskFull;
        default:
            return Trouble::Other;
        }
    }

    Trouble classify(const QSqlError& error) const override { return troubleOf(error.nativeErrorCode().toInt()); }

    /// The engine's statement behind Qt's, with the values bound; null when Qt must bind them.
    static sqlite3_stmt* boundDirectly(QSqlQuery& prepared, const QVariantList& values, bool givesRows) {
        const QVariant statementHandle = prepared.result()->handle();
        if (qstrcmp(statementHandle.typeName(), "sqlite3_stmt*") != 0)
            return nullptr;
        sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(statementHandle.constData());
        const auto isBound = [](const QVariant& value) {
            const int type = value.typeId();
            return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::QString ||
                   type == QMetaType::QByteArray;
        };
        if (!statement || (sqlite3_column_count(statement) > 0) != givesRows ||
            sqlite3_bind_parameter_count(statement) != values.size() || !std::ranges::all_of(values, isBound))
            return nullptr;
        sqlite3_reset(statement);
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& value = values[i];
            if (value.typeId() == QMetaType::QString) {
                const QString& text = *static_cast<const QString*>(value.constData());
                sqlite3_bind_text16(statement, i + 1, text.utf16(), static_cast<int>(text.size() * sizeof(QChar)),
                                    SQLITE_STATIC);
            } else if (value.typeId() == QMetaType::QByteArray) { // a sort key, which Qt too binds as bytes
                const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
                sqlite3_bind_blob(statement, i + 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_int64(statement, i + 1, value.toLongLong());
            }
        }
        return statement;
    }

    QSqlError errorOfStep() const {
        return QSqlError("Unable to execute statement", QString::fromUtf8(sqlite3_errmsg(native())),
                         QSqlError::StatementError, QString::number(sqlite3_extended_errcode(native())));
    }

    static void unbind(sqlite3_stmt* statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement); // the texts belong to the values, which go now
    }

    std::optional<QSqlError> writeDirectly(QSqlQuery& prepared, const QVariantList& values, Written& written) override {
        sqlite3_stmt* statement = boundDirectly(prepared, values, false);
        if (!statement)
            return std::nullopt;
        const int result = sqlite3_step(statement);
        QSqlError error;
        if (result == SQLITE_DONE) {
            written.changed = sqlite3_changes(native());
            written.id = sqlite3_last_insert_rowid(native());
        } else {
            error = errorOfStep();
        }
        unbind(statement);
        return error;
    }

    /// A field as Qt would give it, without Qt's copy of the whole row.
    class SteppedRow : public StoredRow {
    public:
        /// The source of a copy gives text as it holds it or not at all: bytes that are no UTF-8 are refused by the
        /// field's name rather than read as other characters.
        SteppedRow(sqlite3_stmt* statement, bool asFound) : m_statement(statement), m_asFound(asFound) {}

        QVariant value(int field) const override {
            switch (sqlite3_column_type(m_statement, field)) {
            case SQLITE_INTEGER:
                return QVariant(static_cast<qint64>(sqlite3_column_int64(m_statement, field)));
            case SQLITE_FLOAT:
                return sqlite3_column_double(m_statement, field);
            case SQLITE_NULL:
                return {};
            case SQLITE_BLOB:
                return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, field)),
                                  sqlite3_column_bytes(m_statement, field));
            default:
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, field)),
                                         sqlite3_column_bytes(m_statement, field));
            }
        }

        /// Straight from the engine's own value where it is of the kind the column keeps, as `decode` would give it.
        /// The field's value is read through the engine's own object for it, which asks for no lock on each call:
        /// a connection is used by one thread.
        Value decoded(const Dialect& dialect, const Column& column, int field) const override {
            sqlite3_value* stored = sqlite3_column_value(m_statement, field);
            const int kind = sqlite3_value_type(stored);
            if (SqliteDialect::storesUnits(column)) {
                if (kind == SQLITE_INTEGER || kind == SQLITE_NULL)
                    return SqliteDialect::fromUnits(column, sqlite3_value_int64(stored));
                if (kind == SQLITE_TEXT) { // as its bytes, which need not be UTF-8
                    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(stored));
                    return SqliteDialect::fromOther(column, QByteArray(bytes, sqlite3_value_bytes(stored)));
                }
            } else if (kind == SQLITE_NULL) {
                return SqliteDialect::fromText(column, QString());
            } else if (kind == SQLITE_TEXT || (kind == SQLITE_BLOB && m_asFound)) {
                // Most text fields of a line are empty, and the engine knows that without giving out their text.
                static const QString empty = QString::fromUtf8("", 0);
                const int bytes = sqlite3_value_bytes(stored);
                if (bytes == 0)
                    return SqliteDialect::fromText(column, empty);
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
                return SqliteDialect::fromText(column, textOf(column, field, text, bytes));
            }
            return StoredRow::decoded(dialect, column, field);
        }
        RowId id() const override { return sqlite3_column_int64(m_statement, 0); }

    private:
        /// A field's text. Rows read together often say the same in a field, such as a document's lines its number,
        /// and then share the text last made for it.
        QString textOf(const Column& column, int field, const char* text, int bytes) const {
            if (std::ssize(m_last) <= field)
                m_last.resize(field + 1);
            auto& [read, made] = m_last[field];
            if (read.size() != bytes || std::memcmp(read.constData(), text, bytes) != 0) {
                read.resize(bytes); // within the room it has: a field that differs in each row only copies its bytes
                std::memcpy(read.data(), text, bytes);
                QStringDecoder decoder(QStringDecoder::Utf8,
                                       m_asFound ? asStored : QStringDecoder::Flags(QStringDecoder::Flag::Stateless));
                made = decoder.decode(QByteArrayView(text, bytes));
                if (decoder.hasError() && m_asFound) {
                    read.clear();
                    refuseText(column, QByteArrayView(text, bytes));
                }
            }
            return made;
        }

        sqlite3_stmt* m_statement;
        bool m_asFound;
        mutable std::vector<std::pair<QByteArray, QString>> m_last; // by field: the bytes last read, and their text
    };

    std::optional<QSqlError> readDirectly(QSqlQuery& prepared, const QVariantList& values,
                                          const RowReader& eachRow) override {
        sqlite3_stmt* statement = boundDirectly(prepared, values, true);
        if (!statement)
            return std::nullopt;
        const auto finish = qScopeGuard([&] { unbind(statement); });
        const SteppedRow row(statement, access() == Access::Read);
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW)
            eachRow(row);
        return result == SQLITE_DONE ? QSqlError() : errorOfStep();
    }

    bool tryBegin() override { return tryControl("BEGIN IMMEDIATE"); }
    void startSnapshot() override { control("BEGIN"); }
    bool preparesControl() const override { return true; }
    bool transactionEnded() const override { return sqlite3_get_autocommit(native()) != 0; }

    SqliteDialect m_dialect;
    std::optional<PresenceLock> m_presence;
    std::unordered_map<QString, PresenceLock> m_named; // kept apart from the data, as the presence lock is
};

} // namespace

void addFunctions(sqlite3* handle) {
    sqlite3_create_function(handle, "big5", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                            big5Function, nullptr, nullptr);
}

std::unique_ptr<Connection> sqliteConnection(Location location, Access access) {
    return std::make_unique<SqliteConnection>(std::move(location), access);
}

} // namespace db
