#include "admin/file_repair.h"

#include "platform/os/files.h"
#include "runtime/dialogs.h"
#include "runtime/memory_file.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/workstation.h"

#include <QtEndian>

namespace admin {
namespace {

constexpr int tableHeaderSize = 32;
constexpr int smallestTable = 65;
constexpr int countOffset = 4;
constexpr int headerLengthOffset = 8;
constexpr int recordLengthOffset = 10;
constexpr char currentType = 0x30;
constexpr int memoHeaderSize = 8;
constexpr int blockSizeOffset = 6;
constexpr int mostBytes = 255;

/// By name, since a damaged one no longer looks like itself, and since merely closing it would drop our locks on it.
bool isOwnFile(const QString& file) {
    const QString name = QFileInfo(QFileInfo(file).canonicalFilePath()).fileName().toLower();
    return name.startsWith("quentrel.") || name.startsWith(".quentrel.") || name == rt::memoryFileName;
}

/// The repairs write into whatever they are given, and a script names the file.
bool isTableFile(const QString& file) {
    static const QStringList extensions{"dbf", "fpt", "dbt", "dbc", "dct"};
    return extensions.contains(QFileInfo(QFileInfo(file).canonicalFilePath()).suffix(), Qt::CaseInsensitive);
}

class RawFile {
public:
    explicit RawFile(const QString& path) : m_file(rt::resolvePath(path)) {}

    /// 0, or why it cannot be opened for reading and writing.
    int open() {
        if (!QFileInfo(m_file).isFile())
            return repair::notFound;
        const bool opened =
            isTableFile(name()) && !isOwnFile(name()) && m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
        return opened && !m_file.peek(tableHeaderSize).startsWith("SQLite format") ? 0 : repair::accessDenied;
    }

    QString name() const { return m_file.fileName(); }
    qint64 size() const { return m_file.size(); }

    QByteArray read(qint64 count) {
        m_file.seek(0);
        return m_file.read(count).leftJustified(count, '\0');
    }

    void write(qint64 offset, const QByteArray& bytes) {
        if (!m_file.seek(offset) || m_file.write(bytes) != bytes.size() || !m_file.flush())
            throw Error("無法寫入 " + QDir::toNativeSeparators(name()));
    }

private:
    QFile m_file;
};

class TableHeader {
public:
    explicit TableHeader(RawFile& file) : m_file(file), m_bytes(file.read(tableHeaderSize)) {}

    int type() const { return static_cast<uchar>(m_bytes.front()); }
    int length() const { return Word2Dec(m_bytes.mid(headerLengthOffset)); }
    int recordLength() const { return Word2Dec(m_bytes.mid(recordLengthOffset)); }

