// The cells of an Office Open XML workbook (ECMA-376): a zip archive of XML files that name each other.
#include "platform/files/formats.h"

#include "platform/os/library.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

namespace files {
namespace {

constexpr os::Library libzip{"zip", 4};
QUENTREL_IMPORT(libzip, zip_discard);
QUENTREL_IMPORT(libzip, zip_fclose);
QUENTREL_IMPORT(libzip, zip_fopen);
QUENTREL_IMPORT(libzip, zip_fread);
QUENTREL_IMPORT(libzip, zip_open_from_source);
QUENTREL_IMPORT(libzip, zip_source_buffer_create);
QUENTREL_IMPORT(libzip, zip_source_free);

constexpr int maxRows = 1 << 20;
constexpr int maxColumns = 1 << 14;
constexpr qsizetype maxUnpackedBytes = 64 << 20; // a part of a sheet of the most rows and cells is far smaller

class Zip {
public:
    explicit Zip(QByteArrayView file) {
        zip_source_t* source = zip_source_buffer_create(file.data(), file.size(), 0, nullptr);
        m_zip.reset(source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr);
        if (!m_zip) {
            zip_source_free(source); // an open archive would own it
            damaged();
        }
    }

    /// Reading to the end is what verifies the checksum.
    QByteArray read(const QString& path) const {
        const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(
            zip_fopen(m_zip.get(), path.toUtf8().constData(), ZIP_FL_NOCASE),
            [](zip_file_t* file) { return zip_fclose(file); });
        if (!entry)
            throw Error("這不是 Excel 活頁簿,或檔案已損毀");
        QByteArray bytes;
        char block[16384];
        while (const zip_int64_t length = zip_fread(entry.get(), block, sizeof block)) {
            if (length < 0)
                damaged();
            if (bytes.append(block, length).size() > maxUnpackedBytes)
                throw Error(QString("活頁簿解壓後超過 %1 MB,無法讀取").arg(maxUnpackedBytes >> 20));
        }
        return bytes;
    }

private:
    std::unique_ptr<zip_t, void (*)(zip_t*)> m_zip{nullptr, [](zip_t* zip) { zip_discard(zip); }};
};

/// Calls `visit` at the start of every element that an earlier call has not read past.
void forEachElement(const QByteArray& document, const std::function<void(QXmlStreamReader&)>& visit) {
    QXmlStreamReader xml(document);
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) // no workbook has one, and its entities could grow without end
            damaged();
        if (token == QXmlStreamReader::StartElement)
            visit(xml);
    }
    if (xml.hasError())
        damaged();
}

/// By its local name, since the two editions of the standard differ in their namespaces.
QString attribute(const QXmlStreamReader& xml, QStringView name) {
    for (const QXmlStreamAttribute& each : xml.attributes()) {
        if (each.name() == name)
            return each.value().toString();
    }
    return {};
}

struct Link {
    QString id;
    QString type;
    QString path;
};

/// The files that the one at `path` refers to; for an empty path, those of the archive itself.
std::vector<Link> linksOf(const Archive& archive, const QString& path) {
    const QString folder = path.left(path.lastIndexOf(u'/') + 1);
    std::vector<Link> links;
    forEachElement(archive(folder + "_rels/" + path.sliced(folder.size()) + ".rels"), [&](QXmlStreamReader& xml) {
        const QString target = attribute(xml, u"Target");
        links.push_back({attribute(xml, u"Id"), attribute(xml, u"Type").section(u'/', -1),
                         QDir::cleanPath(target.startsWith(u'/') ? target.sliced(1) : folder + target)});
    });
    return links;
}

QString pathOfType(const std::vector<Link>& links, const QString& type) {
    const auto found = std::ranges::find(links, type, &Link::type);
    return found == links.end() ? QString() : found->path;
}

QString firstSheetPath(const QByteArray& workbook, const std::vector<Link>& links) {
    QString path;
    forEachElement(workbook, [&](QXmlStreamReader& xml) {
        if (!path.isEmpty() || xml.name() != u"sheet" ||
            attribute(xml, u"state").contains("hidden", Qt::CaseInsensitive))
            return;
        const auto link = std::ranges::find(links, attribute(xml, u"id"), &Link::id);
        if (link != links.end() && link->type == "worksheet")
            path = link->path;
    });
    if (path.isEmpty())
        throw Error("活頁簿中沒有工作表");
    return path;
}

