/*
 * Tests how document numbers are drawn: peek tells the next number and take uses it up, in a plain
 * serial or in one that starts anew with each day or month. The last number is kept in the
 * database, one counter row for plain serials and one row for each period, so tests prepare a case
 * by storing a last number and check the rows afterwards. The closing month of statements is
 * tested too, and the last test lets several processes draw at once.
 */
#include "data/eg/counters.h"
#include "runtime/numbering.h"
#include "support/folder/folder.h"

#include <QProcess>

namespace {

using eg::egqseqno;
using eg::egseqno;

const rt::DocumentNumbering quotations{{'1', 201}, {'1', 202}, egseqno.quotno, &egqseqno.seqno, true};
const QDate june15(2024, 6, 15);

struct Numbering : testing::Test, test::ProgramFolder {
    Said periodRows() {
        Said values;
        for (const db::Row& row : data().rows(db::from(egqseqno)))
            values << row[egqseqno.seqno];
        return values;
    }
    void storePeriod(const QString& value) { store(db::Row(egqseqno).set(egqseqno.seqno, value)); }
};

} // namespace

TEST_F(Numbering, ASerialGoesOnUnderAnyFirstCharacter) {
    EXPECT_EQ(quotations.peek(), "Q00001");
    EXPECT_EQ(data().count(db::from(egseqno)), 1);
    EXPECT_EQ(quotations.take(), "Q00001");
    EXPECT_EQ(quotations.peek(), "Q00002");

    // Counting goes on from the digits and ignores the letter before them: Q00099 with the new
    // prefix A gives A00100. A blank prefix still takes up its place.
    rt::setLastNumber(egseqno.quotno, "Q00099");
    quotations.prefixSetting.set("A");
    EXPECT_EQ(quotations.take(), "A00100");
    quotations.prefixSetting.set(" ");
    EXPECT_EQ(quotations.take(), " 00101");
    EXPECT_EQ(rt::lastNumber(egseqno.quotno), " 00101");
    EXPECT_EQ(rt::lastNumber(egseqno.cont1no), "");
}

TEST_F(Numbering, EachModeInBothCalendars) {
    // Mode 1 gives no number. The others join the date and a serial of two, four or three digits:
    // mode 2 has the full date and 01, mode 3 the prefix, 2406 and 0001, mode 4 the year's last
    // three digits, 0615 and 001. Date format 0 counts years from 1911, so 2024 becomes 113.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"1", "2", ""},          {"2", "2", "2024061501"}, {"2", "0", "0113061501"}, {"3", "2", "Q24060001"},
        {"3", "0", "Q13060001"}, {"4", "2", "0240615001"}, {"4", "0", "1130615001"},
    };
    for (const auto& [mode, dateFormat, number] : cases) {
        quotations.modeSetting.set(mode);
        rt::setting::dateFormat.set(dateFormat);
        EXPECT_EQ(quotations.peek(june15), number);
        EXPECT_EQ(quotations.take(june15), number);
    }
    EXPECT_EQ(quotations.peek({}), "");
    EXPECT_THROW(quotations.take({}), Error);
}

TEST_F(Numbering, APeriodKeepsOneRow) {
    quotations.modeSetting.set("3");
    // November 2022 is 1111 here, year 111 cut to two digits and the month. The highest serial of
    // that period, 0007, goes on to 0008 in its own row. The ten-digit value also begins with 1111
    // but is a daily number of 15 October, so it must not be counted.
    for (const char* value : {"11110003", "1111015001", "11110007"})
        storePeriod(value);
    EXPECT_EQ(quotations.take({2022, 11, 30}), "Q11110008");
    EXPECT_EQ(quotations.peek({2022, 12, 1}), "Q11120001");
    EXPECT_EQ(periodRows(), (Said{"11110003", "1111015001", "11110008"}));
}

