/*
 * Runs statements through libpq on the connection that Qt's PostgreSQL driver has opened, and
 * gives the values that the driver would give. Question marks become $1, $2 and so on,
 * `Parameters` turns the values into texts, and `ServerStatements::run` prepares the statement
 * under a name, executes it and hands the result to `read` or `write`, which look at its fields
 * through `ResultRow`. An empty optional tells the caller to let Qt run the statement instead,
 * while errors come back in the driver's form. The functions are looked up once at run time, and
 * `over` gives no object without them, so the methods use them untested. Names of dropped
 * statements are kept until no transaction is open, when the server can be told to free them.
 */
#include "platform/db/engine/libpq.h"

#include "platform/core/error.h"
#include "platform/os/library.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlDriver>

#include <libpq-fe.h>

namespace db {
namespace {

constexpr os::Library libpq{"pq", 5};
// At this number all statements are forgotten and their names set aside for DEALLOCATE, which
// bounds what the server keeps for the session as well.
constexpr size_t mostStatements = 500;

/// The functions of libpq used here, each named as the library names it.
struct Functions {
    // The types are taken from the declarations in libpq's header, so the casts in `functions`
    // cannot drift from them; the addresses are found at run time.
    decltype(&::PQtransactionStatus) PQtransactionStatus;
    decltype(&::PQprepare) PQprepare;
    decltype(&::PQexecPrepared) PQexecPrepared;
    decltype(&::PQexec) PQexec;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQresultErrorField) PQresultErrorField;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQclear) PQclear;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQftype) PQftype;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQgetlength) PQgetlength;
    decltype(&::PQgetisnull) PQgetisnull;
    decltype(&::PQcmdTuples) PQcmdTuples;
    decltype(&::PQunescapeBytea) PQunescapeBytea;
    decltype(&::PQfreemem) PQfreemem;
};

/// Found once; null when one of them is missing.
const Functions* functions() {
    // The initialiser of a local static runs once, even with several threads. A failure is kept as
    // well, so the search is not repeated while the program runs.
    static const std::optional<Functions> found = []() -> std::optional<Functions> {
        Functions all{};
        const auto find = [](auto& function, const char* name) {
            // `function` is a reference to a member of `all`; without its reference, its type is
            // the pointer type to cast to.
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(libpq.resolve(name));
        };
        try {
            find(all.PQtransactionStatus, "PQtransactionStatus");
            find(all.PQprepare, "PQprepare");
            find(all.PQexecPrepared, "PQexecPrepared");
            find(all.PQexec, "PQexec");
            find(all.PQresultStatus, "PQresultStatus");
            find(all.PQresultErrorField, "PQresultErrorField");
            find(all.PQerrorMessage, "PQerrorMessage");
            find(all.PQclear, "PQclear");
            find(all.PQntuples, "PQntuples");
            find(all.PQftype, "PQftype");
            find(all.PQgetvalue, "PQgetvalue");
            find(all.PQgetlength, "PQgetlength");
            find(all.PQgetisnull, "PQgetisnull");
            find(all.PQcmdTuples, "PQcmdTuples");
            find(all.PQunescapeBytea, "PQunescapeBytea");
            find(all.PQfreemem, "PQfreemem");
        } catch (const Error&) {
            // One missing function gives up the whole set, so a caller tests one pointer and not
            // sixteen.
            return std::nullopt;
        }
        return all;
    }();
    return found ? &*found : nullptr;
}

/// The server's identities of the types that Qt's driver gives otherwise than as text.
enum TypeOid : Oid {
    // PostgreSQL's built-in types have fixed numbers, so they need no lookup on the server. A type
    // that is not listed here is read as text.
    boolOid = 16,
    byteaOid = 17,
    int8Oid = 20,
    int2Oid = 21,
    int4Oid = 23,
    regprocOid = 24,
    xidOid = 28,
    cidOid = 29,
    float4Oid = 700,
    float8Oid = 701,
    dateOid = 1082,
    timeOid = 1083,
    timestampOid = 1114,
    timestampTzOid = 1184,
    timeTzOid = 1266,
    numericOid = 1700,
};

