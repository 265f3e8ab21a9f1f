/*
 * Checks the readers of workbooks, CSV and fixed-column text, and the limits that they and the dbf
 * reader keep. Most tests write bytes into the fixture's folder, read them back and compare the
 * sheet, flattened by `shown`, with expected strings; for a refusal they look for words in the
 * message of the Error. The damage tests pass bytes straight to the parse functions and let
 * `tried` turn an Error into an empty optional. Further input is built in memory: `record` makes
 * one binary record, `xlsxWith` an archive held in a map, and `dbfOf` a table of a given number of
 * rows.
 */
#include "platform/files/sheet.h"

#include "folder.h"
#include "platform/core/big5.h"
#include "platform/files/dbf.h"
#include "platform/files/formats.h"

#include <sys/stat.h>

namespace {

using files::Sheet;

/// Each row as its first cells between bars, a number that is not 0 in brackets after its text.
QStringList shown(const Sheet& sheet, int columns) {
    QStringList rows;
    for (const files::Record& record : sheet) {
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            const files::Cell cell = record[column];
            // A cell whose number is 0 looks the same as one that has no number: 5.5E-300 shows as
            // a bare "0".
            cells += cell.text + (cell.number.isZero() ? "" : "[" + cell.number.toString() + "]");
        }
        rows += cells.join(u'|');
    }
    return rows;
}

using Workbooks = WithFolder;
using TextFiles = WithFolder;

// LibreOffice wrote both fixtures. Row 3 holds formulas, and a second sheet follows.
TEST_F(Workbooks, BothKindsGiveTheFirstSheetWithTheResultsOfFormulas) {
    for (const char* name : {"lines.xls", "lines.xlsx"}) {
        SCOPED_TRACE(name);
        const Sheet sheet = files::readWorkbook(written(QString("估價 Lines.") + name, fixture(name)));
        // "007" keeps its zeros and gives no number, and a formula that failed gives its error as
        // text, "#DIV/0!". The empty second row keeps its place, as five bars for six columns.
        EXPECT_THAT(shown(sheet, 6),
                    testing::ElementsAre("水電工程|配管|PVC管 1/2\", 堃牌|10[10]|250.5[250.5]|", "|||||",
                                         "水電工程二||007|0.3[0.3]|275.55[275.55]|",
                                         "-0.00001[-0.00001]|1234567890123.45[1234567890123.45]|#DIV/0!|"
                                         "-12.34[-12.34]|Ø25 m²|"));
    }
}

TEST_F(Workbooks, OneThatIsNotWhatItsNameSaysIsRefusedByName) {
    // The first two are sound workbooks under each other's extension, one of them in capitals.
    // "PK" is how a zip archive begins, so d.xlsx has to be refused by more than its first two
    // bytes.
    const std::pair<const char*, QByteArray> cases[] = {{"a.XLS", fixture("lines.xlsx")},
                                                        {"b.xlsx", fixture("lines.xls")},
                                                        {"c.xls", "<html><table>"},
                                                        {"d.xlsx", "PK, but no archive"},
                                                        {"e.xls", ""}};
    for (const auto& each : cases)
        EXPECT_THAT([&] { files::readWorkbook(written(each.first, each.second)); }, failsSaying(each.first));
    EXPECT_THAT([&] { files::readWorkbook(path("missing.xls")); }, failsSaying("missing.xls"));
    EXPECT_THAT([&] { files::readCsv(written("f.csv", fixture("lines.xls"))); }, failsSaying("文字檔"));
    EXPECT_THAT([&] { files::readFixedColumns(written("g.txt", fixture("lines.xlsx")), {}, 250); },
                failsSaying("文字檔"));
}

// Only Error becomes an empty optional; an exception of another type passes through and fails the
// test.
template <class Parse>
std::optional<Sheet> tried(Parse parse, const QByteArray& file) {
    try {
        return parse(file);
    } catch (const Error&) {
        return std::nullopt;
    }
}

TEST_F(Workbooks, OneThatIsCutShortNeverGivesFewerRows) {
    // A failed ASSERT leaves only this lambda, so the second format is still checked after the
    // first has failed.
    const auto check = [](const QByteArray& file, Sheet (*parse)(QByteArrayView)) {
        const Sheet whole = parse(file);
        // Each beginning of the file, from no bytes to all but one, must be refused or give the
        // whole sheet. value_or(whole) makes a refusal count as equal, so only a sheet that
        // differs fails.
        for (int length = 0; length < file.size(); ++length)
            ASSERT_TRUE(tried(parse, file.left(length)).value_or(whole) == whole) << length;
    };
    check(fixture("lines.xls"), files::parseXls);
    check(fixture("lines.xlsx"), files::parseXlsx);
}