/// Characters that XML cannot hold are written as _x000D_.
QString unescaped(const QString& text) {
    static const QRegularExpression escape("_x([0-9A-Fa-f]{4})_");
    if (!text.contains("_x"))
        return text;
    QString plain;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : escape.globalMatch(text)) {
        plain += text.sliced(copied, match.capturedStart() - copied) + QChar(match.captured(1).toUShort(nullptr, 16));
        copied = match.capturedEnd();
    }
    return plain + text.sliced(copied);
}

/// The text within the current element, with its formatted runs and without its phonetic guides.
QString readText(QXmlStreamReader& xml) {
    QString text;
    for (int depth = 1; depth > 0;) {
        if (!xml.readNextStartElement())
            --depth;
        else if (xml.name() == u"r")
            ++depth;
        else if (xml.name() == u"t")
            text += xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    return unescaped(text);
}

QStringList readSharedTexts(const QByteArray& document) {
    QStringList texts;
    forEachElement(document, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"si")
            texts += readText(xml);
        checkCells(texts.size()); // no sheet could show more
    });
    return texts;
}

Cell cellOf(const QString& type, const QString& value, const QStringList& sharedTexts) {
    if (value.isEmpty())
        return {};
    bool valid = false;
    if (type == "s") {
        const uint index = value.toUInt(&valid);
        if (!valid || index >= sharedTexts.size())
            damaged();
        return {sharedTexts[index]};
    }
    if (type.isEmpty() || type == "n") {
        const double number = value.toDouble(&valid);
        if (!valid)
            damaged();
        return numberCell(number);
    }
    return type == "b" ? truthCell(value == "1") : Cell{value};
}

Cell readCell(QXmlStreamReader& xml, const QStringList& sharedTexts) {
    const QString type = attribute(xml, u"t");
    QString value;
    bool computed = false;
    while (xml.readNextStartElement()) {
        computed = computed || xml.name() == u"f";
        if (xml.name() == u"v")
            value = unescaped(xml.readElementText());
        else if (xml.name() == u"is")
            value = readText(xml);
        else
            xml.skipCurrentElement();
    }
    if (computed && value.isEmpty() && type != "str" && !xml.hasError())
        throw Error("工作表的公式尚未計算,請用 Excel 開啟並存檔後再試");
    return cellOf(type, value, sharedTexts);
}

/// 2 for "C7". A cell that does not give its place follows the one before, and so does a row.
int columnOf(const QString& reference, int previous) {
    int column = reference.isEmpty() ? previous + 2 : 0;
    for (const QChar letter : reference) {
        if (letter >= u'A' && letter <= u'Z' && column <= maxColumns)
            column = column * 26 + (letter.unicode() - u'A' + 1);
    }
    if (column < 1 || column > maxColumns)
        damaged();
    return column - 1;
}

int rowOf(const QString& reference, int previous) {
    const int row = reference.isEmpty() ? previous + 2 : reference.toInt();
    if (row < 1 || row > maxRows)
        damaged();
    return row - 1;
}

Sheet readSheet(const QByteArray& document, const QStringList& sharedTexts) {
    Sheet sheet;
    int row = -1;
    qsizetype cells = 0;
    forEachElement(document, [&](QXmlStreamReader& xml) {
        if (xml.name() != u"sheetData")
            return;
        while (xml.readNextStartElement()) {
            row = rowOf(attribute(xml, u"r"), row);
            for (int column = -1; xml.readNextStartElement();) {
                column = columnOf(attribute(xml, u"r"), column);
                place(sheet, row, column, readCell(xml, sharedTexts), cells);
            }
        }
    });
    return sheet;
}

} // namespace

bool isZipArchive(QByteArrayView file) {
    return file.startsWith("PK");
}

Sheet parseXlsx(const Archive& archive) {
    const QString workbook = pathOfType(linksOf(archive, {}), "officeDocument");
    const std::vector<Link> links = linksOf(archive, workbook);
    const QString sheet = firstSheetPath(archive(workbook), links);
    const QString texts = pathOfType(links, "sharedStrings");
    return readSheet(archive(sheet), texts.isEmpty() ? QStringList() : readSharedTexts(archive(texts)));
}

Sheet parseXlsx(QByteArrayView file) {
    const Zip zip(file);
    return parseXlsx([&](const QString& path) { return zip.read(path); });
}

} // namespace files
