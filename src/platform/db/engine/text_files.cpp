#include "platform/db/engine/text_files.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace db {
namespace {

constexpr auto extension = ".tsv";
constexpr auto identityName = "row_id";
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
        const qsizetype special = cell[at] == u'\\' && at + 1 < cell.size() ? escapeLetters.indexOf(cell[at + 1]) : -1;
        text += special < 0 ? cell[at] : specials[special];
        at += special < 0 ? 0 : 1;
    }
    return text;
}

[[noreturn]] void complain(const QString& file, const QString& fault) {
    throw Failure("資料檔 " + QDir::toNativeSeparators(file) + u' ' + fault);
}

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        complain(path, "無法讀取");
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        complain(path, "不是 UTF-8 文字");
    return text.split(u'\n');
}

class TextFiles : public DataSet {
public:
    explicit TextFiles(const QString& folder) {
        for (const QFileInfo& file : QDir(folder).entryInfoList({QString(u'*') + extension}, QDir::Files, QDir::Name))
            load(file.filePath(), file.completeBaseName().toLower());
    }

    const std::vector<const Table*>& tables() const override { return m_tables; }
    void read(const Table& table, const PageReader& eachPage) override { eachPage(m_rows.at(&table)); }

private:
    void load(const QString& path, const QString& name) {
        const QStringList lines = linesOf(path);
        const QStringList heads = lines.front().toLower().split(u'\t');
        if (heads.contains(QString()) || findTable(name))
            complain(path, "的欄位名稱或檔名不正確");
        std::vector<ColumnDefinition> fields;
        for (const QString& head : heads) {
            if (head != identityName)
                fields.push_back({head, Type::Memo});
        }
        const Table& table = *m_tables.emplace_back(&Table::adHoc(name, fields));

        Rows& rows = m_rows[&table];
        for (qsizetype line = 1; line < lines.size(); ++line) {
            if (lines[line].isEmpty())
                continue;
            const RowId previous = rows.empty() ? 0 : rows.back().id();
            const QStringList cells = lines[line].split(u'\t');
            if (cells.size() > heads.size() || rows.emplace_back(rowOf(table, heads, cells, previous)).id() <= previous)
                complain(path, QString("第 %1 行不正確").arg(line + 1));
        }
    }

    static Row rowOf(const Table& table, const QStringList& heads, const QStringList& cells, RowId previous) {
        RowId id = previous + 1;
        std::vector<Value> values;
        for (qsizetype i = 0; i < heads.size(); ++i) {
            if (heads[i] == identityName)
                id = cells.value(i).toLongLong();
            else
                values.emplace_back(unescaped(cells.value(i)));
        }
        return {table, id, std::move(values)};
    }

    std::vector<const Table*> m_tables;
    std::map<const Table*, Rows> m_rows;
};

/// Fields that are blank throughout are left out, which keeps the wide tables readable.
QByteArray textOf(const Table& table, const Rows& rows) {
    Columns used = table.columns();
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
    return (text + u'\n').toUtf8();
}

} // namespace

std::unique_ptr<DataSet> textFilesIn(const QString& folder) {
    return std::make_unique<TextFiles>(folder);
}

void saveAsText(DataSet& source, const QString& folder) {
    QDir().mkpath(folder);
    for (const Table* table : source.tables()) {
        Rows rows;
        source.read(*table, [&](const Rows& page) { rows.insert(rows.end(), page.begin(), page.end()); });
        QSaveFile file(QDir(folder).filePath(table->name() + extension));
        const bool done =
            rows.empty() ? QFile::remove(file.fileName()) || !QFile::exists(file.fileName())
                         : file.open(QIODevice::WriteOnly) && file.write(textOf(*table, rows)) >= 0 && file.commit();
        if (!done)
            complain(file.fileName(), "無法寫入");
    }
}

} // namespace db
