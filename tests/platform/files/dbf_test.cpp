#include "platform/files/dbf.h"

#include "folder.h"
#include "platform/core/big5.h"

namespace {

using files::DbfTable;
using testing::ElementsAre;
using Type = files::DbfField::Type;
using Dbf = WithFolder;

const DbfTable calls{{{"callid", Type::Text, 5}, {"datadate", Type::Date, 8}, {"count", Type::Number, 3}},
                     {{"許功蓋", QDate(2024, 5, 15), 0}, {" 02", QDate(), 0}}};
constexpr int callsHeaderLength = 32 + 3 * 32 + 1;

// shapelib wrote the fixture.
TEST_F(Dbf, ReadsWhatAnotherProgramWrote) {
    const DbfTable table = files::readDbf(written("postal.dbf", fixture("postal.dbf")));
    EXPECT_EQ(table.find("ROAD"), 1);
    EXPECT_EQ(table.find("area"), std::nullopt);
    EXPECT_EQ(table.fields[1].type, Type::Text);
    EXPECT_THAT(table.rows, ElementsAre(ElementsAre("臺北市", "成功路", -12.5_d, QDate(2024, 5, 15)),
                                        ElementsAre("高雄市", "", 3, QDate())));
}

TEST_F(Dbf, WritesWholeCharactersAndAppendsInPlace) {
    files::writeDbf(path("a.dbf"), calls);
    files::appendToDbf(path("a.dbf"), {{"DataDate", QDate(2025, 1, 2)}});
    EXPECT_THAT(files::readDbf(path("a.dbf")).rows,
                ElementsAre(ElementsAre("許功", QDate(2024, 5, 15), 0), ElementsAre(" 02", QDate(), 0),
                            ElementsAre("", QDate(2025, 1, 2), 0)));

    const QByteArray before = os::readFile(path("a.dbf"));
    EXPECT_THAT([&] { files::appendToDbf(path("a.dbf"), {{"ttime", "10:00"}}); }, failsSaying("ttime"));
    EXPECT_THAT([&] { files::appendToDbf(path("a.dbf"), {{"count", "many"}}); }, failsSaying("count"));
    EXPECT_THAT([&] { files::appendToDbf(path("b.dbf"), {}); }, failsSaying("b.dbf"));
    EXPECT_EQ(os::readFile(path("a.dbf")), before);
    EXPECT_THAT(QDir(path(".")).entryList(QDir::Files), ElementsAre("a.dbf"));
}

TEST_F(Dbf, PassesOverDeletedRowsAndHalfACharacter) {
    files::writeDbf(path("a.dbf"), calls);
    QByteArray file = os::readFile(path("a.dbf"));
    file[callsHeaderLength + 5] = big5::encode(u"蓋").front();
    file[callsHeaderLength + 17] = '*';
    EXPECT_THAT(files::parseDbf(file).rows, ElementsAre(ElementsAre("許功", QDate(2024, 5, 15), 0)));

    file[callsHeaderLength + 1] = '\xFF';
    EXPECT_THAT([&] { files::parseDbf(file); }, failsSaying("Big5"));
}

// A number field of an outside file that holds no number refuses the file, naming it and the field, rather than
// reading as 0 or as the digits it begins with, or before a NUL; blanks are an empty number, and so are NULs at its
// end.
TEST_F(Dbf, RefusesANumberFieldThatHoldsNoNumber) {
    files::writeDbf(path("a.dbf"), calls);
    const QByteArray file = os::readFile(path("a.dbf"));
    const qsizetype count = callsHeaderLength + 1 + 5 + 8; // the first row's number
    const auto withCount = [&](const QByteArray& bytes) { return QByteArray(file).replace(count, 3, bytes); };
    for (const auto& [bytes, number] :
         {std::pair{"  7", 7_d}, {"-.5", -0.5_d}, {"   ", 0_d}, {"\0\0\0", 0_d}, {"12\0", 12_d}})
        EXPECT_EQ(files::parseDbf(withCount(QByteArray(bytes, 3))).rows.front()[2], Value(number)) << bytes;
    for (const auto& [bytes, shown] : {std::pair{QByteArray("\xA4\xA4 "), "\\xA4\\xA4"},
                                       {" 1\xA4", "1\\xA4"},
                                       {"1x2", "1x2"},
                                       {"abc", "abc"},
                                       {"1-2", "1-2"},
                                       {QByteArray("1\0\x39", 3), "1\\x009"},
                                       {QByteArray("\0\x31\x32", 3), "\\x0012"}}) {
        const std::string said = QString("欄位 count 應為數字,卻是「%1」").arg(shown).toStdString();
        EXPECT_THAT(
            [&] { files::readDbf(written("b.dbf", withCount(bytes))); },
            testing::ThrowsMessage<Error>(testing::AllOf(testing::HasSubstr("b.dbf"), testing::HasSubstr(said))))
            << shown;
    }
}

// A figure keeps 18 decimals; a 19th that is not 0 is refused by the field's name rather than dropped.
TEST_F(Dbf, RefusesANumberFinerThanAFigureKeeps) {
    files::writeDbf(path("a.dbf"), {{{"amount", Type::Number, 22, 19}}, {{0_d}}});
    const QByteArray file = os::readFile(path("a.dbf"));
    const auto withAmount = [&](const QByteArray& text) { return QByteArray(file).replace(32 + 32 + 1 + 1, 22, text); };
    EXPECT_EQ(files::parseDbf(withAmount("12.0000000000000000000")).rows.front()[0], Value(12_d));
    EXPECT_EQ(files::parseDbf(withAmount(" 0.1234567890123456780")).rows.front()[0], Value(0.123456789012345678_d));
    EXPECT_THAT([&] { files::readDbf(written("b.dbf", withAmount("12.0000000000000000001"))); },
                testing::ThrowsMessage<Error>(
                    testing::HasSubstr("欄位 amount 的數字「12.0000000000000000001」多於 18 位小數,無法照原值讀入")));
}

TEST_F(Dbf, ReadsBinaryFields) {
    files::writeDbf(path("a.dbf"), {{{"i", Type::Integer, 4}, {"t", Type::DateTime, 8}, {"y", Type::Currency, 8}},
                                    {{0, 0, 0}, {0, 0, 0}}});
    const QByteArray file =
        os::readFile(path("a.dbf"))
            .replace(callsHeaderLength + 1, 20, QByteArray::fromHex("FEFFFFFF  1E8B2500 80EE3600  3930000000000000"));
    EXPECT_THAT(files::parseDbf(file).rows, ElementsAre(ElementsAre(-2, QDateTime({2024, 5, 15}, {1, 0}), 1.2345_d),
                                                        ElementsAre(0, QDateTime(), 0)));
}

TEST_F(Dbf, RefusesAFileThatIsCutShortOrNoTable) {
    const QByteArray file = fixture("postal.dbf");
    for (int length = 0; length < file.size() - 1; ++length) // the last byte only marks the end
        ASSERT_THROW(files::parseDbf(file.left(length)), Error) << length;
    for (const QByteArray& other :
         {fixture("lines.xls"), fixture("lines.xlsx"), QByteArray("city,road\n").repeated(9000)})
        EXPECT_THAT([&] { files::readDbf(written("other.dbf", other)); }, failsSaying("不是 DBF"));
}

// Two rows, of which the head counts one: the second may be a row that its writer never counted, or what is left of
// one, and a table read whole must not lose it without a word.
TEST_F(Dbf, RefusesAFileThatHoldsMoreRowsThanItsHeadCounts) {
    files::writeDbf(path("a.dbf"), calls);
    QByteArray file = os::readFile(path("a.dbf"));
    file[4] = 1;
    EXPECT_THAT([&] { files::readDbf(written("a.dbf", file)); }, failsSaying("檔頭記載 1 列,檔案中卻有 2 列"));
    EXPECT_THAT([&] { files::readDbf(path("a.dbf")); }, failsSaying("a.dbf"));
    EXPECT_EQ(files::parseDbf(file.left(callsHeaderLength + 17 + 9)).rows.size(), 1u) << "part of a row is no row";
}

// A row that goes into two tables, the second of which its other writer has left half-way through a row of its own
// since it was last looked at: the row is withdrawn from the first, and the error names the second.
TEST_F(Dbf, ARowForEachOfTwoFilesStandsInBothOrInNeither) {
    files::writeDbf(path("a.dbf"), calls);
    files::writeDbf(path("b.dbf"), calls);
    const QByteArray b = os::readFile(path("b.dbf"));
    const QByteArray halfARow = b.chopped(1) + b.mid(callsHeaderLength, 9); // and no end of file
    written("b.dbf", halfARow);
    const auto before = files::readDbf(path("a.dbf")).rows;
    EXPECT_THAT(
        [&] {
            files::appendToEachDbf({path("a.dbf"), path("b.dbf")}, {{"callid", "0911"}});
        },
        failsSaying("b.dbf"));
    EXPECT_EQ(files::readDbf(path("a.dbf")).rows, before) << "the row is marked deleted";
    EXPECT_EQ(os::readFile(path("a.dbf"))[4], 3) << "and stays counted";
    EXPECT_EQ(os::readFile(path("b.dbf")), halfARow);

    written("b.dbf", b);
    files::appendToEachDbf({path("a.dbf"), path("b.dbf")}, {{"callid", "0911"}});
    for (const char* file : {"a.dbf", "b.dbf"})
        EXPECT_EQ(files::readDbf(path(file)).rows.back().front(), "0911") << file;
}

TEST_F(Dbf, GivesTheFieldsFromTheHeadAloneAndRefusesAHeadThatIsCutShort) {
    const QByteArray file = fixture("postal.dbf");
    const auto names = [](const std::vector<files::DbfField>& fields) {
        QStringList all;
        for (const files::DbfField& field : fields)
            all << field.name;
        return all;
    };
    EXPECT_EQ(names(files::dbfFields(written("whole.dbf", file))), names(files::parseDbf(file).fields));
    EXPECT_EQ(files::dbfFields(written("head.dbf", file.left(32 + 4 * 32 + 1))).size(), 4u) << "the rows are not read";
    EXPECT_THAT([&] { files::dbfFields(written("short.dbf", file.left(40))); }, failsSaying("short.dbf"));
    EXPECT_THAT([&] { files::dbfFields(path("none.dbf")); }, failsSaying("none.dbf"));
}

} // namespace
