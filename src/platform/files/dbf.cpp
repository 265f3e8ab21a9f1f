#include "platform/files/dbf.h"

#include "platform/core/big5.h"
#include "platform/files/formats.h"
#include "platform/os/files.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace files {
namespace {

using Type = DbfField::Type;

namespace header {
constexpr int version = 0, changed = 1, rowCount = 4, length = 8, rowLength = 10, codePage = 29, size = 32;
} // namespace header

namespace descriptor {
constexpr int nameBytes = 11, type = 11, width = 16, decimals = 17, size = 32;
} // namespace descriptor

constexpr char plainVersion = 0x03;
constexpr char big5CodePage = 0x78;
constexpr char endOfFields = 0x0D;
constexpr char endOfFile = 0x1A;
constexpr char deletedMark = '*';
constexpr char liveMark = ' ';
constexpr int currencyScale = 4;
constexpr int lockWaitMs = 5000;
constexpr auto dateFormat = u"yyyyMMdd";

struct Layout {
    std::vector<DbfField> fields;
    qint64 rowCount = 0;
    qint64 firstRowAt = 0;
    qint64 rowLength = 0;

    qint64 rowAt(qint64 index) const { return firstRowAt + index * rowLength; }
    /// The whole rows that a file of `size` bytes holds, whether the head counts them or not.
    qint64 wholeRows(qint64 size) const { return std::max<qint64>(size - firstRowAt, 0) / rowLength; }
    /// The rows that the head counts, as far as a file of `size` bytes holds them: the head says what it will.
    qint64 rowsHeld(qint64 size) const { return std::min(wholeRows(size), rowCount); }
};

QByteArrayView beforeNul(QByteArrayView bytes) {
    return {bytes.begin(), std::ranges::find(bytes, '\0')};
}

DbfField fieldOf(QByteArrayView bytes) {
    return {.name = QString::fromLatin1(beforeNul(bytes.first(descriptor::nameBytes))).trimmed().toLower(),
            .type = static_cast<Type>(bytes[descriptor::type]),
            .width = littleEndian<quint8>(bytes, descriptor::width),
            .decimals = littleEndian<quint8>(bytes, descriptor::decimals)};
}

/// The format has no signature: a file is a table when its lengths agree with its fields. `file` may end after the
/// descriptors of the fields.
Layout headOf(QByteArrayView file) {
    if (file.size() < header::size)
        throw Error("這不是 DBF 資料檔,或檔案已損毀");
    Layout layout{.rowCount = littleEndian<quint32>(file, header::rowCount),
                  .firstRowAt = littleEndian<quint16>(file, header::length),
                  .rowLength = littleEndian<quint16>(file, header::rowLength)};
    const QByteArrayView head = file.first(std::min<qint64>(layout.firstRowAt, file.size()));
    qint64 length = sizeof liveMark;
    for (int at = header::size; at + descriptor::size <= head.size() && head[at] != endOfFields;
         at += descriptor::size) {
        layout.fields.push_back(fieldOf(head.sliced(at, descriptor::size)));
        length += layout.fields.back().width;
    }
    const auto hasNoWidth = [](const DbfField& field) { return field.width == 0; };
    if (layout.fields.empty() || length != layout.rowLength || std::ranges::any_of(layout.fields, hasNoWidth))
        throw Error("這不是 DBF 資料檔,或檔案已損毀");
    return layout;
}

/// A file read whole must hold the rows that its head counts, and no more: of rows that it does not count, nobody can
/// tell whether they are rows that its writer never counted or what is left of others.
Layout layoutOf(QByteArrayView file) {
    const Layout layout = headOf(file);
    if (layout.rowsHeld(file.size()) < layout.rowCount)
        damaged();
    if (const qint64 held = layout.wholeRows(file.size()); held > layout.rowCount)
        throw Error(
            QString("檔頭記載 %1 列,檔案中卻有 %2 列;無法確定哪些是資料,未讀取").arg(layout.rowCount).arg(held));
    return layout;
}

QString textOf(QByteArrayView bytes) {
    bytes = beforeNul(bytes);
    while (bytes.endsWith(' '))
        bytes.chop(1);
    if (const auto text = big5::decode(bytes))
        return *text;
    // Programs that count in bytes leave half a character at the end of a text that they cut.
    if (const auto text = big5::decode(bytes.chopped(1)))
        return big5::trimEnd(*text);
    throw Error("檔案中有不是 Big5 編碼的文字");
}

/// A number written as text; blanks are 0, as an empty number is. Some writers end it with NULs, as a C string ends,
/// and then nothing but NULs may follow the first. A digit finer than a figure keeps is refused, not dropped.
Decimal numberOf(const DbfField& field, QByteArrayView bytes) {
    const QByteArrayView written = beforeNul(bytes);
    const bool ends = std::ranges::all_of(bytes.sliced(written.size()), [](char c) { return c == '\0'; });
    const QString text = QString::fromLatin1(written).trimmed();
    if (ends && text.isEmpty())
        return {};
    if (const auto number = ends ? Decimal::parseExactly(text) : std::nullopt)
        return *number;
    if (ends && Decimal::parse(text))
        throw Error(
            QString("欄位 %1 的數字「%2」多於 %3 位小數,無法照原值讀入").arg(field.name, text).arg(Decimal::maxScale));
    throw Error(QString("欄位 %1 應為數字,卻是「%2」").arg(field.name, big5::shownBytes(bytes.trimmed())));
}

QDateTime dateTimeOf(QByteArrayView bytes) {
    const auto julianDay = littleEndian<qint32>(bytes, 0);
    const QTime time = QTime::fromMSecsSinceStartOfDay(littleEndian<qint32>(bytes, sizeof julianDay));
    const QDate date = QDate::fromJulianDay(julianDay);
    return date.year() >= 1 && date.year() <= 9999 ? QDateTime(date, time) : QDateTime();
}

Value valueOf(const DbfField& field, QByteArrayView bytes) {
    switch (field.type) {
    case Type::Text:
        return textOf(bytes);
    case Type::Number:
    case Type::Float:
        return numberOf(field, bytes);
    case Type::Date:
        return QDate::fromString(QString::fromLatin1(bytes), dateFormat);
    case Type::Logical:
        return QByteArray("TtYy").contains(bytes.front());
    case Type::Integer:
        return littleEndian<qint32>(bytes, 0);
    case Type::DateTime:
        return dateTimeOf(bytes);
    case Type::Currency:
        return Decimal::fromUnits(littleEndian<qint64>(bytes, 0), currencyScale);
    case Type::Double: // in some dialects the letter stands for a memo, which has another width
        return bytes.size() == sizeof(double) ? Value(numberCell(littleEndian<double>(bytes, 0)).number) : Value();
    }
    return {};
}

QByteArray blankOf(const DbfField& field) {
    constexpr int memoWidthInDigits = 10;
    const bool printable =
        QByteArray("CNFDL").contains(static_cast<char>(field.type)) || field.width == memoWidthInDigits;
    return {field.width, printable ? ' ' : '\0'};
}

QByteArray bytesOf(const DbfField& field, const Value& value) {
    if (value.isBlank())
        return blankOf(field);
    if (field.type == Type::Text && value.kind() == Value::Kind::Text)
        return big5::encode(big5::padRight(value.text(), field.width));
    if (field.type == Type::Date && value.kind() == Value::Kind::Date)
        return big5::encode(big5::padRight(value.date().toString(dateFormat), field.width));
    throw Error(QString("欄位 %1 的型態不符,無法寫入").arg(field.name));
}

QByteArray rowBytes(const std::vector<DbfField>& fields, const std::vector<Value>& values) {
    QByteArray bytes(1, liveMark);
    for (size_t i = 0; i < fields.size(); ++i)
        bytes += bytesOf(fields[i], values.at(i));
    return bytes;
}

/// The header's date of last change and, right behind it, the number of rows.
QByteArray stamp(qint64 rowCount) {
    const QDate today = QDate::currentDate();
    QByteArray bytes(header::length - header::changed, '\0');
    bytes[0] = static_cast<char>(today.year() - 1900);
    bytes[1] = static_cast<char>(today.month());
    bytes[2] = static_cast<char>(today.day());
    qToLittleEndian(static_cast<quint32>(rowCount), bytes.data() + header::rowCount - header::changed);
    return bytes;
}

QByteArray headBytes(const DbfTable& table) {
    QByteArray head(header::size, '\0');
    int rowLength = sizeof liveMark;
    for (const DbfField& field : table.fields) {
        QByteArray bytes =
            field.name.toUpper().toLatin1().left(descriptor::nameBytes - 1).leftJustified(descriptor::size, '\0');
        bytes[descriptor::type] = static_cast<char>(field.type);
        bytes[descriptor::width] = static_cast<char>(field.width);
        bytes[descriptor::decimals] = static_cast<char>(field.decimals);
        head += bytes;
        rowLength += field.width;
    }
    head += endOfFields;
    head[header::version] = plainVersion;
    head[header::codePage] = big5CodePage;
    std::ranges::copy(stamp(std::ssize(table.rows)), head.begin() + header::changed);
    qToLittleEndian(static_cast<quint16>(head.size()), head.data() + header::length);
    qToLittleEndian(static_cast<quint16>(rowLength), head.data() + header::rowLength);
    return head;
}

void writeAt(QFile& file, qint64 at, const QByteArray& bytes) {
    if (!file.seek(at) || file.write(bytes) != bytes.size() || !file.flush())
        throw Error("無法寫入:" + file.errorString());
}

} // namespace

