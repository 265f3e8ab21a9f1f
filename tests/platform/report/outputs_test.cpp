/*
 * Turns one document of two pages into each output format and reads the result back, to see that
 * text, numbers and pictures survive. The fixture builds the document anew for each test from 50
 * rows and a photo. Formats that need a file to be read go through `stored`, which writes them
 * into the fixture's temporary folder. The last tests open stored pages again and check that
 * damaged ones are refused.
 */
#include "lines.h"

#include "platform/core/big5.h"
#include "platform/files/sheet.h"
#include "platform/os/files.h"
#include "platform/report/csv.h"
#include "platform/report/outputs.h"
#include "support/print/print.h"

#include <QTextDocumentFragment>

using namespace report;
using namespace testing;

namespace {

// Starts like a spreadsheet formula and holds the characters that have a meaning in HTML (<, >, &)
// and in RTF (the braces and the backslash).
const QString hostile = R"(=1+1<b>&{\})";

struct Outputs : Test {
    Outputs() {
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::red);
        // The file has to exist before pagesOf runs, since the layout finds the picture by its
        // path.
        photo.save(folder.filePath("photo.png"));
        rows = {lineOf("007", "水電配管工程", 1234.5_d), lineOf("K2", hostile, -0.25_d)};
        // Adds 48 rows of 1 to the two above, so the total is 1234.5 - 0.25 + 48 = 1282.25.
        rows.resize(50, lineOf("K3", "零星", 1));
        document = pagesOf(listWith(R"("summary": [{"pictures": [{"field": "cPhoto"}]}])"), rows,
                           {{"cPhoto", folder.filePath("photo.png")}});
    }

    QString stored(const QString& name, const QByteArray& bytes) const {
        os::writeFile(folder.filePath(name), bytes);
        return folder.filePath(name);
    }

    QTemporaryDir folder;
    db::Rows rows;
    Document document;
};

} // namespace

TEST_F(Outputs, PdfHoldsItsFontsAndItsChineseCanBeSearched) {
    const QByteArray pdf = toPdf(document);
    EXPECT_TRUE(pdf.contains("/FontFile2"));
    EXPECT_THAT(test::pdfLines(stored("all.pdf", pdf)),
                IsSupersetOf({"大安水電", "業主 工作 金額", "007 水電配管工程 1,234.50", "總計 1,282.25"}));
    const QString second = test::pdfText(stored("second.pdf", toPdf(document, {2, 9})));
    // The text of each page ends with a form feed. A range that reaches past the end is cut, so
    // {2, 9} gives page 2 alone, while one that begins past it is refused.
    EXPECT_EQ(second.count('\f'), 1);
    EXPECT_TRUE(second.contains("總計"));
    EXPECT_THAT(failureOf([&] { toPdf(document, {3, 9}); }), HasSubstr("共 2 頁"));
}

TEST_F(Outputs, APdfWithAPasswordOpensOnlyWithIt) {
    const QString path = stored("locked.pdf", withPasswords(toPdf(document), "secret", ""));
    EXPECT_THROW(test::pdfText(path), Error);
    EXPECT_TRUE(test::pdfText(path, "secret").contains("水電配管工程"));
}

TEST_F(Outputs, AWorkbookIsOneListWithNumbersAsNumbers) {
    const QString path = stored("list.xlsx", toWorkbook(document));
    const QStringList read = test::workbookRows(path);
    EXPECT_THAT(read.first(5), ElementsAre("大安水電", "明細表", "業主|工作|金額", "007|水電配管工程|1234.5",
                                           "K2|" + hostile + "|-0.25"));
    // Rows 0 to 2 are the two titles and the captions, and 3 to 52 the data, so the total is at
    // 53. A head repeated for page 2 would push it down.
    EXPECT_EQ(read.indexOf("總計||1282.25"), 53) << "the second page adds no head";
    const files::Sheet sheet = files::readWorkbook(path);
    EXPECT_EQ(sheet[3][2].number, 1234.5_d);
    // As a number the leading zeros would be lost, so "007" must stay text.
    EXPECT_EQ(sheet[3][0], (files::Cell{"007", 0}));
    EXPECT_THAT(test::workbookRows(stored("second.xlsx", toWorkbook(document, {2, 2}))), Contains("業主|工作|金額"));
}

