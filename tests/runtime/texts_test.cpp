/*
 * Pins down the text helpers of rt: number pictures, dates, amounts in words, checked identity
 * numbers, cost codes, splitting and the change between Big5 and GBK. Longer sets of cases sit in
 * tables that a loop runs through. The tests share no state, so their order does not matter.
 */
#include "platform/core/big5.h"
#include "runtime/masks.h"
#include "runtime/texts.h"
#include "support/testing.h"

TEST(Masks, InputMasksAndPictures) {
    EXPECT_EQ(rt::getimk(14, 2), "99999999999.99");
    EXPECT_EQ(rt::getimk(5, 0), "99999");
    EXPECT_EQ(rt::getpiccomma(14, 2), "999,999,999.99");
    EXPECT_EQ(rt::getpiccomma(13, 4), "9,999,999.9999");
    // The width counts the separators, but a picture does not begin with one: 8 gives the nine
    // characters of 9,999,999.
    EXPECT_EQ(rt::getpiccomma(8, 0), "9,999,999");
}

TEST(Masks, NumbersWithSeparatorsNeverLoseWholeDigits) {
    // The room is the width plus one comma per three whole digits: 8 with 2 decimals leaves 5
    // whole digits, so 9 characters. 654,321.79 needs 10, so a decimal goes; next the commas go,
    // and at last the room is overrun.
    const std::tuple<Decimal, int, int, const char*> cases[] = {
        {7654321.896_d, 14, 2, "     7,654,321.90"},
        {-4567.5_d, 12, 0, "         -4,568"},
        {0.5_d, 8, 2, "     0.50"},
        {-987654.321_d, 14, 3, "     -987,654.321"},
        {-0.004_d, 10, 2, "        0.00"},
        {654321.789_d, 8, 2, "654,321.8"},
        {-7654321.5_d, 7, 2, "-7654322"},
        {987654321, 5, 0, "987,654,321"},
    };
    for (const auto& [value, width, decimals, text] : cases)
        EXPECT_EQ(rt::getcomma(value, width, decimals), text);
}

TEST(Masks, MonthLengthsAndEnglishDates) {
    EXPECT_EQ(rt::GetMmaxday("2", "2024", "02"), 29);
    // Year 113 counts from 1911, so it is 2024, a leap year.
    EXPECT_EQ(rt::GetMmaxday("0", "113", "02"), 29);
    EXPECT_EQ(rt::GetMmaxday("3", "2023", "12"), 31);
    EXPECT_EQ(rt::capdate({2024, 5, 7}), "MAY 7 ,2024");
    EXPECT_EQ(rt::capdate({2023, 12, 25}), "DEC. 25 ,2023");
    EXPECT_EQ(rt::capdate({}), "    ,    ");
}

TEST(Texts, AmountsInWords) {
    const std::pair<Decimal, const char*> cases[] = {
        {0.4_d, "圓整"},
        {10, "壹拾圓整"},
        {1005, "壹仟伍圓整"},
        {2468.5_d, "貳仟肆佰陸拾玖圓整"},
        {1001000, "壹佰萬壹仟圓整"},
        {87654321, "捌仟柒佰陸拾伍萬肆仟參佰貳拾壹圓整"},
        {-350, "＜負＞參佰伍拾圓整"},
        {99999999.5_d, "壹億圓整"},
        {1200030004, "壹拾貳億參萬肆圓整"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(rt::capprice(amount), words);
}

TEST(Texts, IdentityNumbers) {
    // B counts as 11, so 1 + 1 × 9 = 10 passes, and a last digit of 1 makes 11, which fails.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"C", " 10000009 ", true}, {"C", "10000008", false},   {"C", "00000079", true},   {"C", "0000000", false},
        {"P", "b000000000", true}, {"P", "B000000001", false}, {"P", "A123456789", true}, {"P", "I000000001", true},
        {"P", "W000000009", true}, {"P", "1000000000", false}, {"P", "", false},          {"X", "10000009", false},
    };
    for (const auto& [kind, number, passes] : cases)
        EXPECT_EQ(rt::chkid(kind, number), passes) << number;
}

TEST(Texts, CostCodes) {
    EXPECT_EQ(rt::ntop(-2468.5_d, "ABCDEFGHIJ.+M", 2), "MCEGI.FA");
    EXPECT_EQ(rt::ntop(2468.5_d, "ABCDEFGHIJ", 2), "CEGI FA");
    // The digits are replaced in turn, 0 first: 10 becomes 11 and then XX.
    EXPECT_EQ(rt::ntop(10, "1XCDEFGHIJ", 0), "XX");
}

TEST(Texts, Splitting) {
    EXPECT_EQ(rt::getmemotrim(" ab\r\ncd \n"), "abcd");
    EXPECT_EQ(rt::getMarkStr("a#b#c", "#", 3), "c");
    EXPECT_EQ(rt::getMarkStr("a#b#c#", "#", 4), "");
    EXPECT_EQ(rt::M_Carray("a;;b", " ; ", 4), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(rt::M_Carray("a b c", "", 2), (QStringList{"a", "b"}));
}

TEST(Texts, BetweenBig5AndGbk) {
    const QByteArray big5Text = big5::encode(u"估價單A");
    // True turns the characters into simplified ones, false keeps the traditional forms, and
    // gb2big leads back from either.
    EXPECT_EQ(rt::big2gb(big5Text, true).toHex(), "b9c0bcdbb5a541");
    EXPECT_EQ(rt::big2gb(big5Text, false).toHex(), "b9c0837286ce41");
    for (const bool simplify : {true, false})
        EXPECT_EQ(rt::gb2big(rt::big2gb(big5Text, simplify)), big5Text);
}
