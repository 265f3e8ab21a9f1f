/*
 * Stores finished pages as XML or as a compressed page file, and reads both back. toXml writes the
 * document's attributes, the column edges and then the pages, with writeBox for the boxes;
 * toPageFile compresses that same XML behind a signature. Reader walks the same nesting with one
 * forward-moving stream and checks values against their ranges, throwing Error at the first that
 * does not hold. Writer and Reader must therefore change together.
 */
#include "platform/report/outputs.h"
#include "platform/report/workbook.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

namespace report {
namespace {

const QByteArray signature = "Quentrel pages 1\n";
constexpr double farthest = 5000;
constexpr double largestPaper = 2000;

void writeBox(QXmlStreamWriter& xml, const Box& box) {
    // Zeros are left out and Reader::number takes a missing attribute as 0, so a pen of 0 comes
    // back as 0 and not as the default thinPen. Ten significant digits drop binary noise:
    // 0.30000000000000004 is written as 0.3.
    const auto put = [&](const char* name, double value) {
        if (value != 0)
            xml.writeAttribute(name, QString::number(value, 'g', 10));
    };
    xml.writeStartElement("box");
    put("x", box.rect.x());
    put("y", box.rect.y());
    put("width", box.rect.width());
    put("height", box.rect.height());
    put("face", static_cast<int>(box.font.face));
    put("size", box.font.size);
    put("bold", box.font.bold);
    put("align", static_cast<int>(box.align));
    put("middle", box.middle);
    put("edges", box.edges);
    put("pen", box.pen);
    put("shaded", box.shaded);
    put("repeated", box.repeated);
    if (box.number)
        xml.writeAttribute("number", box.number->toString());
    for (const QString& line : box.lines)
        xml.writeTextElement("line", line);
    if (!box.picture.isNull())
        xml.writeTextElement("picture", pngOf(box.picture).toBase64());
    xml.writeEndElement();
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_xml(bytes) {}

    Document document() {
        // A missing version reads as 0 and is refused, as is 2.
        require(m_xml.readNextStartElement() && m_xml.name() == u"report" && number("version", 0, 99) == 1);
        Document document{.title = m_xml.attributes().value("title").toString(),
                          .paper = {number("width", 1, largestPaper), number("height", 1, largestPaper)},
                          .copies = whole("copies", 999),
                          .paperSource = whole("paperSource", 99)};
        // readNextStartElement gives false at the end of the parent element and on malformed XML
        // alike, so a file cut short leaves these loops quietly. The hasError check after them is
        // what catches it.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"edge") {
                auto& edges = document.columnEdges;
                // The edge before is the lower bound, so the edges never run backwards: after 40,
                // an x of 35 is refused and another 40 is accepted.
                edges.push_back(number("x", edges.empty() ? 0 : edges.back(), farthest));
                // Moves past the end of this edge. Otherwise the next readNextStartElement would
                // meet that end, give false and finish the loop before the pages.
                m_xml.skipCurrentElement();
                continue;
            }
            require(m_xml.name() == u"page");
            Page& page = document.pages.emplace_back();
            while (m_xml.readNextStartElement())
                page.push_back(box());
        }
        require(!m_xml.hasError() && !document.pages.empty());
        return document;
    }

private:
    Box box() {
        require(m_xml.name() == u"box");
        // The attributes are those of the element the stream stands on, so all are read before the
        // loop below moves it on. The upper bounds of face and align are the last values of their
        // enums and must grow with them. A size left out reads as 0, below the least of 0.1, and
        // is refused.
        Box box{.rect = {number("x", -farthest, farthest), number("y", -farthest, farthest),
                         number("width", 0, farthest), number("height", 0, farthest)},
                .font = {static_cast<Face>(whole("face", 1)), number("size", 0.1, 100), whole("bold", 1) == 1},
                .align = static_cast<Align>(whole("align", 2)),
                .middle = whole("middle", 1) == 1,
                .edges = static_cast<quint8>(whole("edges", AllEdges)),
                .pen = number("pen", 0, 5),
                .shaded = whole("shaded", 1) == 1,
                .repeated = whole("repeated", 1) == 1,
                .number = Decimal::parse(m_xml.attributes().value("number"))};
        while (m_xml.readNextStartElement()) {
            // readElementText also consumes the closing tag, so nothing has to be skipped here.
            if (m_xml.name() == u"line")
                box.lines << m_xml.readElementText();
            else
                require(m_xml.name() == u"picture" &&
                        box.picture.loadFromData(QByteArray::fromBase64(m_xml.readElementText().toLatin1()), "PNG"));
        }
        return box;
    }