    bool hasKnownType() const {
        constexpr int known[] = {0x02, 0x03, 0x30, 0x31, 0x32, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
        return std::ranges::count(known, type()) > 0;
    }

    /// Whether the count had to be rewritten.
    bool mendCount() const {
        const auto held = static_cast<quint32>(std::max<qint64>(m_file.size() - length(), 0) / recordLength());
        if (held == qFromLittleEndian<quint32>(m_bytes.constData() + countOffset))
            return false;
        m_file.write(countOffset, Dec2Word(held & 0xFFFF) + Dec2Word(held >> 16));
        return true;
    }

private:
    RawFile& m_file;
    QByteArray m_bytes;
};

/// A script passes bytes as an ArrayBuffer, or as text with one character for each.
QByteArray bytesOf(const QVariant& argument) {
    return argument.typeId() == QMetaType::QByteArray ? argument.toByteArray() : argument.toString().toLatin1();
}

} // namespace

int UFIXDBF(const QString& path) {
    RawFile file(path);
    if (const int failure = file.open())
        return failure;
    if (file.size() < smallestTable)
        return repair::tooShort;
    const TableHeader header(file);
    if (!header.hasKnownType())
        return repair::unknownType;
    if (header.length() < smallestTable || header.length() > file.size())
        return repair::badHeaderLength;
    if (header.recordLength() == 0)
        return repair::noRecordLength;
    return header.mendCount() ? header.type() : 0;
}

int FixTable(QString path, bool keepCopy, bool showNotes) {
    const auto say = [showNotes](const QString& chinese, const QString& english) {
        if (showNotes)
            rt::msgbox(rt::tr(chinese, english));
    };
    if (path.trimmed().isEmpty()) {
        path = rt::chooseFile(rt::tr("選擇需要修復的表格", "Select need to fix table"),
                              rt::tr("表格名稱", "Table name") + " (*)", {}, rt::tr("選定", "Select"));
    }
    if (path.isEmpty())
        return repair::noFileNamed;
    RawFile file(path);
    if (file.open() != 0) {
        say("W表格開啟確誤!", "WTable open error!");
        return repair::notOpened;
    }
    if (keepCopy)
        os::writeFile(file.name().chopped(4) + ".FIX", file.read(file.size()));

    say("D------開始檢查文件錯誤\n1、檢查文件類型字節", "D------Start check the file error\n1、check file type");
    const TableHeader header(file);
    if (header.recordLength() == 0) {
        say("W記錄長度為 0,無法修復", "WThe record length is 0; the table cannot be repaired");
        return repair::beyondRepair;
    }
    int repairs = 0;
    if (!header.hasKnownType()) {
        file.write(0, QByteArray(1, currentType));
        ++repairs;
    }
    if (header.mendCount()) {
        say("D 2、檢查表記錄數目     錯誤！！已修復！", "D 2、Check the number of table records     error！！fiexed！");
        ++repairs;
    } else {
        say("D 2、檢查表記錄數目     正常", "D 2、Check the number of table records     normal");
    }
    const QString count = QString::number(repairs).rightJustified(5);
    if (repairs == 0)
        say("S檢查無誤,或無法修覆", "SCheck, or repair can not be covered");
    else
        say("S共修覆" + count + "個錯誤,修覆完成", "STotal fiexed" + count + "errors,revised cover is complete");
    return repairs;
}

int UFIXFPT(const QString& path) {
    RawFile file(path);
    if (const int failure = file.open())
        return failure;
    if (file.size() < memoHeaderSize)
        return repair::tooShort;
    const QByteArray storedSize = file.read(memoHeaderSize).mid(blockSizeOffset);
    const quint64 blockSize = std::max<quint64>(UnMSBLSB(storedSize), 1);
    // A partial last block counts, or the next memo would be written over it.
    const quint64 blocks = (file.size() + blockSize - 1) / blockSize;
    file.write(0, ToMSBLSB(blocks, 4) + ToMSBLSB(0, 2) + storedSize);
    return 0;
}

QByteArray Dec2Word(quint16 number) {
    QByteArray bytes = ToMSBLSB(number, 2);
    std::ranges::reverse(bytes);
    return bytes;
}

int Word2Dec(const QByteArray& bytes) {
    return qFromLittleEndian<quint16>(bytes.leftJustified(2, '\0').constData());
}

QByteArray ToMSBLSB(quint64 number, int byteCount) {
    QByteArray bytes;
    for (; bytes.size() < std::min(byteCount, mostBytes); number >>= 8)
        bytes.prepend(static_cast<char>(number & 0xFF));
    return bytes;
}

quint64 UnMSBLSB(const QByteArray& bytes) {
    quint64 number = 0;
    for (const char byte : bytes)
        number = number << 8 | static_cast<uchar>(byte);
    return number;
}

void errHandler(int number, const QString& message, const QString& code, const QString& program, int line) {
    rt::clearNotes();
    rt::msgbox(QString("DError number: %1\nError message: %2\nLine of code with error: %3\n"
                       "Line number of error: %4\nProgram with error: %5")
                   .arg(QString::number(number), message, code, QString::number(line), program));
}

void addRepairOperations() {
    using Given = const script::Arguments&;
    rt::addScriptOperation("UFIXDBF", [](Given given) { return UFIXDBF(given.text(0)); });
    rt::addScriptOperation("UFIXFPT", [](Given given) { return UFIXFPT(given.text(0)); });
    rt::addScriptOperation(
        "FixTable", [](Given given) { return FixTable(given.text(0), given.integer(1) == 1, given.integer(2) == 1); });
    rt::addScriptOperation("Dec2Word", [](Given given) { return Dec2Word(static_cast<quint16>(given.integer(0))); });
    rt::addScriptOperation("Word2Dec", [](Given given) { return Word2Dec(bytesOf(given.raw(0))); });
    rt::addScriptOperation("UnMSBLSB",
                           [](Given given) { return static_cast<double>(UnMSBLSB(bytesOf(given.raw(0)))); });
    rt::addScriptOperation("ToMSBLSB", [](Given given) {
        const bool isCounted = given.value(1).kind() == Value::Kind::Number;
        return ToMSBLSB(given.raw(0).toULongLong(), isCounted ? static_cast<int>(given.raw(1).toDouble()) : 1);
    });
    rt::addScriptOperation("errHandler", [](Given given) {
        errHandler(given.integer(0), given.text(1), given.text(2), given.text(3), given.integer(4));
        return QVariant();
    });
}

} // namespace admin
