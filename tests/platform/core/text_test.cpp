#include "platform/core/big5.h"
#include "platform/core/dates.h"
#include "support/testing.h"

TEST(Big5, CutsNeverSplitACharacter) {
    EXPECT_EQ(big5::width(u"A水堃𠀋"), 7);
    EXPECT_EQ(big5::left(u"A水電", 4), "A水");
    EXPECT_EQ(big5::left(u"𠀋𠀋", 3), "𠀋");
    EXPECT_EQ(big5::mid(u"水電工程", 2, 4), "電");
    EXPECT_EQ(big5::padRight(u"水電", 3), "水 ");
}

TEST(Big5, TrimsOnlyTrailingBlanksAndKeepsAnUntrimmedTextsStorage) {
    for (const QString text : {"", "   ", " 水 電  ", "K1\t", "K1"})
        EXPECT_EQ(big5::trimEnd(text), big5::trimEnd(QStringView(text))) << text.toStdString();
    EXPECT_EQ(big5::trimEnd(QString(" 水 電  ")), " 水 電");
    const QString code = "K1";
    EXPECT_EQ(big5::trimEnd(code).constData(), code.constData());
}

TEST(Big5, OrdersByCodeWithLackingCharactersLast) {
    const QStringList ordered{"", "A", "A1", "a", "一", "十", "水", "電", "龜", "堃", "𠀋"};
    for (int i = 1; i < ordered.size(); ++i)
        EXPECT_TRUE(big5::compare(ordered[i - 1], ordered[i]) < 0) << i;
    EXPECT_EQ(Value("水  "), Value("水"));
}

TEST(Big5, ComparesAsItsSortKeysDo) {
    const QStringList texts{"",     " ",    "A",   "A ",  "A1",   "AB", "a",  "~",  "一",  "一A",
                            "一一", "十",   "水",  "水 ", "水電", "電", "龜", "堃", "堃A", "𠀋",
                            "𠀋 ",  "𠀋一", "A堃", "A水", "A𠀋",  "",  "許", "€",  "é",   "é水"};
    for (const QString& a : texts) {
        for (const QString& b : texts)
            EXPECT_EQ(big5::compare(a, b), big5::sortKey(a).compare(big5::sortKey(b)) <=> 0)
                << (a + " " + b).toStdString();
    }
}

TEST(Big5, EncodesAndDecodes) {
    EXPECT_EQ(big5::encode(u"許A堃"), QByteArray("\xB3\x5C"
                                                 "A??"));
    EXPECT_EQ(big5::decode("\xB3\x5C"), QString("許"));
    EXPECT_FALSE(big5::decode("A\xB3"));
}

TEST(Dates, AreWrittenAndReadInEveryFormat) {
    const QDate day(2024, 5, 15);
    const std::tuple<DateFormat, QString, QString> cases[] = {{DateFormat::Roc, "113.05.15", "1130515"},
                                                              {DateFormat::Mdy, "05/15/2024", "5/15/24"},
                                                              {DateFormat::Ymd, "2024/05/15", "20240515"},
                                                              {DateFormat::Dmy, "15/05/2024", "15052024"}};
    for (const auto& [format, written, typed] : cases) {
        EXPECT_EQ(formatDate(day, format), written);
        EXPECT_EQ(parseDate(written, format), day);
        EXPECT_EQ(parseDate(typed, format), day);
        EXPECT_EQ(parseDate(u" . . ", format), QDate());
    }
    EXPECT_FALSE(parseDate(u"112.02.29", DateFormat::Roc));
    EXPECT_LT(Value(QDate()), Value(QDate(1900, 1, 1)));
}