TEST_F(Workbooks, ADamagedByteGivesAMessageOrHarmsNothingElse) {
    const QByteArray xls = fixture("lines.xls");
    const QByteArray xlsx = fixture("lines.xlsx");
    const Sheet whole = files::parseXlsx(xlsx);
    // A zip archive holds checksums of its entries, so damage to their data can be noticed and
    // refused; damage to a byte that the reader does not need must leave the sheet as it was.
    for (int at = 0; at < xlsx.size(); at += 3) {
        const QByteArray flipped = QByteArray(xlsx).replace(at, 1, QByteArray(1, static_cast<char>(xlsx[at] ^ 0x10)));
        // parseXlsx is overloaded, so its name alone does not tell the compiler what Parse is; the
        // function type picks the overload that takes bytes.
        ASSERT_TRUE(tried<Sheet (*)(QByteArrayView)>(files::parseXlsx, flipped).value_or(whole) == whole) << at;
    }
    // The older format has no checksum. Small values make chains and directory entries run in circles.
    for (int at = 0; at < xls.size(); ++at) {
        // Damage here may pass as another value, so the sheet is not compared: the parser only has
        // to come to an end, with a sheet or an Error.
        for (const char byte : {'\0', '\1', '\xFF'})
            ASSERT_NO_THROW(tried(files::parseXls, QByteArray(xls).replace(at, 1, QByteArray(1, byte)))) << at;
    }
}

// Puts the kind and the length of the body, two little-endian 16-bit numbers, before the body.
// fromHex passes over blanks, so the digits may stand in groups: record(0x809, "0006") gives 09 08
// 02 00 00 06.
QByteArray record(quint16 kind, const char* hex) {
    const QByteArray body = QByteArray::fromHex(hex);
    const quint16_le head[] = {quint16_le(kind), quint16_le(body.size())};
    return QByteArray(reinterpret_cast<const char*>(head), sizeof head) + body;
}

TEST_F(Workbooks, XlsTextsGoOnInTheNextRecordAndChartsAreNoCells) {
    const QByteArray begin = record(0x809, "0006");
    const QByteArray end = record(0x0A, "");
    QByteArray book = begin + record(0x85, "00000000 0000") +
                      record(0xFC, "02000000 02000000  0400 08 0100 4142") + // "AB", with a format run to come
                      record(0x3C, "01 346C FB96 0000") +                    // "水電", now wide, and half of the run
                      record(0x3C, "0000  0100 00 43") +                     // its rest, and "C"
                      end;
    // The sheet begins where the book ends, which is known only now. The index 6 + 4 passes over
    // `begin` and the head of the next record, to the first byte of its body. The book is 60 bytes
    // long, so one byte holds the offset; beyond 255 it would not.
    book[begin.size() + 4] = static_cast<char>(book.size());
    const QByteArray sheet = begin + record(0xFD, "0000 0000 0000 00000000") + record(0xFD, "0000 0100 0000 01000000") +
                             record(0xBD, "0000 0200  0000 EEFFFFFF  0000 4B130000  0300") + // -5 and 12.34
                             begin + record(0x27E, "0000 0000 0000 06000000") + end + end;
    // The inner `begin` and `end` enclose a number for the first row and column. Taken as a cell,
    // it would clash with "AB水電".
    EXPECT_THAT(shown(files::parseXlsRecords(book + sheet), 4), testing::ElementsAre("AB水電|C|-5[-5]|12.34[12.34]"));
    EXPECT_THAT([&] { files::parseXlsRecords(begin + record(0x2F, "0100") + end); }, failsSaying("密碼"));
}

// The reader must follow the relationships from _rels/.rels to the book, and from there by the id
// "b" to the sheet. "/xl/book.xml" counts from the root of the archive, "s/../seen.xml" from the
// book's own folder. The hidden sheet comes first and has to be passed over.
Sheet xlsxWith(const QByteArray& rows) {
    const QMap<QString, QByteArray> archive{
        {"_rels/.rels", R"(<R><R Type="x/officeDocument" Target="/xl/book.xml"/></R>)"},
        {"xl/book.xml", R"(<w xmlns:r="r"><sheet state="hidden" r:id="a"/><sheet r:id="b"/></w>)"},
        {"xl/_rels/book.xml.rels", R"(<R><R Id="a" Type="x/worksheet" Target="hidden.xml"/>
                                         <R Id="b" Type="x/worksheet" Target="s/../seen.xml"/></R>)"},
        {"xl/seen.xml", "<w><sheetData>" + rows + "</sheetData></w>"}};
    // A name that is not in the map, such as that of the hidden sheet, gives empty bytes.
    return files::parseXlsx([&](const QString& name) { return archive.value(name); });
}