    /// An attribute that is left out is 0.
    double number(const char* name, double least, double most) {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        bool isNumber = true;
        const double value = attributes.hasAttribute(name) ? attributes.value(name).toDouble(&isNumber) : 0;
        // A missing attribute must lie in the range too, which makes the paper's width and height
        // compulsory. NaN fails both comparisons and is refused.
        require(isNumber && value >= least && value <= most);
        return value;
    }
    // The range is checked before the cast, so the value fits an int; a fraction is cut off, 2.7
    // giving 2.
    int whole(const char* name, int most) { return static_cast<int>(number(name, 0, most)); }

    void require(bool holds) {
        if (!holds)
            throw Error(QString("不是報表檔,或檔案已損壞(第 %1 行)").arg(m_xml.lineNumber()));
    }

    QXmlStreamReader m_xml;
};

} // namespace

QByteArray toXml(const Document& document, PageRange range) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement("report");
    xml.writeAttribute("version", "1");
    xml.writeAttribute("title", document.title);
    xml.writeAttribute("width", QString::number(document.paper.width()));
    xml.writeAttribute("height", QString::number(document.paper.height()));
    xml.writeAttribute("copies", QString::number(document.copies));
    xml.writeAttribute("paperSource", QString::number(document.paperSource));
    for (const double edge : document.columnEdges) {
        // Attributes written after writeEmptyElement still belong to that element.
        xml.writeEmptyElement("edge");
        xml.writeAttribute("x", QString::number(edge, 'g', 10));
    }
    for (const Page& page : document.select(range)) {
        xml.writeStartElement("page");
        for (const Box& box : page)
            writeBox(xml, box);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}

QByteArray toPageFile(const Document& document, PageRange range) {
    // qCompress puts the unpacked size in front as four big-endian bytes, which fromPageFile
    // checks.
    return signature + qCompress(toXml(document, range));
}

Document fromXml(const QByteArray& xml) {
    return Reader(xml).document();
}

Document fromPageFile(const QByteArray& bytes) {
    // The packed part opens with its unpacked size, for which room is made before anything is checked.
    constexpr qint64 bestCompression = 1032;
    const QByteArray packed = bytes.mid(signature.size());
    // The order matters: the size is read once four bytes are known to be there. With 1000 packed
    // bytes, a stated size above 1,032,000 is refused before qUncompress reserves memory for it.
    const bool plausible = bytes.startsWith(signature) && packed.size() > 4 &&
                           qFromBigEndian<quint32>(packed.constData()) <= packed.size() * bestCompression;
    // qUncompress gives an empty array for corrupt data, so one check covers that and an
    // implausible header.
    const QByteArray xml = plausible ? qUncompress(packed) : QByteArray();
    if (xml.isEmpty())
        throw Error("不是報表檔,或檔案已損壞");
    return fromXml(xml);
}

Document openStored(const QString& path) {
    QFile file(path);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw Error(file.errorString());
        return path.endsWith(".xml", Qt::CaseInsensitive) ? fromXml(file.readAll()) : fromPageFile(file.readAll());
    } catch (const Error& error) {
        // Failures to open, unpack and parse all pass through here, and so gain the path.
        throw Error(QString("無法開啟報表檔 %1\n%2").arg(QDir::toNativeSeparators(path), error.message()));
    }
}

} // namespace report