TEST_F(Numbering, AUsedUpSerialFailsAndStaysAsItWas) {
    rt::setLastNumber(egseqno.quotno, "Q99999");
    EXPECT_EQ(quotations.peek(), "");
    EXPECT_THROW(quotations.take(), rt::SerialUsedUp);
    EXPECT_EQ(rt::lastNumber(egseqno.quotno), "Q99999");

    // Two digits end at 99, yet only that day is used up: the next one starts at 01 in a row of
    // its own.
    quotations.modeSetting.set("2");
    storePeriod("0113061599");
    EXPECT_THROW(quotations.take(june15), rt::SerialUsedUp);
    EXPECT_EQ(quotations.take(june15.addDays(1)), "0113061601");
    EXPECT_EQ(periodRows(), (Said{"0113061599", "0113061601"}));
}

TEST_F(Numbering, OnlyTheLastNumberCanBeGivenBack) {
    rt::setLastNumber(egseqno.quotno, "Q00002");
    // Q00001 is not the last number, so nothing changes and the next stays Q00003; giving back
    // Q00002 makes it the next again.
    EXPECT_EQ(rt::getbotno(egseqno.quotno, "Q", rt::Draw::GiveBack, "Q00001"), "Q00003");
    EXPECT_EQ(rt::getbotno(egseqno.quotno, "Q", rt::Draw::GiveBack, "Q00002"), "Q00002");
    EXPECT_EQ(quotations.take(), "Q00002");
}

TEST_F(Numbering, StatementMonths) {
    rt::setting::dateFormat.set("2");
    // A date after the closing day counts for the next month, over the year's end too. A closing
    // day past the month's end still closes April on the 30th, but 29 February falls into March.
    const std::tuple<int, QDate, const char*> cases[] = {
        {25, {2024, 6, 25}, "202406"}, {25, {2024, 6, 26}, "202407"}, {25, {2024, 12, 26}, "202501"},
        {31, {2024, 4, 30}, "202404"}, {30, {2024, 2, 28}, "202402"}, {31, {2024, 2, 29}, "202403"},
        {0, {2024, 6, 30}, "202406"},  {30, {2024, 1, 31}, "202402"},
    };
    for (const auto& [closingDay, date, month] : cases)
        EXPECT_EQ(rt::getdebtm(closingDay, date), month);
    rt::Setting{'2', 360}.set("1");
    EXPECT_EQ(rt::getdebtm(25, june15), "011306");
}

TEST_F(Numbering, EightWorkstationsAtOnceNeverGetTheSameNumber) {
    constexpr int takes = 25;
    std::array<QProcess, 8> workstations;
    for (QProcess& workstation : workstations)
        workstation.start(QCoreApplication::applicationDirPath() + "/number_taker", {path(), QString::number(takes)});
    // Every process has said that it started and now waits for the end of its input, so closing
    // the channels lets them all draw together.
    for (QProcess& workstation : workstations)
        ASSERT_TRUE(workstation.waitForReadyRead()) << workstation.readAllStandardError().toStdString();
    for (QProcess& workstation : workstations) // all have started, and wait for this
        workstation.closeWriteChannel();

    Said drawn, expected;
    for (QProcess& workstation : workstations) {
        workstation.waitForFinished(120'000);
        ASSERT_EQ(workstation.exitCode(), 0) << workstation.readAllStandardError().toStdString();
        // The first line is the word started and not a number.
        drawn << QString(workstation.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(1);
    }
    // 8 × 25 = 200 draws of each kind, so the list runs to Q00200 and M24060200. Equal sorted
    // lists rule out gaps as well as doubles.
    for (int serial = 1; serial <= takes * std::ssize(workstations); ++serial)
        expected << QString::asprintf("Q%05d", serial) << QString::asprintf("M2406%04d", serial);
    drawn.sort();
    expected.sort();
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(data().count(db::from(egseqno)), 1);
    EXPECT_EQ(periodRows(), Said{"24060200"});
}
