// The pole display's bytes as they arrive at the other end of a pseudo-terminal, and the second screen's tables.
#include "touch/ordering/display.h"

#include "platform/core/big5.h"
#include "platform/db/database.h"
#include "support/log.h"
#include "support/terminal.h"
#include "support/testing.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

using test::Terminal;

// Expected rows are built as Big5 bytes because the display's widths count bytes: a Chinese
// character takes two.
QByteArray big5Of(const QString& text) {
    return big5::encode(text);
}

const touch::Places whole{};

} // namespace

TEST(CustomerDisplay, TwoRowsAtWidthTwentyCutTheNameAndRightAlignTheTotal) {
    const touch::ShownLine line{.name = "牛肉麵加大碗特製", .quantity = 2, .price = 150, .total = 865};
    const touch::PoleRows rows = touch::twoRows(line, whole, 20);
    ASSERT_EQ(rows.size(), 2u);
    // The 20 bytes are 6 for the name, 1 for X, 5 for the quantity and 8 for the amount, 2 x 150 =
    // 300. Three characters of the name fit into its 6.
    EXPECT_EQ(rows[0], big5Of("牛肉麵X    2     300"));
    // 5 bytes of label, 12 blanks and 3 digits make 20. The total is the one given in the line,
    // not worked out from it.
    EXPECT_EQ(rows[1], big5Of("小計:") + QByteArray(12, ' ') + "865");
    EXPECT_EQ(rows[1].size(), 20);
}

TEST(CustomerDisplay, FullWidthRowsCountBig5Bytes) {
    const touch::ShownLine line{.name = "Tea", .quantity = 1, .price = 30, .total = 30};
    const touch::PoleRows three = touch::fullWidthThreeRows(line, whole, 30);
    ASSERT_EQ(three.size(), 3u);
    for (const QByteArray& row : three)
        EXPECT_EQ(row.size(), 30);
    // Three letters made full width take 6 bytes, and 24 blanks fill the row to 30.
    EXPECT_EQ(three[0], big5Of("Ｔｅａ") + QByteArray(24, ' '));
    // X, the quantity in 5, 30/2 - 13 = 2 blanks and the amount in 7, each character made full width.
    EXPECT_EQ(three[1], big5Of(touch::fullWidth(u"X    1       30")));
    EXPECT_EQ(three[2], big5Of("小計：" + touch::fullWidth(u"          30")));
    const touch::PoleRows four = touch::fullWidthFourRows(line, whole, 30);
    // In the four-row form the first entry is twice the width, 60 bytes for 30.
    EXPECT_EQ(four[0].size(), 60);
}

TEST(CustomerDisplay, PriceAndTotalAndEightDigitCommands) {
    const touch::ShownLine line{.name = "x", .quantity = 2, .price = 15, .total = 130};
    const touch::PoleRows rows = touch::priceAndTotal(line, whole, 20);
    // PRICE shows quantity times price, 2 x 15 = 30, not the price of one.
    EXPECT_EQ(rows[0], "PRICE:            30");
    EXPECT_EQ(rows[1], "TOTAL:           130");
    // The hex escapes end at Q and s, which are no hex digits. A digit or a letter from a to f
    // there would be read into the escape.
    EXPECT_EQ(touch::eightDigit("130", '2'), QByteArray("\x1bQA130\r\x1bs2"));
}

TEST(CustomerDisplay, WeightTextsOfCattiesAndTaels) {
    // The taels are right-aligned in 4 places behind the catties; without catties, as in the next
    // case, they stand unpadded.
    EXPECT_EQ(touch::weightText("10斤5兩"), "10   5");
    EXPECT_EQ(touch::weightText("8兩"), "8");
    EXPECT_EQ(touch::weightText("散裝"), "");
}

TEST(CustomerDisplay, OutputArrivesOnThePortFramedByAFormFeed) {
    Terminal terminal;
    touch::PoleDisplay pole;
    // Only port 3 leads to the terminal. The other path cannot be opened, which makes the probe
    // and the output to port 4 fail below.
    pole.device = [&](int port) { return port == 3 ? terminal.device() : QString("/nonexistent/tty"); };
    const touch::ShownLine line{.name = "紅茶", .quantity = 1, .price = 30, .total = 30};
    ASSERT_TRUE(pole.probe(3));
    ASSERT_TRUE(pole.send(3, touch::twoRows(line, whole, 20)));
    const touch::PoleRows rows = touch::twoRows(line, whole, 20);
    // Compares everything since the terminal was made, so it also shows that the probe left no
    // bytes on the line.
    EXPECT_EQ(terminal.arrived(), "\f" + rows[0] + rows[1]);
    EXPECT_FALSE(pole.probe(4));
    EXPECT_FALSE(pole.send(4, rows));
}