std::optional<size_t> DbfTable::find(const QString& name) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

DbfTable parseDbf(QByteArrayView file) {
    const Layout layout = layoutOf(file);
    if (layout.rowCount * std::max<qint64>(std::ssize(layout.fields), 1) > mostDbfValues)
        throw Error(QString("超過 %L1 個欄位值,無法讀取").arg(mostDbfValues));
    DbfTable table{layout.fields};
    for (qint64 index = 0; index < layout.rowCount; ++index) {
        qint64 at = layout.rowAt(index);
        if (file[at++] == deletedMark)
            continue;
        std::vector<Value>& row = table.rows.emplace_back();
        for (const DbfField& field : layout.fields) {
            row.push_back(valueOf(field, file.sliced(at, field.width)));
            at += field.width;
        }
    }
    return table;
}

DbfTable readDbf(const QString& path) {
    const QByteArray file = os::readOutsideFile(path, os::largestImport);
    return naming(path, [&] { return parseDbf(file); });
}

void writeDbf(const QString& path, const DbfTable& table) {
    QByteArray file = headBytes(table);
    for (const std::vector<Value>& row : table.rows)
        file += rowBytes(table.fields, row);
    os::writeFile(path, file + endOfFile);
}

/// The head of a file opened for reading, which is then left at its first row.
static Layout headOf(QFile& file) {
    const QByteArray start = file.read(header::size);
    if (start.size() < header::size)
        throw Error("這不是 DBF 資料檔,或檔案已損毀");
    const qint64 rest = std::max<qint64>(littleEndian<quint16>(start, header::length) - header::size, 0);
    return headOf(start + file.read(rest));
}