TEST_F(Workbooks, XlsxAsOtherProgramsWriteIt) {
    // A row or cell without a place follows the one before it, so the cell after B3 is C3. Row 3
    // leaves an empty row 2. Row 900000 holds a style but no value, so it adds no row and does not
    // run into the limit on rows.
    const Sheet sheet = xlsxWith(R"(<row><c t="inlineStr"><is><r><rPr><b/></rPr><t>配</t></r><r><t>管_x000D_</t></r>
        <rPh><t>ㄆㄟˋ</t></rPh></is></c><c><v>0.30000000000000004</v></c><c t="b"><v>1</v></c></row>
        <row r="3"><c r="B3"><v>1.1E+20</v></c><c><v>5.5E-300</v></c></row><row r="900000"><c r="A900000" s="1"/></row>)");
    // The runs of a text are joined without the reading aid in rPh, _x000D_ becomes a carriage
    // return, and 0.30000000000000004 is rounded to 0.3.
    EXPECT_THAT(shown(sheet, 3),
                testing::ElementsAre("配管\r|0.3[0.3]|TRUE", "||", "|110000000000000000000[110000000000000000000]|0"));

    EXPECT_THAT([] { xlsxWith("<row><c><f>1+1</f><v/></c></row>"); }, failsSaying("尚未計算"));
    // None of these may pass as an empty or shorter sheet: a shared text that is not there, a
    // number that is none or is too large, places out of range, an element left open.
    for (const char* rows :
         {"<row><c t='s'><v>0</v></c></row>", "<row><c><v>x</v></c></row>", "<row r='-1'/>", "<row r='2000000000'/>",
          "<row><c r='ZZZZZZZZZ1'/></row>", "<row><c><v>1E+300</v></c></row>", "<row>"})
        EXPECT_THROW(xlsxWith(rows), Error) << rows;
}

TEST_F(TextFiles, AreUtf8OrBig5) {
    const QString text = "水電,許功蓋\r\n";
    for (const QByteArray& bytes :
         {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), big5::encode(text), big5::encode(text) + '\x1A'})
        EXPECT_EQ(files::decodeText(bytes), text);
    // Cut within a character, where the four bytes of UTF-8 are valid Big5; marked as what it is not; UTF-16.
    for (const QByteArray& bytes : {QByteArray("水電").left(4), big5::encode(text).left(3),
                                    "\xEF\xBB\xBF" + big5::encode(text), QByteArray::fromHex("FFFE 346C 2C00")})
        EXPECT_THROW(files::decodeText(bytes), Error) << bytes.toHex().toStdString();
}

TEST_F(TextFiles, CsvValuesMayBeQuoted) {
    // A quote opens a quoted value only at its start, so the one in 1/2" is plain text. The lone
    // "\r" ends a row of its own, which is empty.
    const Sheet sheet = files::readCsv(written("a.csv", "種類,細目,數量\r\n"
                                                        "PVC 1/2\",\"a,\"\"b\"\"\nc\",\"1,234.5\"\n"
                                                        "\r"
                                                        "\"\", 2.5m,1E-05\n"
                                                        "\"1,2\","));
    // The number is read from the front of the text: " 2.5m" gives 2.5, and "1,2" gives 1, as its
    // comma does not part thousands.
    EXPECT_THAT(shown(sheet, 3), testing::ElementsAre("種類|細目|數量", "PVC 1/2\"|a,\"b\"\nc|1,234.5[1234.5]", "||",
                                                      "| 2.5m[2.5]|1E-05[0.00001]", "1,2[1]||"));
    EXPECT_THAT([&] { files::readCsv(written("b.csv", "a,\"cut sh")); }, failsSaying("雙引號"));
    EXPECT_TRUE(files::readCsv(written("c.csv", "")).empty());
}