TEST_F(Outputs, StoredTextNeverBecomesMarkupOrAFormula) {
    const QString html = toHtml(document);
    // Read as HTML again: a "<b>" left unescaped would vanish from the plain text as a tag.
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(html).toPlainText().contains(hostile));
    EXPECT_TRUE(html.contains("data:image/png;base64,iVBOR"));

    const QByteArray rtf = toRtf(document);
    EXPECT_TRUE(rtf.contains(R"(=1+1<b>&\{\\\}\cell)"));
    // RTF writes a character as a signed 16-bit number: 電 is 38651, and 38651 - 65536 = -26885.
    // The \'3f after it is the question mark shown by readers without Unicode.
    EXPECT_TRUE(rtf.contains(R"(\u27700\'3f\u-26885\'3f)")) << "水電";

    rows.resize(2, rows[0]);
    rows[0].set(line.work, "a,\"b\"\nc");
    // The byte order mark comes first. Text is quoted with inner quotes doubled, and text that
    // begins like a formula gets an apostrophe. Numbers stay bare, even -0.25 with its leading
    // minus. A column without a caption falls back on its field name.
    EXPECT_EQ(toCsv(rows, {line.work, line.price}, {"工作"}).toStdString(),
              "\xEF\xBB\xBF\"工作\",\"price\"\r\n\"a,\"\"b\"\"\nc\",1234.5\r\n\"'" + hostile.toStdString() +
                  "\",-0.25\r\n");
}

TEST_F(Outputs, TextIsAlignedByDisplayWidth) {
    const QString text = toText(document);
    EXPECT_EQ(text.count('\f'), 1);
    const QStringList lines = text.split("\r\n");
    // Amounts are aligned on the right, so their lines must end in the same column. Chinese
    // characters take two columns, which is why the width is compared and not the length.
    const int end = big5::width(lines.filter("1,234.50").at(0));
    for (const char* amount : {"-0.25", "1.00", "1,282.25"})
        EXPECT_EQ(big5::width(lines.filter(amount).last()), end) << amount;
}

TEST_F(Outputs, AJpegShowsOnePage) {
    const QImage image = QImage::fromData(toJpeg(document, 2, 80), "JPG");
    // A4 at 200 dots an inch: 210 / 25.4 * 200 gives 1654 and 297 / 25.4 * 200 gives 2339.
    EXPECT_EQ(image.size(), QSize(1654, 2339));
    const Box& photo = *std::ranges::find_if(document.pages[1], [](const Box& box) { return !box.picture.isNull(); });
    // Boxes are measured in millimetres, so the centre is converted to pixels in the same way. The
    // margin of 200 below leaves room for the loss of JPEG.
    const QColor middle = image.pixelColor((photo.rect.center() * 200 / 25.4).toPoint());
    EXPECT_GT(middle.red() - middle.green(), 200);
}

TEST_F(Outputs, StoredPagesOpenAgainByTheirOwnExtension) {
    QDir(folder.path()).mkdir("xml");
    // The extensions are in capitals, and the .XFF file lies in a folder called xml, so neither
    // case nor the rest of the path may decide the format.
    for (const QString& path : {stored("xml/a.XFF", toPageFile(document)), stored("a.XML", toXml(document))}) {
        const Document opened = openStored(path);
        EXPECT_EQ(toXml(opened), toXml(document));
        EXPECT_EQ(toJpeg(opened, 2, 80), toJpeg(document, 2, 80));
    }
}

TEST_F(Outputs, DamagedPagesAreRefusedByName) {
    const QByteArray packed = toPageFile(document), xml = toXml(document);
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty.xff", {}},
        {"cut.xff", packed.first(packed.size() - 9)},
        {"huge.xff", QByteArray(packed).replace(packed.indexOf('\n') + 1, 1, "\x7F")},
        {"cut.xml", xml.first(xml.size() / 2)},
        {"other.xml", "<html/>"},
        {"size.xml", QByteArray(xml).replace("size=\"10\"", "size=\"nan\"")},
    };
    for (const auto& [name, bytes] : cases)
        // NOLINTNEXTLINE(clang-analyzer-core.*): clang-tidy 16 loses a structured binding captured by a lambda.
        EXPECT_THAT(failureOf([&] { openStored(stored(name, bytes)); }), AllOf(HasSubstr(name), HasSubstr("損壞")));
}