/// Whether a file opened for reading ends in part of a row: in more than the mark of its end after its whole rows.
static bool endsInACutRow(QFile& file, const Layout& layout) {
    const qint64 end = layout.rowAt(layout.wholeRows(file.size()));
    char mark = 0;
    return file.size() > end + 1 ||
           (file.size() == end + 1 && (!file.seek(end) || !file.getChar(&mark) || mark != endOfFile));
}

/// The head of a file opened for reading, which must hold every row that it counts and end after a whole one. A row
/// goes after the last whole one, which its writer may have added before it counted it.
static Layout headToAppendTo(QFile& file) {
    const Layout layout = headOf(file);
    if (layout.wholeRows(file.size()) < layout.rowCount)
        damaged();
    if (endsInACutRow(file, layout))
        throw Error("最後一列不完整,無法在其後加入資料;寫入它的程式可能尚未寫完,請稍候再試");
    return layout;
}

/// The head of the file, read by `readHead` from the file opened for reading.
static Layout headAt(const QString& path, Layout (*readHead)(QFile&)) {
    return naming(path, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error("無法開啟:" + file.errorString());
        return readHead(file);
    });
}

std::vector<DbfField> dbfFields(const QString& path) {
    return headAt(path, headOf).fields;
}

std::vector<DbfField> appendableFields(const QString& path) {
    return headAt(path, headToAppendTo).fields;
}

