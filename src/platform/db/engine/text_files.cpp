/*
 * Reads and writes a data set as tab-separated UTF-8 text, a file for each table, beside a record
 * of row counts and SHA-256 sums. Reading happens wholly while TextFiles is constructed: the
 * record is loaded, then each file is compared with it and parsed into rows, and a fault throws
 * Failure before a data set exists. Saving gathers a table's pages, replaces or removes its file,
 * and writes the record after the last table. Tabs and line ends within values are escaped, so
 * that raw ones can mark cells and lines.
 */
#include "platform/db/engine/text_files.h"

#include "platform/os/files.h"

#include <QCryptographicHash>
#include <QSaveFile>
#include <QStringDecoder>

namespace db {
namespace {

constexpr auto extension = ".tsv";
constexpr auto recordName = "checksums.txt";
constexpr auto identityName = "row_id";
// The two strings pair up by position: a tab, at 1, is written as a backslash and the t at 1. The
// backslash must be among them, or a value that holds a backslash and a t would come back as a
// tab.
constexpr QStringView specials = u"\\\t\n\r";
constexpr QStringView escapeLetters = u"\\tnr";

QString escaped(const QString& text) {
    QString cell;
    for (const QChar c : text) {
        if (const qsizetype special = specials.indexOf(c); special >= 0)
            cell.append(u'\\').append(escapeLetters[special]);
        else
            cell += c;
    }
    return cell;
}

QString unescaped(const QString& cell) {
    QString text;
    for (qsizetype at = 0; at < cell.size(); ++at) {
        // A backslash at the end of the cell, or before a letter that is no escape, stands for
        // itself: C:\dir is read as typed.
        const qsizetype special = cell[at] == u'\\' && at + 1 < cell.size() ? escapeLetters.indexOf(cell[at + 1]) : -1;
        text += special < 0 ? cell[at] : specials[special];
        // Steps over the letter too, so that an escaped backslash followed by t gives a backslash
        // and a t, not a tab.
        at += special < 0 ? 0 : 1;
    }
    return text;
}

[[noreturn]] void complain(const QString& file, const QString& fault) {
    throw Failure("資料檔 " + QDir::toNativeSeparators(file) + u' ' + fault);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        complain(path, "無法讀取");
    return file.readAll();
}

/// A file's rows are its lines after the first that hold anything, each with its end.
qsizetype rowsIn(QByteArrayView contents) {
    qsizetype rows = 0;
    // Without any line end indexOf gives -1, start becomes 0 and the loop does not run: no rows.
    qsizetype start = contents.indexOf('\n') + 1;
    // A last line without its end is not counted, so "row_id\n1\n2" has one row. Lines of carriage
    // returns alone are passed over, as load does once linesOf has removed them.
    for (qsizetype end = 0; start > 0 && (end = contents.indexOf('\n', start)) >= 0; start = end + 1)
        rows += std::ranges::any_of(contents.sliced(start, end - start), [](char c) { return c != '\r'; }) ? 1 : 0;
    return rows;
}

QByteArray checksumOf(QByteArrayView contents) {
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex();
}

/// What the program wrote of one table's file: it is whole only with both.
struct Written {
    qsizetype rows = 0;
    QByteArray checksum; ///< SHA-256, in hexadecimal
};
/// Of each file that the program wrote into the folder, by its name in lower case.
using Record = std::map<QString, Written>;

QString recordIn(const QString& folder) {
    return QDir(folder).filePath(recordName);
}

/// Empty for a folder that was made by hand, or by a program before the record.
Record recordOf(const QString& folder) {
    Record record;
    const QString path = recordIn(folder);
    if (!QFileInfo::exists(path))
        return record;
    const QByteArray contents = contentsOf(path);
    // A record cut short lacks its last line end. Chopping that end off also keeps split from
    // giving an empty last line, which would count as corrupt.
    if (!contents.endsWith('\n'))
        complain(path, "不完整");
    for (const QByteArray& line : contents.chopped(1).split('\n')) {
        if (line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        bool counted = false;
        const qsizetype rows = fields.value(1).toLongLong(&counted);
        // The number of fields is tested first, since fields[2] must exist for the tests after it.
        // A SHA-256 takes 64 hexadecimal digits. try_emplace refuses a second line for the same
        // name, also where the two differ in case alone.
        if (fields.size() != 3 || !counted || rows < 0 || fields[2].size() != 64 ||
            !record.try_emplace(QString::fromUtf8(fields[0]).toLower(), rows, fields[2].toLower()).second)
            complain(path, "已損壞");
    }
    return record;
}

void writeRecord(const QString& folder, const Record& record) {
    // recordOf skips this line for its leading #.
    QByteArray text = "# The rows and the SHA-256 of each table file as it was written. A restore takes no file that "
                      "differs.\n";
    for (const auto& [name, written] : record)
        text += name.toUtf8() + '\t' + QByteArray::number(written.rows) + '\t' + written.checksum + '\n';
    try {
        os::writeFile(recordIn(folder), text);
    } catch (const Error& error) {
        throw Failure(error.message());
    }
}

/// A file that the program wrote must be as it was written; any other must at least end where its last line does.
void checkWhole(const QString& path, QByteArrayView contents, const std::optional<Written>& written) {
    if (written) {
        // Counted even when the checksum already differs, because the message tells both counts.
        const qsizetype rows = rowsIn(contents);
        if (checksumOf(contents) != written->checksum || rows != written->rows)
            complain(path, QString("與 %1 所記的不符:寫入時有 %2 筆,現在有 %3 筆;檔案不完整或已被改動")
                               .arg(recordName)
                               .arg(written->rows)
                               .arg(rows));
    }
    if (!contents.isEmpty() && !contents.endsWith('\n'))
        complain(path, QString("第 %1 行不完整:檔案在這一行的中間結束").arg(contents.count('\n') + 1));
}

QStringList linesOf(const QString& path, const QByteArray& contents) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work as the result becomes a QString, so hasError can tell something
    // only after this line.
    QString text = decoder.decode(contents);
    if (decoder.hasError())
        complain(path, "不是 UTF-8 文字");
    // A carriage return within a value was escaped, so a raw one can go as part of a line end. The
    // final line end leaves an empty last string, which load skips.
    return text.remove(u'\r').split(u'\n');
}

// Keeps all rows in memory, keyed by the address of their table. A table that did not come from
// tables() is not found by read or fileOf, and at() throws.
class TextFiles : public DataSet {
public:
    /// Every file is checked whole here, so that none can replace anything unless all are sound.
    explicit TextFiles(const QString& folder) {
        Record record = recordOf(folder);
        m_recorded = QFileInfo::exists(recordIn(folder));
        for (const QFileInfo& file : QDir(folder).entryInfoList({QString(u'*') + extension}, QDir::Files, QDir::Name)) {
            const QByteArray contents = contentsOf(file.filePath());
            // Each file found takes its entry out of the record, so what is left after the loop
            // are files that have gone missing.
            auto written = record.extract(file.fileName().toLower());
            if (m_recorded && written.empty())
                m_unlisted << file.fileName();
            // Goes before load, so that a recorded file that was cut or edited is reported as such
            // and not as a fault in some line.
            checkWhole(file.filePath(), contents, written ? std::optional(written.mapped()) : std::nullopt);
            load(file.filePath(), file.completeBaseName().toLower(), contents);
        }
        if (!record.empty())
            complain(QDir(folder).filePath(record.begin()->first), QString("不見了,%1 記有這個檔").arg(recordName));
    }