/// The kind of value that Qt's driver makes of a field of the type.
int kindOf(Oid type) {
    switch (type) {
    case boolOid:
        return QMetaType::Bool;
    case int8Oid:
        return QMetaType::LongLong;
    case int2Oid:
    case int4Oid:
    case regprocOid:
    case xidOid:
    case cidOid:
        return QMetaType::Int;
    // A double cannot hold every numeric exactly, which is why `decoded` reads such a field from
    // its text.
    case numericOid:
    case float4Oid:
    case float8Oid:
        return QMetaType::Double;
    case dateOid:
        return QMetaType::QDate;
    case timeOid:
    case timeTzOid:
        return QMetaType::QTime;
    case timestampOid:
    case timestampTzOid:
        return QMetaType::QDateTime;
    case byteaOid:
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

/// As the driver reads a float or a numeric, which it gives as a double; null for a text it cannot read.
std::optional<double> toDouble(const char* text) {
    bool ok = false;
    // The bytes are not copied, so the text has to last through the call, as a field does while
    // its result is held.
    const double number = QByteArray::fromRawData(text, qstrlen(text)).toDouble(&ok);
    if (ok)
        return number;
    // The words in which the server writes the values that are not finite numbers.
    if (qstricmp(text, "NaN") == 0)
        return qQNaN();
    if (qstricmp(text, "Infinity") == 0)
        return qInf();
    if (qstricmp(text, "-Infinity") == 0)
        return -qInf();
    return std::nullopt;
}

/// One row of a result, whose fields are what Qt's driver would make of them.
class ResultRow : public StoredRow {
public:
    ResultRow(const Functions& pq, const PGresult* result) : m_pq(pq), m_result(result) {}
    void moveTo(int row) { m_row = row; }

    QVariant value(int field) const override {
        const Oid type = m_pq.PQftype(m_result, field);
        const int kind = kindOf(type);
        // A NULL keeps the kind of its field: it is a null value of, say, QDate, and not an
        // invalid variant.
        if (isNull(field))
            return QVariant(QMetaType(kind), nullptr);
        const char* text = m_pq.PQgetvalue(m_result, m_row, field);
        switch (kind) {
        case QMetaType::Bool:
            return text[0] == 't';
        case QMetaType::LongLong: {
            const QByteArray digits = QByteArray::fromRawData(text, qstrlen(text));
            // The sign decides the type: 5 becomes an unsigned value and -5 a signed one.
            return text[0] == '-' ? QVariant(digits.toLongLong()) : QVariant(digits.toULongLong());
        }
        case QMetaType::Int:
            return std::atoi(text);
        case QMetaType::Double: {
            const std::optional<double> number = toDouble(text);
            return number ? QVariant(*number) : QVariant();
        }
        case QMetaType::QDate:
            return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
        case QMetaType::QTime:
            return QTime::fromString(QString::fromLatin1(text), Qt::ISODate);
        case QMetaType::QDateTime: {
            QString time = QString::fromLatin1(text);
            // Anything shorter than yyyy-mm-dd is no point in time: the server's "infinity" has 8
            // characters and "-infinity" has 9. The test also keeps the index below within the
            // text.
            if (time.size() < 10)
                return QDateTime();
            // In 2024-05-15 08:30:00+08 the third character from the end is the plus, and the
            // offset becomes +08:00. In +05:30, or in a time without an offset, a colon stands
            // there and nothing is added.
            if (const QChar sign = time[time.size() - 3]; sign == u'-' || sign == u'+')
                time += ":00"; // an offset in whole hours, which ISO writes with its minutes
            return QDateTime::fromString(time, Qt::ISODate).toLocalTime();
        }
        case QMetaType::QByteArray: {
            size_t size = 0;
            unsigned char* bytes = m_pq.PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            // libpq allocated the bytes, so libpq has to free them. The array returned below has
            // copied them by the time this runs.
            const auto release = qScopeGuard([&] { m_pq.PQfreemem(bytes); });
            return QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
        }
        default:
            return QString::fromUtf8(text, m_pq.PQgetlength(m_result, m_row, field));
        }
    }

    /// As the dialect decodes the field, without the step through `QVariant` for the kinds that the columns keep.
    /// A number comes from the server's own text, so it stays exact even where it was not selected as text.
    Value decoded(const Dialect& dialect, const Column& column, int field) const override {
        const int kind = kindOf(m_pq.PQftype(m_result, field));
        // A field whose kind does not fit its column leaves the switch and takes the longer way
        // through `value` and the dialect at the end.
        switch (column.type()) {
        case Type::Text:
        case Type::Memo:
            if (kind == QMetaType::QString)
                return text(field);
            break;
        case Type::Integer:
            if (kind == QMetaType::Int)
                return isNull(field) ? 0 : std::atoi(m_pq.PQgetvalue(m_result, m_row, field));
            break;
        case Type::Logical:
            if (kind == QMetaType::Bool)
                return !isNull(field) && m_pq.PQgetvalue(m_result, m_row, field)[0] == 't';
            break;
        case Type::Number:
            if (kind == QMetaType::QString || m_pq.PQftype(m_result, field) == numericOid) {
                // The quick reading covers the common forms. NULL, longer numbers and other
                // spellings go through the column's own conversion.
                if (const std::optional<Decimal> number = plainNumber(field))
                    return *number;
                return column.converted(text(field));
            }
            break;
        case Type::Date:
            if (kind == QMetaType::QString || kind == QMetaType::QDate) {
                // As with numbers, a text that is not plainly yyyy-mm-dd is left to the column's
                // conversion.
                if (const std::optional<QDate> date = plainDate(field))
                    return *date;
                return column.converted(text(field));
            }
            break;
        case Type::DateTime:
            if (kind == QMetaType::QString)
                return column.converted(text(field));
            break;
        }
        return StoredRow::decoded(dialect, column, field);
    }

    RowId id() const override {
        // The short way is for a bigint that is not NULL; other types go through the variant.
        if (kindOf(m_pq.PQftype(m_result, 0)) != QMetaType::LongLong || isNull(0))
            return StoredRow::id();
        return std::strtoll(m_pq.PQgetvalue(m_result, m_row, 0), nullptr, 10);
    }

private:
    bool isNull(int field) const { return m_pq.PQgetisnull(m_result, m_row, field) == 1; }

    /// A number as the server writes one, with few enough digits to be counted in 64 bits; null for any other text.
    std::optional<Decimal> plainNumber(int field) const {
        // Seventeen digits stay below 10^17, well within 64 bits, so `units` cannot overflow.
        // Zeros in front count too: 0.05 has three digits.
        constexpr int mostDigits = 17;
        if (isNull(field))
            return std::nullopt;
        const char* text = m_pq.PQgetvalue(m_result, m_row, field);
        const bool negative = *text == '-';
        qint64 units = 0;
        int digits = 0;
        // From -12.50 the loop makes units 1250 and scale 2, and the result is fromUnits(-1250,
        // 2), with the last zero kept. Without a point the scale stays -1 and is raised to 0 at
        // the end.
        int scale = -1; // from the point on
        for (const char* c = text + (negative ? 1 : 0); *c; ++c) {
            // A point counts if a digit stands before it and no other point does. In .5 or 1.2.3
            // it falls through to the test for digits, which refuses the text.
            if (*c == '.' && scale < 0 && digits > 0) {
                scale = 0;
                continue;
            }
            if (*c < '0' || *c > '9' || ++digits > mostDigits)
                return std::nullopt;
            units = units * 10 + (*c - '0');
            scale += scale < 0 ? 0 : 1;
        }
        // Refuses an empty text, a lone minus, and a point with nothing after it, such as 12.
        if (digits == 0 || scale == 0)
            return std::nullopt;
        return Decimal::fromUnits(negative ? -units : units, std::max(scale, 0));
    }

    /// A date as the server writes one, yyyy-mm-dd; null for any other text.
    std::optional<QDate> plainDate(int field) const {
        // The length is tested first, so that the fixed positions below lie within the text. It
        // also turns away "infinity" and dates that end in BC.
        if (isNull(field) || m_pq.PQgetlength(m_result, m_row, field) != 10)
            return std::nullopt;
        const char* text = m_pq.PQgetvalue(m_result, m_row, field);
        // Reads the digits from `from` up to but without `to`, and gives -1 when one of the
        // characters is not a digit.
        const auto number = [&](int from, int to) {
            int value = 0;
            for (int i = from; i < to; ++i) {
                if (text[i] < '0' || text[i] > '9')
                    return -1;
                value = value * 10 + (text[i] - '0');
            }
            return value;
        };
        const int year = number(0, 4);
        const int month = number(5, 7);
        const int day = number(8, 10);
        // This tests the form alone: -1 marks a part that is not digits. A month 13 passes and
        // makes an invalid date below.
        if (text[4] != '-' || text[7] != '-' || year < 1 || month < 0 || day < 0)
            return std::nullopt;
        return QDate(year, month, day); // invalid where ISO's reading would fail
    }
    QString text(int field) const {
        if (isNull(field))
            return {};
        return QString::fromUtf8(m_pq.PQgetvalue(m_result, m_row, field), m_pq.PQgetlength(m_result, m_row, field));
    }

    const Functions& m_pq;
    // Held by `run`, which frees it after its callback, so a row must not be kept beyond that.
    const PGresult* m_result;
    // Stands on the first row from the start, which `write` relies on.
    int m_row = 0;
};

/// The values as the texts in which Qt's driver writes them into a statement, and so as the server reads them.
class Parameters {
public:
    /// False for a value of a kind that the driver writes otherwise.
    bool take(const QVariantList& values) {
        // Meant for one call on a new object. After false it is filled in part and must not be
        // used.
        m_texts.reserve(values.size());
        m_pointers.reserve(values.size());
        for (const QVariant& value : values) {
            if (isNull(value)) {
                // libpq takes a null pointer as NULL. It has no entry among the texts, so the two
                // vectors do not run in step.
                m_pointers.push_back(nullptr);
                continue;
            }
            switch (value.typeId()) {
            case QMetaType::QString: {
                const QString& text = *static_cast<const QString*>(value.constData());
                if (text.contains(QChar())) // it would end the text
                    return false;
                m_texts.push_back(text.toUtf8());
                break;
            }
            case QMetaType::QByteArray: // the form of bytea that the driver's escaping gives
                // The bytes 01 and ff become \x01ff.
                m_texts.push_back("\\x" + static_cast<const QByteArray*>(value.constData())->toHex());
                break;
            case QMetaType::Bool:
                m_texts.emplace_back(value.toBool() ? "true" : "false");
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
                m_texts.push_back(QByteArray::number(value.toLongLong()));
                break;
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                m_texts.push_back(QByteArray::number(value.toULongLong()));
                break;
            case QMetaType::QDate: {
                const QDate date = value.toDate();
                // ISO's form has four digits for the year, so other years are left to Qt.
                if (date.year() < 1 || date.year() > 9999)
                    return false;
                m_texts.push_back(date.toString(Qt::ISODate).toLatin1());
                break;
            }
            default:
                // Doubles and date-times, among others, end here. One such value sends the whole
                // statement to Qt.
                return false;
            }
            // An empty text gives a pointer to its closing zero byte, not a null pointer, and so
            // stays different from NULL.
            m_pointers.push_back(m_texts.back().constData());
        }
        return true;
    }

    int count() const { return static_cast<int>(m_pointers.size()); }
    const char* const* texts() const { return m_pointers.data(); }

private:
    /// What the driver writes as NULL.
    static bool isNull(const QVariant& value) {
        // A variant that holds a null string does not count as null itself in Qt 6, so the value
        // within is looked at as well.
        if (value.isNull())
            return true;
        switch (value.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(value.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(value.constData())->isNull();
        case QMetaType::QDate:
            return !static_cast<const QDate*>(value.constData())->isValid();
        default:
            return false;
        }
    }

    std::vector<QByteArray> m_texts; // no more than reserved, so none moves
    std::vector<const char*> m_pointers;
};

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Ties the result to PQclear, so it is freed on every way out, an exception from a row reader
// included.
Result held(const Functions& pq, PGresult* result) {
    return {result, pq.PQclear};
}

bool succeeded(const Functions& pq, const PGresult* result) {
    // For a null result, which libpq gives when it cannot even make one, the status is a fatal
    // error, so this answers false. A statement with RETURNING gives tuples, one without rows
    // gives command.
    const ExecStatusType status = pq.PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

QString stateOf(const Functions& pq, const PGresult* result) {
    return result ? QString::fromLatin1(pq.PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
}

/// In the form of the driver's own, so that the engine's `classify` reads it the same.
QSqlError errorOf(const Functions& pq, PGconn* connection, const PGresult* result, const QString& what) {
    // libpq keeps the message of the latest call on the connection, so this has to be read before
    // another command is sent.
    QString message = QString::fromUtf8(pq.PQerrorMessage(connection));
    const QString state = stateOf(pq, result);
    if (result)
        message += QString("(%1)").arg(state);
    return {"QPSQL: " + what, message, QSqlError::StatementError, state};
}

} // namespace

// Turns a = ? AND b = '?' AND c = ? into a = $1 AND b = '?' AND c = $2 and sets the count to 2.
// Quoted texts, quoted names and comments are copied as they stand.
QString numberedPlaceholders(const QString& text, int& count) {
    QString numbered;
    numbered.reserve(text.size() + text.size() / 8);
    count = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        qsizetype end = i; // the last character of a quoted text or comment that starts here
        if (c == u'\'' || c == u'"') {
            // In E'…', a backslash keeps the next character within the text.
            const bool escapes = c == u'\'' && i > 0 && (text[i - 1] == u'E' || text[i - 1] == u'e') &&
                                 (i == 1 || !(text[i - 2].isLetterOrNumber() || text[i - 2] == u'_'));
            // A doubled quote ends one quoted piece and starts the next, and both are copied
            // unchanged.
            for (end = i + 1; end < size && text[end] != c; ++end) {
                if (escapes && text[end] == u'\\')
                    ++end;
            }
        } else if (c == u'-' && next == u'-') {
            // The comment takes its line break with it; on the last line it runs to the end of the
            // text.
            end = text.indexOf(u'\n', i);
            if (end < 0)
                end = size - 1;
        } else if (c == u'/' && next == u'*') {
            int depth = 0; // the server's comments nest
            // Starts on the opening mark itself, which brings the depth to 1.
            for (end = i; end < size; ++end) {
                if (text[end] == u'/' && end + 1 < size && text[end + 1] == u'*') {
                    ++depth;
                    ++end;
                } else if (text[end] == u'*' && end + 1 < size && text[end + 1] == u'/') {
                    ++end;
                    if (--depth == 0)
                        break;
                }
            }
        } else if (c == u'?') {
            numbered += u'$' + QString::number(++count);
            continue;
        }
        // An unclosed quote or comment, or a backslash at the very end, leaves `end` beyond the
        // text.
        end = std::min(end, size - 1);
        // For an ordinary character `end` is still `i`, so exactly that one is copied.
        numbered += QStringView(text).mid(i, end - i + 1);
        i = end;
    }
    return numbered;
}

std::unique_ptr<ServerStatements> ServerStatements::over(const QSqlDatabase& handle) {
    const QVariant connection = handle.driver()->handle();
    // The driver declares the type by libpq's name for it, which the meta-type system spells as the structure's.
    const bool isLibpqs =
        qstrcmp(connection.typeName(), "PGconn*") == 0 || qstrcmp(connection.typeName(), "pg_conn*") == 0;
    // Null sends the caller back to Qt's own way, whether the driver is another one or the library
    // lacks a function.
    if (!isLibpqs || !functions())
        return nullptr;
    // The connection stays Qt's: it is borrowed here, and this object must not be used once the
    // handle is closed.
    PGconn* native = *static_cast<PGconn* const*>(connection.constData());
    return native ? std::unique_ptr<ServerStatements>(new ServerStatements(native)) : nullptr;
}

// Sends nothing to the server, so it can be called within a transaction; the names wait for
// `deallocateForgotten`.
void ServerStatements::forget() {
    for (auto& [text, statement] : m_prepared)
        m_forgotten << statement.name;
    m_prepared.clear();
}

/// Only outside a transaction, where a failure cannot end one.
void ServerStatements::deallocateForgotten() {
    const Functions& pq = *functions();
    auto* connection = static_cast<PGconn*>(m_connection);
    if (m_forgotten.isEmpty() || pq.PQtransactionStatus(connection) != PQTRANS_IDLE)
        return;
    QByteArray statements;
    for (const QByteArray& name : std::as_const(m_forgotten))
        statements += "DEALLOCATE " + name + ';';
    // The outcome is not looked at: the serial number keeps new statements from taking an old
    // name, so one left over is in nobody's way.
    pq.PQclear(pq.PQexec(connection, statements.constData()));
    m_forgotten.clear();
}

const ServerStatements::Prepared* ServerStatements::prepared(const QString& text, QSqlError& error) {
    if (const auto found = m_prepared.find(text); found != m_prepared.end())
        return &found->second;
    const Functions& pq = *functions();
    auto* connection = static_cast<PGconn*>(m_connection);
    // Forgotten before the call below, so that outside a transaction the old statements are freed
    // before the new one is made.
    if (m_prepared.size() >= mostStatements)
        forget();
    deallocateForgotten();
    // The number goes up and is not reset by `forget`, so a new statement cannot clash with one
    // that still waits to be freed.
    Prepared statement{"quentrel_" + QByteArray::number(++m_serial)};
    const QByteArray numbered = numberedPlaceholders(text, statement.parameters).toUtf8();
    // No parameter types are given, so the server infers them from the statement and reads the
    // texts accordingly.
    const Result result = held(pq, pq.PQprepare(connection, statement.name.constData(), numbered.constData(), 0, {}));
    if (!succeeded(pq, result.get())) {
        error = errorOf(pq, connection, result.get(), "Unable to prepare statement");
        return nullptr;
    }
    return &m_prepared.emplace(text, std::move(statement)).first->second;
}

std::optional<QSqlError> ServerStatements::run(const QString& text, const QVariantList& values, const ResultUser& use) {
    const Functions& pq = *functions();
    auto* connection = static_cast<PGconn*>(m_connection);
    const PGTransactionStatusType status = pq.PQtransactionStatus(connection);
    Parameters parameters;
    // A connection that is busy with another command, or broken, is left to Qt, as are values that
    // `take` refuses.
    if (status == PQTRANS_ACTIVE || status == PQTRANS_UNKNOWN || !parameters.take(values))
        return std::nullopt;
    // Goes round at most twice: the second time with a statement prepared anew after an outdated
    // plan.
    for (int attempt = 0;; ++attempt) {
        QSqlError error;
        const Prepared* statement = prepared(text, error);
        if (!statement)
            return error;
        if (statement->parameters != parameters.count())
            return std::nullopt; // Qt tells what is wrong
        // The null lengths and formats mean that the values are texts, and the final 0 asks for
        // the result as text, which `ResultRow` expects.
        const Result result = held(pq, pq.PQexecPrepared(connection, statement->name.constData(), parameters.count(),
                                                         parameters.texts(), nullptr, nullptr, 0));
        if (succeeded(pq, result.get())) {
            use(result.get());
            // An invalid error within the optional means success; an empty optional would make Qt
            // run the statement a second time.
            return QSqlError();
        }
        // A change of structure makes the server refuse a plan whose rows would now look different. Outside a
        // transaction, the statement is prepared anew; within one, the failure has already ended it.
        const bool planOutdated = stateOf(pq, result.get()) == "0A000";
        if (planOutdated) {
            // Done even when there is no second attempt, so that the next call prepares anew. The
            // name is copied before the erase destroys it.
            m_forgotten << statement->name;
            m_prepared.erase(text);
        }
        if (!planOutdated || attempt > 0 || pq.PQtransactionStatus(connection) != PQTRANS_IDLE)
            return errorOf(pq, connection, result.get(), "Unable to create query");
    }
}

std::optional<QSqlError> ServerStatements::read(const QString& text, const QVariantList& values,
                                                const Connection::RowReader& eachRow) {
    const Functions& pq = *functions();
    // libpq has gathered the whole result before the first row is handed over, so an error of the
    // statement shows before `eachRow` has seen anything.
    return run(text, values, [&](const void* result) {
        const auto* rows = static_cast<const PGresult*>(result);
        ResultRow row(pq, rows);
        for (int i = 0, count = pq.PQntuples(rows); i < count; ++i) {
            row.moveTo(i);
            eachRow(row);
        }
    });
}

std::optional<QSqlError> ServerStatements::write(const QString& text, const QVariantList& values, int& changed,
                                                 RowId& id) {
    const Functions& pq = *functions();
    return run(text, values, [&](const void* result) {
        const auto* done = static_cast<const PGresult*>(result);
        // libpq gives the count as text, "3" for three rows, and an empty one for a command such
        // as COMMIT, which becomes 0. Its parameter is declared without const, hence the cast.
        changed = QByteArray(pq.PQcmdTuples(const_cast<PGresult*>(done))).toInt();
        // The identity is the first field of the row that RETURNING gives; without a row it is 0.
        const bool givesRow = pq.PQresultStatus(done) == PGRES_TUPLES_OK && pq.PQntuples(done) > 0;
        id = givesRow ? ResultRow(pq, done).value(0).toLongLong() : 0;
    });
}

} // namespace db