// Takes both ways of output through the same course: one that works, one that blocks, two refused
// during the rest, and one that works again after it.
TEST(CustomerDisplay, ADisplayThatStopsReadingCostsOneWaitIsLeftAloneForAWhileAndIsSaidOnce) {
    const QByteArray digits = touch::eightDigit("12.5", '1');
    const struct {
        const char* what;
        std::function<bool(touch::PoleDisplay& pole)> output;
        QByteArray shown;
    } outputs[] = {
        {"the pole display", [](touch::PoleDisplay& pole) { return pole.send(1, {"12.5"}); }, "\f12.5"},
        {"the eight digits", [&](touch::PoleDisplay& pole) { return pole.sendEightDigit(digits); }, digits},
    };
    for (const auto& [what, output, shown] : outputs) {
        Terminal terminal;
        os::SerialPort eightDigits;
        ASSERT_TRUE(eightDigits.open(terminal.device()));
        touch::PoleDisplay pole;
        pole.device = [&](int) { return terminal.device(); };
        // The eight digits go through this port, which the test has opened itself, while send()
        // finds its port through `device`.
        pole.zqmscom2 = &eightDigits;
        // Short enough for the test to sit out, yet longer than the reads made during the rest.
        pole.restMs = 1000;
        ASSERT_TRUE(output(pole)) << what;
        // Empties the line, so that the first output is not mistaken for a later one.
        terminal.arrived();

        terminal.stopReading();
        const test::Log log;
        EXPECT_FALSE(output(pole)) << what << ": it waits its second once";
        QElapsedTimer resting;
        // Started after the blocked output has returned, so a wait measured from here cannot end
        // before the rest does.
        resting.start();
        // Draining the filler makes room on the line, so the two refusals that follow come from
        // the rest and not from a full line.
        terminal.arrived(); // and reads again
        EXPECT_FALSE(output(pole)) << what;
        EXPECT_FALSE(output(pole)) << what;
        EXPECT_EQ(terminal.arrived(), "") << what << ": nothing is sent to it while it rests";
        // Three outputs have failed by now, and together they leave one line in the log.
        EXPECT_EQ(log.lines().size(), 1) << what << ": " << log.lines().join(" / ").toStdString();

        // Sleeps only for what is left of the rest, since each arrived() has already used 100 ms
        // or more. The lower bound of 0 matters because msleep takes an unsigned number.
        QThread::msleep(std::max<qint64>(pole.restMs + 100 - resting.elapsed(), 0));
        EXPECT_TRUE(output(pole)) << what << ": tried again after its rest";
        EXPECT_EQ(terminal.arrived(), shown) << what;
        EXPECT_EQ(log.lines().size(), 1) << what;
    }
}

TEST(SecondScreen, StartCreatesTheTablesOnceAndTheLinesAreMarkedWhenGone) {
    const QTemporaryDir folder;
    touch::SecondScreen second(folder.path());
    EXPECT_FALSE(second.update({.line1 = "x"})) << "nothing is written before the table map starts the program";
    const QString marker = folder.filePath("started");
    const QString program = folder.filePath("scr2");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Stands in for the second screen's program: it leaves a file behind, by which the test sees
    // that it really ran.
    script.write(("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    // Linux refuses to execute a file that is still open for writing, so this comes before the
    // start.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_TRUE(second.start(program));
    EXPECT_FALSE(second.start(program)) << "once started, autoexit is 1";
    // The script runs in a process of its own; it gets up to 50 x 20 ms, one second, to leave its
    // marker.
    for (int wait = 0; wait < 50 && !QFile::exists(marker); ++wait)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(marker));

    EXPECT_TRUE(second.update({.line1 = "牛肉麵", .line2 = "1 X 150=150", .itemcount = 1, .tamount = 150}));
    EXPECT_TRUE(second.append({{"pkno", 1}, {"goodname2", "牛肉麵"}, {"tradeqty", 1}}));
    EXPECT_TRUE(second.append({{"pkno", 2}, {"goodname2", "紅茶"}}));
    EXPECT_TRUE(second.resynchronise({{1, {{"goodname2", "牛肉麵"}, {"tradeqty", 2}}}}));

    // Reads the file through a database object of its own, so the checks see what was stored and
    // not what `second` remembers.
    db::Database data(db::Location::sqlite(second.file()));
    const db::Table* lines = data.storedTable("scr2_datai");
    ASSERT_TRUE(lines);
    // From pkno to the pair of delmark and tradeqty.
    std::map<int, std::pair<int, QString>> marks;
    for (const db::Row& row : data.rows(db::from(*lines)))
        marks[row.value(*lines->findColumn(u"pkno")).integer()] = {
            row.value(*lines->findColumn(u"delmark")).integer(), row.value(*lines->findColumn(u"tradeqty")).toString()};
    // Still unmarked, and the quantity 2 has replaced the 1 it was appended with.
    EXPECT_EQ(marks[1], std::make_pair(0, QString("2")));
    EXPECT_EQ(marks[2].first, 1) << "a line that is gone is marked, never deleted";
    const db::Table* summary = data.storedTable("scr2_data");
    const db::Row row = data.rows(db::from(*summary)).front();
    EXPECT_EQ(row.value(*summary->findColumn(u"scr_line1")).text(), "牛肉麵");
    EXPECT_EQ(row.value(*summary->findColumn(u"autoexit")).integer(), 1);
    // No cashpay was given to update(), and the column then reads as a default Decimal.
    EXPECT_EQ(row.value(*summary->findColumn(u"cashpay")).number(), Decimal());
}