TEST_F(TextFiles, FixedColumnsCountBig5BytesInEitherEncoding) {
    const QString text = "水電工程    配管    1,234 250.5999\r\n\r\n123456789012許 ";
    // A span is a first column, counted from 1, and a length. {13, 6} starts after the eight bytes
    // of 水電工程 and four blanks. A start or length of 0 gives an empty cell. {2, 4} cuts 水 and 工 in
    // half, which leaves 電 alone.
    const std::vector<files::Span> columns{{1, 12}, {13, 6}, {19, 7}, {26, 99}, {0, 5}, {3, 0}, {2, 4}};
    for (const QByteArray& bytes : {text.toUtf8(), big5::encode(text)}) {
        // The width of 31 ends the line within the last figure: {26, 99} gets columns 26 to 31, "
        // 250.5". Unlike in CSV, "1,234" gives the number 1 here.
        EXPECT_THAT(shown(files::readFixedColumns(written("a.txt", bytes), columns, 31), 7),
                    testing::ElementsAre("水電工程|配管|1,234[1]|250.5[250.5]|||電", "||||||",
                                         "123456789012[123456789012]|許|||||2345[2345]"));
    }
}

/// A dbf file of `rows` rows of two one-byte fields, made without holding them as values.
QByteArray dbfOf(qint64 rows) {
    using Type = files::DbfField::Type;
    QTemporaryDir folder;
    const QString path = folder.filePath("one.dbf");
    files::writeDbf(path, {{{"a", Type::Text, 1}, {"b", Type::Text, 1}}, {{"x", "y"}}});
    QByteArray file = os::readFile(path);
    file.chop(1); // the end-of-file mark
    // The head counts the rows in four bytes from offset 4, and the count has to agree with the
    // rows that follow.
    qToLittleEndian(static_cast<quint32>(rows), file.data() + 4);
    // A row is a blank, which marks it as not deleted, and one byte for each field. The first row
    // is already in the file, so `rows` must be at least 1.
    return file + QByteArray(" xy").repeated(static_cast<qsizetype>(rows - 1)) + '\x1A';
}

TEST_F(TextFiles, EveryReaderTakesOnlyARegularFileWithinItsLimitsAndNamesTheFileAndTheLimit) {
    const QString fifo = path("pipe.csv");
    // Opening a pipe that nobody writes to blocks, so a reader that opened it in the plain way
    // would hang here.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile huge(path("huge.csv"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(os::largestImport + 1)); // sparse, so nothing is written
    huge.close();
    const QByteArray line = "a,1\n";

    const std::function<void(const QString&)> readers[] = {
        [](const QString& file) { files::readCsv(file); },
        [](const QString& file) {
            files::readFixedColumns(file, {{1, 1}}, 10);
        },
        [](const QString& file) { files::readWorkbook(file); },
        [](const QString& file) { files::readDbf(file); },
    };
    for (const auto& read : readers) {
        EXPECT_THAT([&] { read("/dev/zero"); }, failsSaying("/dev/zero 不是一般的檔案"));
        EXPECT_THAT([&] { read(fifo); }, failsSaying("pipe.csv 不是一般的檔案")) << "and is not waited on";
        EXPECT_THAT([&] { read(huge.fileName()); }, failsSaying("huge.csv 大於 32 MB"));
    }

    EXPECT_EQ(files::readCsv(written("most.csv", line.repeated(files::mostRows))).size(), files::mostRows);
    EXPECT_THAT([&] { files::readCsv(written("rows.csv", line.repeated(files::mostRows + 1))); },
                failsSaying("rows.csv\n超過 10,000 列"));
    EXPECT_THAT([&] { files::readFixedColumns(written("rows.txt", line.repeated(files::mostRows + 1)), {}, 9); },
                failsSaying("rows.txt\n超過 10,000 列"));
    // Short cells cost far more than their bytes, so their number is bounded too.
    EXPECT_THAT([&] { files::readCsv(written("cells.csv", QByteArray("a,").repeated(files::mostCells + 1))); },
                failsSaying("cells.csv\n超過 500,000 個有資料的儲存格"));
    // The place counts, not the number of row elements: one row at 10,000 gives 10,000 rows,
    // nearly all empty, and one at 10,001 is refused.
    EXPECT_THAT([] { xlsxWith("<row r='10001'><c><v>1</v></c></row>"); }, failsSaying("超過 10,000 列"));
    EXPECT_EQ(xlsxWith("<row r='10000'><c><v>1</v></c></row>").size(), files::mostRows);

    // Two fields a row make 500,000 rows exactly the 1,000,000 values allowed; one row more goes
    // past them.
    EXPECT_EQ(files::readDbf(written("most.dbf", dbfOf(files::mostDbfValues / 2))).rows.size(),
              files::mostDbfValues / 2);
    EXPECT_THAT([&] { files::readDbf(written("values.dbf", dbfOf(files::mostDbfValues / 2 + 1))); },
                failsSaying("values.dbf\n超過 1,000,000 個欄位值"));
}

} // namespace
