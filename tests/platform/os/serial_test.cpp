// The serial port against a pseudo-terminal that plays a device which misbehaves: one that streams, one that stops
// reading, one that is unplugged.
#include "platform/os/serial.h"
#include "support/terminal.h"
#include "support/testing.h"

#include <QElapsedTimer>

namespace {

using test::Terminal;

TEST(SerialPort, AReadingIsAWholeLineFromItsStartToItsEndHoweverItsPiecesCome) {
    const os::SerialPort::LineLimits limits{.deadlineMs = 2000, .longest = 32};
    const struct {
        const char* what;
        std::vector<QByteArray> pieces; ///< the first at once after the port opened, the others 700 ms apart
        std::optional<QByteArray> read;
    } cases[] = {
        {"a line that pauses in the middle, after a quiet port", {"", "12", ".5\r\n"}, "12.5"},
        {"a line that stops without its end", {"", "12"}, std::nullopt},
        {"empty lines before it, a lone CR after it", {"\r\n\n", "7.25\r"}, "7.25"},
        {"the end of a line that was under way when the port opened", {"5.6\r\n", "12345.6\r\n"}, "12345.6"},
        {"and of one that comes on in pieces", {"34", "5.6\r\n7.5\r\n"}, "7.5"},
        {"and nothing else", {"45.6\r\n"}, std::nullopt},
    };
    // Pieces come at about 0, 700 and 1400 ms, all before the deadline of 2000 ms. What arrives at
    // once after the opening may be the tail of a line, so "5.6\r\n" is dropped there, while the
    // "12345.6" that follows a pause is read whole.
    for (const auto& [what, pieces, read] : cases) {
        Terminal terminal;
        os::SerialPort port;
        ASSERT_TRUE(port.open(terminal.device()));
        // Declared after the terminal, so it is destroyed first: its destructor asks for a stop
        // and joins, and the terminal outlives the thread that uses it.
        const std::jthread device([&, pieces = pieces](std::stop_token stop) {
            for (const QByteArray& piece : pieces) {
                terminal.answer(piece);
                // The 700 ms are slept in steps of 100, so that a case whose reading is done does
                // not wait out the rest.
                for (int i = 0; i < 7 && !stop.stop_requested(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(port.readLine(limits), read) << what;
        EXPECT_LT(clock.elapsed(), 3000) << what;
    }

    Terminal terminal;
    ASSERT_TRUE(terminal.answer("1.5\r\n")); // before the port opens
    os::SerialPort port;
    ASSERT_TRUE(port.open(terminal.device()));
    EXPECT_EQ(port.readLine({.deadlineMs = 300}), std::nullopt) << "what waited when the port opened";
    // 40 figures are past the limit of 32. The next reading must not take what is left of them for
    // a line, but pass on to the one after.
    ASSERT_TRUE(terminal.answer(QByteArray(40, '9') + "\r\n7.5\r\n"));
    EXPECT_EQ(port.readLine(limits), std::nullopt) << "a line past its limit";
    EXPECT_EQ(port.readLine(limits), "7.5") << "and the rest of it";
}

TEST(SerialPort, AReadingEndsAtItsDeadlineOrItsBoundWhateverTheDeviceStreams) {
    const os::SerialPort::LineLimits limits{.deadlineMs = 300, .longest = 32};
    const struct {
        const char* what;
        QByteArray streamed;
        std::optional<QByteArray> read;
    } cases[] = {
        {"a reading, again and again", "12.5\r\n", "12.5"},
        {"figures without an end of line", "0123456789", std::nullopt},
        {"ends of line alone", "\r\n", std::nullopt},
    };
    // Figures without an end run into the bound of 32. Empty lines are no reading and never add up
    // to one, so there only the deadline of 300 ms ends the wait.
    for (const auto& [what, streamed, read] : cases) {
        Terminal terminal;
        os::SerialPort port;
        ASSERT_TRUE(port.open(terminal.device()));
        const std::jthread device = terminal.stream(streamed);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(port.readLine(limits), read) << what;
        EXPECT_LT(clock.elapsed(), 1500) << what;
    }
}

TEST(SerialPort, AWriteThatTheFarEndDoesNotTakeFailsAtItsDeadline) {
    Terminal terminal;
    os::SerialPort port;
    ASSERT_TRUE(port.open(terminal.device()));
    EXPECT_TRUE(port.write("\f12.5", 300));
    EXPECT_EQ(terminal.arrived(), "\f12.5");

    // The far end takes what waits only after five seconds, if ever.
    const std::jthread late([&](std::stop_token stop) {
        // Should a write overstay its deadline, the far end takes what waits after 50 times 100
        // ms, so the write can go on and the clock below shows the failure. A stop cuts the wait
        // short once the test is done.
        for (int i = 0; i < 50 && !stop.stop_requested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        terminal.arrived();
    });
    QElapsedTimer clock;
    clock.start();
    // 1 MiB is far more than a pseudo-terminal buffers, so the write cannot finish while nobody
    // reads.
    EXPECT_FALSE(port.write(QByteArray(1 << 20, 'x'), 300));
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(SerialPort, ADeviceThatIsUnpluggedIsNoticedAndRefusesReadsAndWrites) {
    Terminal terminal;
    os::SerialPort port;
    ASSERT_TRUE(port.open(terminal.device()));
    // Silence and a lost device both read as empty bytes; only hasGone tells them apart.
    EXPECT_EQ(port.readWaiting(100), "");
    EXPECT_FALSE(port.hasGone()) << "a device that says nothing is still there";
    terminal.unplug();
    EXPECT_EQ(port.readWaiting(100), "");
    EXPECT_TRUE(port.hasGone());
    EXPECT_FALSE(port.readLine({}));
    EXPECT_FALSE(port.write("x"));
    // Whether its path opens again is the system's affair: another test may have been given the same terminal by now.
}

} // namespace