DbfRows::DbfRows(const QString& path) : m_file(path) {
    naming(path, [&] {
        if (!QFileInfo(path).isFile())
            throw Error("不是一般的檔案,無法讀取");
        if (!m_file.open(QIODevice::ReadOnly))
            throw Error("無法開啟:" + m_file.errorString());
        const Layout layout = headOf(m_file);
        m_shape.fields = layout.fields;
        m_firstRowAt = layout.firstRowAt;
        m_rowLength = layout.rowLength;
        // A head that counts more rows than are there, whether the file was cut short or its writer has yet to
        // add the row that it counts, is read as far as the file goes.
        m_count = layout.rowsHeld(m_file.size());
        m_lastRowCut = layout.wholeRows(m_file.size()) < layout.rowCount && endsInACutRow(m_file, layout);
    });
}

bool DbfRows::next(std::vector<Value>& row) {
    constexpr qint64 blockBytes = 64 << 10;
    if (m_at.empty()) {
        qint64 at = sizeof liveMark;
        for (const DbfField& field : m_shape.fields) {
            m_at.push_back(at);
            at += field.width;
        }
        if (m_only.empty())
            for (size_t place = 0; place < m_shape.fields.size(); ++place)
                m_only.push_back(place);
    }
    for (; m_next < m_count; ++m_next) {
        const qint64 inBlock = (m_next - m_blockFirst) * m_rowLength;
        if (m_next < m_blockFirst || inBlock + m_rowLength > m_block.size()) {
            m_blockFirst = m_next;
            const qint64 rows = std::clamp<qint64>(blockBytes / m_rowLength, 1, m_count - m_next);
            if (!m_file.seek(m_firstRowAt + m_next * m_rowLength))
                return false;
            m_block = m_file.read(rows * m_rowLength);
            if (m_block.size() < m_rowLength)
                return false;
            --m_next; // and again from the block
            continue;
        }
        const QByteArrayView bytes = QByteArrayView(m_block).sliced(inBlock, m_rowLength);
        if (bytes.front() == deletedMark)
            continue;
        row.assign(m_shape.fields.size(), Value());
        try {
            for (const size_t place : m_only)
                row[place] = valueOf(m_shape.fields[place], bytes.sliced(m_at[place], m_shape.fields[place].width));
        } catch (const Error&) {
            ++m_unreadable;
            continue;
        }
        ++m_next;
        return true;
    }
    return false;
}

/// Where the row went.
static qint64 appendRow(const QString& path, const std::vector<std::pair<QString, Value>>& values) {
    return naming(path, [&] {
        QLockFile turn(path + ".lock");
        if (!turn.tryLock(lockWaitMs))
            throw Error("檔案正在使用中,或資料夾無法寫入");
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            throw Error("無法開啟:" + file.errorString());
        // Only the head is read: the host's tables grow for ever, and a row goes on at the end.
        const Layout layout = headToAppendTo(file);
        const qint64 rows = layout.wholeRows(file.size());

        const DbfTable shape{layout.fields};
        std::vector<Value> row(layout.fields.size());
        for (const auto& [name, value] : values) {
            const auto place = shape.find(name);
            if (!place)
                throw Error(QString("檔案中沒有欄位 %1").arg(name));
            row[*place] = value;
        }
        // The row first: a reader never sees a count that the file does not hold.
        writeAt(file, layout.rowAt(rows), rowBytes(layout.fields, row) + endOfFile);
        writeAt(file, header::changed, stamp(rows + 1));
        return layout.rowAt(rows);
    });
}

void appendToDbf(const QString& path, const std::vector<std::pair<QString, Value>>& values) {
    appendRow(path, values);
}

void appendToEachDbf(const QStringList& paths, const std::vector<std::pair<QString, Value>>& values) {
    std::vector<std::pair<QString, qint64>> added;
    try {
        for (const QString& path : paths)
            added.emplace_back(path, appendRow(path, values));
    } catch (const Error&) {
        // The row stays where it is, for others may have added theirs after it; marked, readers pass over it.
        for (const auto& [path, at] : added) {
            QLockFile turn(path + ".lock");
            QFile file(path);
            const bool marked = turn.tryLock(lockWaitMs) && file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
                                file.seek(at) && file.write(QByteArray(1, deletedMark)) == 1 && file.flush();
            if (!marked)
                qWarning("%s", qUtf8Printable(QDir::toNativeSeparators(path) +
                                              " 中剛加入的一列無法標為刪除:" + file.errorString()));
        }
        throw;
    }
}

} // namespace files