    const std::vector<const Table*>& tables() const override { return m_tables; }
    void read(const Table& table, const PageReader& eachPage) override { eachPage(m_rows.at(&table)); }
    bool isChecked() const override { return m_recorded && m_unlisted.isEmpty(); }
    QStringList unlisted() const override { return m_unlisted; }
    QString fileOf(const Table& table) const override { return QDir::toNativeSeparators(m_files.at(&table)); }

private:
    void load(const QString& path, const QString& name, const QByteArray& contents) {
        if (contents.isEmpty())
            complain(path, "是空的,連欄位名稱都沒有");
        const QStringList lines = linesOf(path, contents);
        const QStringList heads = lines.front().toLower().split(u'\t');
        // The names are already in lower case, so "Name" and "NAME" count as duplicates. A tab at
        // the end of the line gives a blank name, which is refused.
        if (heads.contains(QString()) || QSet(heads.begin(), heads.end()).size() < heads.size() || findTable(name))
            complain(path, "的欄位名稱或檔名不正確");
        std::vector<ColumnDefinition> fields;
        for (const QString& head : heads) {
            // The identity is kept in the row itself and is no field. The fields stay in the order
            // of the heads, which rowOf relies on when it lines up its values.
            if (head != identityName)
                fields.push_back({head, Type::Memo});
        }
        const Table& table = *m_tables.emplace_back(&Table::adHoc(name, fields));
        m_files[&table] = path;

        Rows& rows = m_rows[&table];
        for (qsizetype line = 1; line < lines.size(); ++line) {
            if (lines[line].isEmpty())
                continue;
            // Starting from 0 makes the first row_id at least 1, and each later one must be
            // greater than the one before.
            const RowId previous = rows.empty() ? 0 : rows.back().id();
            const QStringList cells = lines[line].split(u'\t');
            if (cells.size() < heads.size())
                complain(path, QString("第 %1 行不完整:只有 %2 格,少於欄位的 %3 個")
                                   .arg(line + 1)
                                   .arg(cells.size())
                                   .arg(heads.size()));
            if (cells.size() > heads.size())
                complain(path, QString("第 %1 行不正確:有 %2 格,多於欄位的 %3 個")
                                   .arg(line + 1)
                                   .arg(cells.size())
                                   .arg(heads.size()));
            const std::optional<Row> row = rowOf(table, heads, cells, previous);
            if (!row)
                complain(path, QString("第 %1 行不正確:%2「%3」不是數字")
                                   .arg(line + 1)
                                   .arg(identityName, cells.value(heads.indexOf(identityName))));
            if (const RowId id = rows.emplace_back(*row).id(); id <= previous)
                complain(path, id == previous
                                   ? QString("第 %1 行重複:%2 與前一行同為 %3").arg(line + 1).arg(identityName).arg(id)
                                   : QString("第 %1 行不正確:%2 %3 小於前一行的 %4")
                                         .arg(line + 1)
                                         .arg(identityName)
                                         .arg(id)
                                         .arg(previous));
        }
    }

    /// None when its row_id is no number.
    static std::optional<Row> rowOf(const Table& table, const QStringList& heads, const QStringList& cells,
                                    RowId previous) {
        // Holds when the file has no row_id column: the rows are then numbered 1, 2, 3 in their
        // order.
        RowId id = previous + 1;
        std::vector<Value> values;
        for (qsizetype i = 0; i < heads.size(); ++i) {
            if (heads[i] != identityName) {
                // Unescaped after the split into cells, or a tab within a value would part it in
                // two.
                values.emplace_back(unescaped(cells.value(i)));
                continue;
            }
            bool number = false;
            // A number too large for 64 bits fails here like one with letters in it.
            id = cells.value(i).toLongLong(&number);
            if (!number)
                return std::nullopt;
        }
        return Row{table, id, std::move(values)};
    }

    std::vector<const Table*> m_tables;
    std::map<const Table*, Rows> m_rows;
    std::map<const Table*, QString> m_files;
    bool m_recorded = false;
    QStringList m_unlisted; ///< the files that the record does not list
};

/// Fields that are blank throughout are left out, which keeps the wide tables readable.
QByteArray textOf(const Table& table, const Rows& rows) {
    Columns used = table.columns();
    // Needs all rows at once, since one value in the last row is enough to keep a column. With no
    // rows every column would go, but saveAsText removes the file then.
    std::erase_if(used, [&](const Column& column) {
        return std::ranges::all_of(rows, [&](const Row& row) { return identical(row.value(column), column.blank()); });
    });
    QString text = identityName;
    for (const Column& column : used)
        text += u'\t' + column.name();
    for (const Row& row : rows) {
        text += u'\n' + QString::number(row.id());
        for (const Column& column : used)
            text += u'\t' + escaped(row.value(column).toString());
    }
    // The loop puts a line end before each row, so this one closes the last line, as checkWhole
    // demands.
    return (text + u'\n').toUtf8();
}

} // namespace

std::unique_ptr<DataSet> textFilesIn(const QString& folder) {
    return std::make_unique<TextFiles>(folder);
}

void saveAsText(DataSet& source, const QString& folder) {
    QDir().mkpath(folder);
    // Read before any file is touched, so a damaged record stops the save early. Entries of tables
    // that the source does not have stay as they were.
    Record record = recordOf(folder);
    for (const Table* table : source.tables()) {
        Rows rows;
        source.read(*table, [&](const Rows& page) { rows.insert(rows.end(), page.begin(), page.end()); });
        // Writes to a temporary file that takes the place of the old one at commit, so a failed
        // write leaves the old file whole.
        QSaveFile file(QDir(folder).filePath(table->name() + extension));
        const QByteArray text = rows.empty() ? QByteArray() : textOf(*table, rows);
        // remove also fails when there was no file, which is just as good, so the second test asks
        // whether one is still there.
        const bool done = rows.empty() ? QFile::remove(file.fileName()) || !QFile::exists(file.fileName())
                                       : file.open(QIODevice::WriteOnly) && file.write(text) >= 0 && file.commit();
        if (!done)
            complain(file.fileName(), "無法寫入");
        const QString name = QFileInfo(file.fileName()).fileName().toLower();
        if (rows.empty())
            record.erase(name);
        else
            record[name] = {std::ssize(rows), checksumOf(text)};
    }
    // Comes last: if a save over an earlier one stops midway, the old record remains, and
    // checkWhole refuses the files that no longer match it.
    writeRecord(folder, record);
}

} // namespace db
