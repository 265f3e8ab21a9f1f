// The contact centre's outside parts, each against something real: a pseudo-terminal for the caller-ID box, table
// files for the telephone host, a web server on this machine for the SMS gateway, a mail client that the test installs.
#include "contact/host.h"
#include "contact/mail.h"
#include "contact/numbers.h"
#include "contact/poller.h"
#include "data/st/customers.h"
#include "platform/files/dbf.h"
#include "platform/os/serial_caller_id.h"
#include "runtime/configuration.h"
#include "runtime/sms.h"
#include "runtime/telephone.h"
#include "support/folder/folder.h"
#include "support/log.h"
#include "support/terminal.h"
#include "support/web/web.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace test {
namespace {

using namespace contact;
using Type = files::DbfField::Type;
using List = QStringList;
using test::Terminal;
using test::WebServer;
using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

/// The far end of a pseudo-terminal, which plays the box; the near end is the box's serial port.
class FakeBox {
public:
    FakeBox() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(m_master);
        unlockpt(m_master);
        m_device = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~FakeBox() { ::close(m_master); }
    FakeBox(const FakeBox&) = delete;
    FakeBox& operator=(const FakeBox&) = delete;

    const QString& device() const { return m_device; }
    void send(const QByteArray& reports) {
        EXPECT_EQ(::write(m_master, reports.constData(), reports.size()), reports.size());
        QTest::qWait(20); // the terminal passes it on
    }

private:
    int m_master = -1;
    QString m_device;
};

TEST(CallerIdBox, ReadsTheNumberThatWaitsOnEachLineUntilItIsCleared) {
    FakeBox fake;
    os::SerialCallerId box(fake.device());
    ASSERT_TRUE(box.open());
    EXPECT_FALSE(box.waitingNumber(0));
    fake.send("RING 1\r\nCID 1 0223456789\r\nCID 3 0912");
    EXPECT_EQ(box.waitingNumber(0), "0223456789");
    EXPECT_EQ(box.lineState(0), os::SerialCallerId::LineState::Ringing);
    EXPECT_FALSE(box.waitingNumber(2)) << "a report is whole only at its end of line";
    fake.send("345\nCID 9 1\nHELLO\nOFF 1\n");
    EXPECT_EQ(box.waitingNumber(2), "0912345");
    EXPECT_EQ(box.lineState(0), os::SerialCallerId::LineState::Talking);
    box.clear(0);
    EXPECT_FALSE(box.waitingNumber(0));
    EXPECT_EQ(box.waitingNumber(2), "0912345");
    fake.send("CID 2 09\xFF-0#\r\nCID 4 \xFF\xFE\r\n");
    EXPECT_EQ(box.waitingNumber(1), "090") << "a number keeps its digits only";
    EXPECT_FALSE(box.waitingNumber(3)) << "and without any it is none";
    box.free();
    EXPECT_FALSE(box.isOpen());
}

TEST(CallerIdBox, AReportThatStopsForASecondIsDroppedAndTheLogSaysSo) {
    FakeBox fake;
    os::SerialCallerId box(fake.device());
    ASSERT_TRUE(box.open());
    const Log log;
    // Read once a second, as the main screen's ticks read it.
    const auto ticks = [&](int count) {
        for (int tick = 0; tick < count; ++tick) {
            QTest::qWait(1000);
            box.waitingNumber(0);
        }
    };
    fake.send("CID 1 09");
    ticks(3);
    fake.send("CID 2 0911\r\n");
    EXPECT_EQ(box.waitingNumber(1), "0911") << "the next report is whole";
    EXPECT_FALSE(box.waitingNumber(0));
    EXPECT_EQ(log.lines(), List{"來電顯示設備送來的一筆資料停了 1 秒沒有結束,不予採用:CID 1 09"});

    // A report that a reading catches under way is finished by the next, however late that comes.
    fake.send("CID 3 09");
    EXPECT_FALSE(box.waitingNumber(2));
    QTest::qWait(300);
    fake.send("12\r\n");
    ticks(1);
    EXPECT_EQ(box.waitingNumber(2), "0912");
    EXPECT_EQ(log.lines().size(), 1);
}

TEST(CallerIdBox, WithoutTheDeviceTheBoxIsNotConnected) {
    os::SerialCallerId missing("/dev/quentrel-no-such-port");
    EXPECT_FALSE(missing.open());
    EXPECT_FALSE(missing.waitingNumber(0));
    os::SerialCallerId unset("");
    EXPECT_FALSE(unset.open());
    os::SerialCallerId notATerminal("/dev/null");
    EXPECT_FALSE(notATerminal.open());
}

TEST(CallerIdBox, AFloodIsReadABoundedPieceAtATimeAndNoReportOfItIsLost) {
    Terminal terminal;
    os::SerialCallerId box(terminal.device());
    ASSERT_TRUE(box.open());
    // Numbered reports of 12 characters, as many as the port holds.
    constexpr qsizetype length = 12;
    int last = 0;
    for (QByteArray report; last < 9999; ++last) {
        report = QString("CID 1 %1\r\n").arg(last + 1, 4, 10, QChar('0')).toLatin1();
        if (terminal.offer(report) < length)
            break;
    }
    ASSERT_GT(last * length, 4 * os::SerialCallerId::mostPerReading) << "the port holds too little to flood it";
    QTest::qWait(50); // the terminal passes it on

    int reached = 0, readings = 0;
    while (reached < last && readings < 1000) {
        const int number = box.waitingNumber(0).value_or("0").toInt();
        // A reading may end the report that the one before it began.
        EXPECT_LE(number - reached, (os::SerialCallerId::mostPerReading + length - 1) / length) << "after " << reached;
        EXPECT_GE(number, reached);
        reached = number;
        ++readings;
        QTest::qWait(1);
    }
    EXPECT_EQ(reached, last) << "the rest waits for the next readings";

    terminal.answer(QByteArray(1000, 'x') + "CID 1 0911\nCID 2 0922\n");
    QTest::qWait(50);
    EXPECT_EQ(box.waitingNumber(1), "0922");
    EXPECT_EQ(box.waitingNumber(0), "0911") << "a report after noise is read";
}

TEST(CallerIdBox, AReportIsReadWhateverCameBeforeItOnItsLineAndWhatCameIsLogged) {
    FakeBox fake;
    os::SerialCallerId box(fake.device());
    ASSERT_TRUE(box.open());
    const struct {
        QByteArray before;
        QString logged;
    } cases[]{
        {"\xFF\xFE", "來電顯示設備在一筆資料之前送來 2 個無法辨識的位元組,已略過:??"},
        {QByteArray(1, '\0'), "來電顯示設備在一筆資料之前送來 1 個無法辨識的位元組,已略過:?"},
        {"OK", "來電顯示設備在一筆資料之前送來 2 個無法辨識的位元組,已略過:OK"},
        {QByteArray(300, 'x'), "來電顯示設備在一筆資料之前送來 300 個無法辨識的位元組,已略過:" + QString(32, 'x')},
        // A report cut short, and the next one a moment later, before a second has passed.
        {"CID 2 0", "來電顯示設備送來的一筆資料沒有結束就接著下一筆,不予採用:CID 2 0"},
        {"CID 2 09", "來電顯示設備送來的一筆資料沒有結束就接著下一筆,不予採用:CID 2 09"},
        {"CID 2 091", "來電顯示設備送來的一筆資料沒有結束就接著下一筆,不予採用:CID 2 091"},
        {"RING 2", "來電顯示設備送來的一筆資料沒有結束就接著下一筆,不予採用:RING 2"},
    };
    for (const auto& [before, logged] : cases) {
        SCOPED_TRACE(before.left(10).toStdString());
        const Log log;
        fake.send(before);
        EXPECT_FALSE(box.waitingNumber(1)) << "a report is whole only at its end of line";
        fake.send("CID 1 0922\r\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.waitingNumber(0) == "0922"; }, 5000));
        EXPECT_FALSE(box.waitingNumber(1));
        EXPECT_EQ(box.lineState(1), os::SerialCallerId::LineState::Idle);
        EXPECT_EQ(log.lines(), List{logged});
        box.clear(0);
    }
}

/// A status table as a host keeps it: fields of its own besides ours, and rows marked deleted.
class Host : public testing::Test {
protected:
    Host() {
        folder.setToday({2024, 3, 5}, {9, 30});
        rt::setting::callerIdMode.set("1");
        setting::hostFolder.set(folder.path() + "/");
        rt::user().extension = "201";
    }

    void hostTable(const QString& name, const std::vector<std::vector<Value>>& rows, std::vector<int> deleted = {}) {
        const files::DbfTable table{{{"line", Type::Text, 2},
                                     {"callid", Type::Text, 20},
                                     {"telidno", Type::Text, 5},
                                     {"wstatus", Type::Text, 1},
                                     {"datem", Type::Text, 14},
                                     {"datadate", Type::Date, 8},
                                     {"ttime", Type::Text, 5}},
                                    rows};
        const QString path = folder.path(name);
        files::writeDbf(path, table);
        QByteArray bytes = folder.read(name);
        const int header = quint8(bytes[8]) | quint8(bytes[9]) << 8, record = quint8(bytes[10]) | quint8(bytes[11])
                                                                                                      << 8;
        for (const int row : deleted)
            bytes[header + row * record] = '*';
        folder.write(name, bytes);
    }
    static std::vector<Value> call(const char* number, const char* extension, const char* status, const char* at) {
        return {"L1", number, extension, status, at, QDate(), ""};
    }

    ProgramFolder folder;
};

TEST_F(Host, TheFirstWaitingCallOfTheExtensionGoesByItsTime) {
    hostTable("fstatus.dbf",
              {call("0911", "201", "1", "20240305093005"), call("0922", "201", "1", "20240305092959"),
               call("0933", "201", "1", "20240305090000"), call("0944", "202", "1", "20240305080000"),
               call("0955", "201", "2", "20240305070000")},
              {2});
    EXPECT_EQ(firstWaitingCall(hostFolder(), "201"), "0922") << "the deleted row, another extension and a dial "
                                                                "request are passed over";
    EXPECT_EQ(firstWaitingCall(hostFolder(), ""), "0944") << "an empty extension takes every extension's";
    EXPECT_EQ(firstWaitingCall(hostFolder(), "203"), "");
    EXPECT_FALSE(firstWaitingCall(folder.path("nowhere/"), "201"));
    folder.write("fstatus.dbf", "not a table");
    EXPECT_FALSE(firstWaitingCall(hostFolder(), "201")) << "a table that cannot be read waits for the next tick";
}

TEST_F(Host, ADialRequestGoesIntoBothTablesWithoutDashes) {
    hostTable("fstatus.dbf", {call("0911", "201", "1", "1")}, {0});
    hostTable("tfstatus.dbf", {});
    requestDial(hostFolder(), "201", " 02-2345-6789 ", rt::now());
    requestDial(hostFolder(), "201", " - ", rt::now());
    for (const char* table : {"fstatus.dbf", "tfstatus.dbf"}) {
        const files::DbfTable written = files::readDbf(folder.path(table));
        ASSERT_EQ(written.rows.size(), 1u) << table;
        const auto& row = written.rows.front();
        EXPECT_EQ((List{row[1].toString(), row[2].toString(), row[3].toString(), row[5].toString(), row[6].toString()}),
                  (List{"0223456789", "201", "2", "2024-03-05", "09:30"}));
    }
}

TEST_F(Host, NoTableIsMadeForADialRequest) {
    hostTable("fstatus.dbf", {});
    EXPECT_THROW(requestDial(hostFolder(), "201", "0911", rt::now()), Error);
    EXPECT_TRUE(files::readDbf(folder.path("fstatus.dbf")).rows.empty()) << "nothing is written to the other";
    EXPECT_FALSE(QFile::exists(folder.path("tfstatus.dbf")));
}

struct Seen {
    List popUps;
    List again; ///< calls reported again, whose pop-ups come to the front where they stand
    List panels;
    List answered;
};

PollerScreens screensFor(Seen& seen) {
    return {
        .popUp =
            [&](int line, int, const Caller& caller, bool again) {
                (again ? seen.again : seen.popUps) << QString("%1 %2 %3").arg(line + 1).arg(caller.number, caller.code);
            },
        .panel = [&](const QString& number, const QString& name) { seen.panels << (number + " " + name).trimmed(); },
        .answer =
            [&](const Caller& caller) {
                seen.answered << caller.number;
                rt::calls().handling = true;
                return true;
            }};
}

TEST_F(Host, ThePollerShowsTheWaitingCallAnswersItOnceAndWaitsWhileItIsHandled) {
    folder.store(db::Row(st::ctm).set(st::ctm.ctmno, "C1").set(st::ctm.ctmname, "大同").set(st::ctm.tel1, "09-22"));
    hostTable("fstatus.dbf", {call("0911", "201", "1", "2"), call("0922", "201", "1", "1")});
    Seen seen;
    Poller poller(folder.data(), screensFor(seen), nullptr);
    poller.tick();
    EXPECT_EQ(seen.panels, List{"0922 大同"});
    EXPECT_TRUE(seen.answered.isEmpty()) << "the settings do not answer";

    setting::autoAnswer.set("1");
    poller.tick();
    poller.tick();
    EXPECT_EQ(seen.answered, List{"0922"});
    EXPECT_TRUE(poller.isWaiting());
    rt::calls().handling = false;
    poller.tick();
    EXPECT_EQ(seen.answered, List{"0922"}) << "the call that is shown already does not open again";
    hostTable("fstatus.dbf", {call("0911", "201", "1", "2")});
    poller.tick();
    EXPECT_EQ(seen.answered, (List{"0922", "0911"}));
    hostTable("fstatus.dbf", {});
    rt::calls().handling = false;
    poller.tick();
    EXPECT_EQ(seen.panels.back(), "");
    rt::calls() = {};
}

TEST_F(Host, ThePollerOpensAPopUpForEachLineOfTheBoxThatIsNotBusy) {
    rt::setting::callerIdMode.set("2");
    setting::outsideLines.set("3");
    folder.store(db::Row(st::ctm).set(st::ctm.ctmno, "C1").set(st::ctm.tel1, "02-2345-6789"));
    FakeBox fake;
    os::SerialCallerId box(fake.device());
    ASSERT_TRUE(box.open());
    Seen seen;
    Poller poller(folder.data(), screensFor(seen), &box);
    rt::calls().lineBusy[1] = true;
    fake.send("CID 1 0223456789#\nCID 2 0911\nCID 3 0933\nCID 4 0944\n");
    poller.tick();
    EXPECT_EQ(seen.popUps, (List{"1 0223456789 C1", "3 0933 "})) << "line 2 is answered, the box has no line 4";
    poller.tick();
    EXPECT_EQ(seen.popUps.size(), 2) << "each number is cleared once its pop-up is open";
    rt::calls() = {};
    poller.tick();
    EXPECT_EQ(seen.popUps.back(), "2 0911 ");
    EXPECT_EQ(cleanedNumber(" 0911## "), "0911#");
}

// The main screen is held up while line 1 takes two calls and line 2 one; the box reports the calls again until
// their lines hang up.
TEST_F(Host, EveryCallBetweenTwoTicksIsShownOnceAndAReportAgainBeforeTheHangUpIsTheSameCall) {
    rt::setting::callerIdMode.set("2");
    setting::outsideLines.set("2");
    FakeBox fake;
    os::SerialCallerId box(fake.device());
    ASSERT_TRUE(box.open());
    Seen seen;
    Poller poller(folder.data(), screensFor(seen), &box);
    fake.send("RING 1\r\nCID 1 0911\r\nCID 2 0933\r\nIDLE 1\r\nCID 1 0922\r\nRING 1\r\nCID 1 0922\r\n");
    poller.tick();
    EXPECT_EQ(seen.popUps, (List{"1 0911 ", "1 0922 ", "2 0933 "}));
    fake.send("CID 2 0933\r\nCID 1 0922\r\n");
    poller.tick();
    EXPECT_EQ(seen.popUps.size(), 3);
    EXPECT_EQ(seen.again, (List{"1 0922 ", "2 0933 "}));
    fake.send("IDLE 1\r\nCID 1 0922\r\nIDLE 2\r\nIDLE 2\r\nCID 2 0933\r\n");
    poller.tick();
    EXPECT_EQ(seen.popUps, (List{"1 0911 ", "1 0922 ", "2 0933 ", "1 0922 ", "2 0933 "}))
        << "calls again after hang-ups";
    EXPECT_EQ(seen.again.size(), 2);
    rt::calls() = {};
}

// The box stops a report half-way, is silent for 1.5 s and then sends the next whole, while the main screen's watch
// reads it once a second from any moment: the silence counts from the last byte, not from the reading that found it.
TEST_F(Host, AReportCutShortIsDroppedAndTheNextHasItsPopUpWhateverTheMomentOfTheTicks) {
    rt::setting::callerIdMode.set("2");
    setting::outsideLines.set("2");
    for (const int phase : {100, 500, 900}) {
        FakeBox fake;
        os::SerialCallerId box(fake.device());
        ASSERT_TRUE(box.open());
        Seen seen;
        Poller poller(folder.data(), screensFor(seen), &box);
        const Log log;
        std::vector<std::pair<int, std::function<void()>>> timeline{{0, [&] { fake.send("CID 1 09"); }},
                                                                    {1500, [&] { fake.send("CID 2 0911\r\n"); }}};
        for (int at = phase; at < 3000; at += 1000)
            timeline.emplace_back(at, [&] { poller.tick(); });
        std::ranges::stable_sort(timeline, {}, &std::pair<int, std::function<void()>>::first);
        QElapsedTimer clock;
        clock.start();
        for (const auto& [at, happen] : timeline) {
            QTest::qWait(static_cast<int>(std::max<qint64>(at - clock.elapsed(), 0)));
            happen();
        }
        poller.tick();
        EXPECT_EQ(seen.popUps, List{"2 0911 "}) << "ticks from " << phase << " ms";
        EXPECT_EQ(log.lines(), List{"來電顯示設備送來的一筆資料停了 1 秒沒有結束,不予採用:CID 1 09"})
            << "ticks from " << phase << " ms";
        rt::calls() = {};
    }
}

/// Offers `bytes` from `at` on as long as the line takes them, as a box does that sends as fast as its line allows; a
/// line that takes nothing is tried again `patienceMs` later, when the system has moved on what waited in it, until
/// it has taken nothing `refusals` times running.
void sendWhatTheLineTakes(const Terminal& line, const QByteArray& bytes, qsizetype& at, int patienceMs = 20,
                          int refusals = 3) {
    for (int refused = 0; refused < refusals && at < bytes.size();) {
        const qsizetype taken = line.offer(bytes.mid(at, 4096));
        at += taken;
        refused = taken > 0 ? 0 : refused + 1;
        if (taken == 0)
            QTest::qWait(patienceMs);
    }
}

// A box sends 2,000 bytes of noise and a report on lines 1 to 4 in turn, without a pause, faster than the main screen's
// watch reads: once the watch has been held up for longer than a second, and then at every tick. What the box sent
// meanwhile waited in its line, which was never silent, so no report is dropped, and each is shown once the readings
// reach it, behind no more than the line itself holds: the program keeps no backlog of its own.
TEST_F(Host, ABoxFasterThanTheReadingsLosesNoCallAndWaitsOnlyBehindItsLine) {
    rt::setting::callerIdMode.set("2");
    setting::outsideLines.set("4");
    QByteArray noise(2000, '\0');
    for (int at = 0; at < noise.size(); ++at)
        noise[at] = at % 256 == '\r' || at % 256 == '\n' ? 'x' : char(at % 256);
    QByteArray stream;
    std::vector<qsizetype> ends; // of each report
    List reports;
    for (int report = 1; report <= 60; ++report) {
        const QString number = QString("09%1").arg(report, 8, 10, QChar('0'));
        stream += noise + QString("CID %1 %2\r\n").arg((report - 1) % 4 + 1).arg(number).toLatin1();
        ends.push_back(stream.size());
        reports << QString("%1 %2 ").arg((report - 1) % 4 + 1).arg(number);
    }
    // What the line itself holds, on its way to a port that reads nothing. The system moves what waits in it on when
    // it gets round to it, so a busy machine is given a whole second in which the line takes nothing more, and the
    // most of three lines is taken, lest the line seem to hold less than it does.
    qsizetype lineHolds = 0;
    for (int measured = 0; measured < 3; ++measured) {
        const Terminal line;
        os::SerialPort unread;
        ASSERT_TRUE(unread.open(line.device(), 1200));
        qsizetype held = 0;
        sendWhatTheLineTakes(line, stream, held, 100, 10);
        lineHolds = std::max(lineHolds, held);
    }
    ASSERT_LT(lineHolds, stream.size() / 2) << "the line holds too much to fill it";

    const Terminal line;
    os::SerialCallerId box(line.device());
    ASSERT_TRUE(box.open());
    Seen seen;
    Poller poller(folder.data(), screensFor(seen), &box);
    const Log log;
    qsizetype sent = 0;
    sendWhatTheLineTakes(line, stream, sent);
    QTest::qWait(1500);
    // The tick by which each report had reached the port, and the tick that showed it.
    std::vector<int> reached, shown;
    for (int tick = 0; shown.size() < ends.size() && tick < 200; ++tick) {
        sendWhatTheLineTakes(line, stream, sent);
        while (reached.size() < ends.size() && ends[reached.size()] <= sent)
            reached.push_back(tick);
        poller.tick();
        while (shown.size() < size_t(seen.popUps.size()))
            shown.push_back(tick);
    }
    EXPECT_EQ(seen.popUps, reports);
    const QString noiseLogged = "來電顯示設備在一筆資料之前送來 2000 個無法辨識的位元組,已略過:" + QString(32, '?');
    EXPECT_EQ(log.lines(), List(reports.size(), noiseLogged)) << "the box never paused";
    // The ticks that it takes to read what the line holds, rounded up, and two more.
    constexpr qsizetype perTick = os::SerialCallerId::lines * os::SerialCallerId::mostPerReading;
    const int ticksBehindTheLine = int((lineHolds + perTick - 1) / perTick) + 2;
    for (size_t report = 0; report < std::min(reached.size(), shown.size()); ++report)
        EXPECT_LE(shown[report] - reached[report], ticksBehindTheLine)
            << "report " << report + 1 << " waited behind more than its line holds (" << lineHolds << " bytes)";
    rt::calls() = {};
}

// What reaches the port before a tick is read by it, wherever it is in its reading; a report that is dropped says so.
TEST_F(Host, EachReportThatHasReachedThePortIsShownAtTheNextTickOrLogged) {
    rt::setting::callerIdMode.set("2");
    setting::outsideLines.set("4");
    const Terminal line;
    os::SerialCallerId box(line.device());
    ASSERT_TRUE(box.open());
    Seen seen;
    Poller poller(folder.data(), screensFor(seen), &box);
    const struct {
        QByteArray sent;
        List popUps;
        QString logged;
    } cases[]{
        {"RING 1\r\nCID 1 0911\r\n", {"1 0911 "}, {}},
        {"CID 4 0944444444" + QByteArray(300, ' ') + "\r\n", {"4 0944444444 "}, {}},
        {"CID\t2\t\t0922" + QByteArray(300, '\t') + "\n", {"2 0922 "}, {}},
        {"\xFF"
         "CID\t1\t0922\r\n",
         {"1 0922 "},
         "來電顯示設備在一筆資料之前送來 1 個無法辨識的位元組,已略過:?"},
        {"OK CID 3 0933\r\n", {"3 0933 "}, "來電顯示設備在一筆資料之前送來 3 個無法辨識的位元組,已略過:OK "},
        {"CID 2 09" + QByteArray(300, '1') + "\r\nCID 3 0935\r\n",
         {"3 0935 "},
         "來電顯示設備送來的一筆資料過長,不予採用:CID 2 09" + QString(24, '1') + "…"},
    };
    for (const auto& [sent, popUps, logged] : cases) {
        SCOPED_TRACE(sent.left(20).toStdString());
        const Log log;
        seen.popUps.clear();
        ASSERT_TRUE(line.answer(sent));
        poller.tick();
        EXPECT_EQ(seen.popUps, popUps);
        EXPECT_EQ(log.lines(), logged.isEmpty() ? List{} : List{logged});
        poller.tick();
        EXPECT_EQ(seen.popUps, popUps) << "each once";
    }
    rt::calls() = {};
}

TEST_F(Host, ABoxThatIsUnpluggedIsSaidOnceAndWorksAgainWhenItIsPluggedBackIn) {
    rt::setting::callerIdMode.set("2");
    setting::outsideLines.set("1");
    const QString link = folder.path("ttyBox");
    auto plugged = std::make_unique<Terminal>();
    ASSERT_TRUE(QFile::link(plugged->device(), link));
    os::SerialCallerId box(link);
    ASSERT_TRUE(box.open());
    Seen seen;
    Poller poller(folder.data(), screensFor(seen), &box);
    const Log log;
    plugged->answer("CID 1 0911\n");
    QTest::qWait(20);
    poller.tick();
    EXPECT_EQ(seen.popUps, List{"1 0911 "});
    plugged->unplug();
    QTest::qWait(20); // the port sees it
    poller.tick();
    EXPECT_FALSE(box.isOpen());
    poller.tick();
    poller.tick();
    EXPECT_EQ(folder.messages(), Said{boxGone});
    EXPECT_EQ(log.lines(), List{boxGone});

    QFile::remove(link);
    plugged = std::make_unique<Terminal>();
    ASSERT_TRUE(QFile::link(plugged->device(), link));
    poller.tick();
    EXPECT_TRUE(box.isOpen()) << "the tick opens it again";
    plugged->answer("CID 1 0922\n");
    QTest::qWait(20);
    poller.tick();
    EXPECT_EQ(seen.popUps, (List{"1 0911 ", "1 0922 "}));
    EXPECT_EQ(folder.messages(), Said{});
}

TEST_F(Host, ARowThatCannotBeReadOrIsCutShortIsPassedOverAndSaidOnceNamingTheTable) {
    const auto notBig5 = [](QByteArray bytes) {
        const int header = quint8(bytes[8]) | quint8(bytes[9]) << 8;
        return bytes.replace(header + 1 + 2, 2, "\xFF\x30"); // the first row's callid
    };
    const auto cutShort = [](const QByteArray& bytes) {
        return bytes.chopped(10);
    }; // in the last row, which is counted
    const struct {
        std::function<QByteArray(QByteArray)> damage;
        const char* waiting;
        const char* fault;
    } cases[] = {{notBig5, "0922", "無法讀取的列"}, {cutShort, "0911", "最後一列不完整"}};
    for (const auto& [damage, waiting, said] : cases) {
        hostTable("fstatus.dbf", {call("0911", "201", "1", "2"), call("0922", "201", "1", "1")});
        folder.write("fstatus.dbf", damage(folder.read("fstatus.dbf")));
        QString fault;
        EXPECT_EQ(firstWaitingCall(hostFolder(), "201", &fault), waiting);
        EXPECT_TRUE(fault.contains(folder.path("fstatus.dbf")) && fault.contains(said)) << fault.toStdString();

        Seen seen;
        Poller poller(folder.data(), screensFor(seen), nullptr);
        const Log log;
        poller.tick();
        poller.tick();
        const QString panel = QString(waiting) + " 未知來電";
        EXPECT_EQ(seen.panels, (List{panel, panel}));
        EXPECT_EQ(log.lines(), List{fault}) << "said once";
        hostTable("fstatus.dbf", {call("0922", "201", "1", "2")});
        poller.tick();
        EXPECT_EQ(log.lines().size(), 1) << "a table that reads well says nothing";
    }
}

TEST_F(Host, ATableThatHasGrownPastItsBoundServesItsLatestRows) {
    std::vector<std::vector<Value>> rows(std::max<qint64>(mostHostRows, files::mostDbfValues / 7) + 1,
                                         call("0900", "201", "2", "0"));
    rows.front() = call("0911", "201", "1", "1");
    rows.back() = call("0999", "201", "1", "9");
    hostTable("fstatus.dbf", rows);
    QString fault;
    EXPECT_EQ(firstWaitingCall(hostFolder(), "201", &fault), "0999");
    EXPECT_TRUE(fault.contains(folder.path("fstatus.dbf"))) << fault.toStdString();
}

TEST_F(Host, TheFolderIsTypedLikeAnyOtherWithEitherSlashOrNoneAtItsEndInTheProgramFolder) {
    folder.write("Host/data/.keep", "");
    hostTable("Host/data/fstatus.dbf", {call("0911", "201", "1", "1")});
    hostTable("Host/data/tfstatus.dbf", {});
    int requests = 0;
    for (const QString& typed : List{"Host\\Data\\", "Host/Data", "Host\\Data", folder.path("Host/data")}) {
        setting::hostFolder.set(typed);
        EXPECT_EQ(firstWaitingCall(hostFolder(), "201"), "0911") << typed.toStdString();
        EXPECT_NO_THROW(requestDial(hostFolder(), "201", "0933", rt::now())) << typed.toStdString();
        EXPECT_EQ(files::readDbf(folder.path("Host/data/tfstatus.dbf")).rows.size(), size_t(++requests))
            << typed.toStdString();
    }
}

/// The table's head counts `rows`, whatever the file holds.
void countRows(const QString& path, quint32 rows) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(4));
    const quint32 counted = qToLittleEndian(rows);
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(&counted), sizeof counted), qint64(sizeof counted));
}

TEST_F(Host, AHeadThatCountsMoreRowsThanTheFileHoldsHidesNoCall) {
    for (const quint32 counted : {100'000u, 0xFFFF'FFFFu}) {
        hostTable("fstatus.dbf",
                  {call("0911", "202", "1", "1"), call("0922", "201", "1", "2"), call("0933", "201", "2", "3")});
        countRows(folder.path("fstatus.dbf"), counted);
        QString fault;
        EXPECT_EQ(firstWaitingCall(hostFolder(), "201", &fault), "0922") << counted;
        EXPECT_EQ(fault, "") << counted;
    }
}

// The host adds a row and then counts it. A request that came between the two took that row's place.
TEST_F(Host, ADialRequestGoesAfterTheRowsThatTheHostWroteAndNotIntoARowCutShort) {
    hostTable("fstatus.dbf",
              {call("0911", "202", "1", "1"), call("0922", "201", "1", "2"), call("0933", "203", "1", "3")});
    countRows(folder.path("fstatus.dbf"), 2);
    hostTable("tfstatus.dbf", {});
    requestDial(hostFolder(), "201", "02-2345-6789", rt::now());
    List numbers;
    for (const auto& row : files::readDbf(folder.path("fstatus.dbf")).rows)
        numbers << row[1].toString();
    EXPECT_EQ(numbers, (List{"0911", "0922", "0933", "0223456789"}));

    // The host is writing its third row: a request in its place would be lost, and one after it misplaced.
    hostTable("fstatus.dbf",
              {call("0911", "202", "1", "1"), call("0922", "201", "1", "2"), call("0933", "203", "1", "3")});
    QByteArray cut = folder.read("fstatus.dbf");
    const int row = qFromLittleEndian<quint16>(cut.constData() + 10);
    cut.chop(1 + row / 2);
    for (const char* table : {"fstatus.dbf", "tfstatus.dbf"}) {
        hostTable("fstatus.dbf", {call("0911", "202", "1", "1")});
        hostTable("tfstatus.dbf", {});
        folder.write(table, cut);
        countRows(folder.path(table), 2);
        const QByteArray calls = folder.read("fstatus.dbf"), requests = folder.read("tfstatus.dbf");
        EXPECT_THAT([&] { requestDial(hostFolder(), "201", "0944", rt::now()); },
                    ThrowsMessage<Error>(AllOf(HasSubstr(folder.path(table).toStdString()), HasSubstr("不完整"))))
            << table;
        EXPECT_EQ(folder.read("fstatus.dbf"), calls) << "a request goes into both tables or neither";
        EXPECT_EQ(folder.read("tfstatus.dbf"), requests);
    }
}

/// The bytes that this process has read from files, pipes and sockets since it started.
qint64 bytesRead() {
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST_F(Host, ATickReadsABoundedNumberOfBytesFromTheEndOfATableOfWideRows) {
    // Rows of 64 KB, as a host that keeps a long memo with each call might write them: 20,001 of them, 1.3 GB, of
    // which all but the last three are a hole in the file that takes no room on the disk.
    files::DbfTable table{
        {{"callid", Type::Text, 20}, {"telidno", Type::Text, 5}, {"wstatus", Type::Text, 1}, {"datem", Type::Text, 14}},
        {{"0911", "201", "2", "1"}, {"0922", "201", "1", "2"}, {"0933", "202", "1", "3"}}};
    for (int memo = 0; memo < 255; ++memo)
        table.fields.push_back({QString("memo%1").arg(memo), Type::Text, 254});
    for (auto& row : table.rows)
        row.resize(table.fields.size(), QString("備註"));
    const QString path = folder.path("fstatus.dbf");
    files::writeDbf(path, table);
    const QByteArray written = folder.read("fstatus.dbf");
    const int head = qFromLittleEndian<quint16>(written.constData() + 8);
    const int row = qFromLittleEndian<quint16>(written.constData() + 10);
    const qint64 rows = mostHostRows + 1;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(head + (rows - 3) * row));
    ASSERT_EQ(file.write(written.mid(head)), written.size() - head);
    file.close();
    countRows(path, quint32(rows));
    ASSERT_GT(QFileInfo(path).size(), 1'000'000'000);

    QString fault;
    const qint64 before = bytesRead();
    ASSERT_GE(before, 0) << "the system tells what a process reads";
    EXPECT_EQ(firstWaitingCall(hostFolder(), "201", &fault), "0922");
    EXPECT_LT(bytesRead() - before, mostHostBytes + (1 << 20));
    EXPECT_TRUE(fault.contains("列數過多")) << fault.toStdString();
}

TEST_F(Host, ADialRequestReadsOnlyTheHeadsOfTablesThatHaveGrownLarge) {
    files::DbfTable table{{{"callid", Type::Text, 20},
                           {"telidno", Type::Text, 5},
                           {"wstatus", Type::Text, 1},
                           {"datadate", Type::Date, 8},
                           {"ttime", Type::Text, 5}},
                          {}};
    for (int memo = 0; memo < 255; ++memo)
        table.fields.push_back({QString("memo%1").arg(memo), Type::Text, 254});
    for (const char* name : {"fstatus.dbf", "tfstatus.dbf"})
        files::writeDbf(folder.path(name), table);
    // A year of calls: the head counts them, and all but the head is a hole that takes no room on the disk.
    const QString path = folder.path("fstatus.dbf");
    const QByteArray written = folder.read("fstatus.dbf");
    const int head = qFromLittleEndian<quint16>(written.constData() + 8);
    const int row = qFromLittleEndian<quint16>(written.constData() + 10);
    const qint64 rows = mostHostRows + 1;
    ASSERT_TRUE(QFile::resize(path, head + rows * row));
    countRows(path, quint32(rows));

    const qint64 before = bytesRead();
    ASSERT_GE(before, 0) << "the system tells what a process reads";
    requestDial(hostFolder(), "201", "0911", rt::now());
    EXPECT_LT(bytesRead() - before, 1 << 20);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly) && file.seek(head + rows * row));
    EXPECT_TRUE(file.read(21).startsWith(" 0911 ")) << "the request follows the last row";
    EXPECT_EQ(files::DbfRows(path).count(), rows + 1);
}

/// An SMS gateway on this machine, which notes each request and answers it.
class Gateway : public testing::Test {
protected:
    Gateway() {
        server.meet = WebServer::answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
        rt::setConfiguration("sms/host", "127.0.0.1");
        rt::setConfiguration("sms/port", QString::number(server.port()));
        rt::setting::smsAccount.set("firm");
        rt::setSecret(rt::smsPasswordKey, "p&ss");
        rt::setting::smsProvider.set("0");
    }

    ProgramFolder folder;
    WebServer server;
};

TEST_F(Gateway, EachMessageIsOneRequestThatKeepsItsTextInsideItsOwnKey) {
    EXPECT_EQ(rt::sendsms(" 0912-345 678 ", " 你好 &smbody=x&y=1 "), rt::SmsOutcome::Issued);
    EXPECT_EQ(rt::sendsms("0933", "第二則"), rt::SmsOutcome::Issued) << "the first is not cancelled by it";
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 5000));
    QStringList requests = server.requestLines();
    requests.sort();
    EXPECT_EQ(requests.front(), "GET /SmSendGet.asp?username=firm&password=p%26ss&dstaddr=0912-345%20678&DestName=&"
                                "dlvtime=&vldtime=&smbody=%A7A%A6n%20%26smbody%3Dx%26y%3D1&response= HTTP/1.1");
    EXPECT_TRUE(requests.back().contains("dstaddr=0933&"));
    QTest::qWait(200); // the answers come back, and are no failure
    EXPECT_TRUE(folder.messages().isEmpty());
}

TEST_F(Gateway, AFailureOnTheWayIsToldAndAGatewayThatIsNotSetIssuesNothing) {
    server.stop();
    EXPECT_EQ(rt::sendsms("0912", "x"), rt::SmsOutcome::Issued);
    Said told;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(told += folder.messages()).isEmpty(); }, 5000));
    EXPECT_EQ(told, Said{"0912 簡訊未送達簡訊主機,請檢查是否可上網或稍候再傳送"});

    rt::setting::smsProvider.set("1");
    EXPECT_EQ(rt::sendsms("0912", "x"), rt::SmsOutcome::NothingToDo);
    rt::setting::smsProvider.set("0");
    rt::setConfiguration("sms/host", "");
    EXPECT_EQ(rt::sendsms("0912", "x"), rt::SmsOutcome::NotIssued);
}

TEST_F(Gateway, AMessageIsSentOnceWhateverTheGatewayDoesWithTheConnection) {
    server.meet = WebServer::closeUnanswered();
    EXPECT_EQ(rt::sendsms("0912", "x"), rt::SmsOutcome::Issued);
    Said told;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(told += folder.messages()).isEmpty(); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(told + folder.messages(), Said{"0912 簡訊未送達簡訊主機,請檢查是否可上網或稍候再傳送"})
        << "the clerk decides whether to send it again";
    EXPECT_EQ(server.requests.size(), 1);

    for (int i = 0; i < 10; ++i) {
        server.meet = i % 2 ? WebServer::answer("HTTP/1.0 200 OK\r\n\r\n1")
                            : WebServer::answerAfterShuttingItsReading("HTTP/1.0 200 OK\r\n\r\n1");
        EXPECT_EQ(rt::sendsms("0933", QString::number(i)), rt::SmsOutcome::Issued);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2 + i; }, 5000));
    }
    QTest::qWait(200);
    EXPECT_EQ(server.requests.size(), 11);
    EXPECT_EQ(server.connections, 11);
    EXPECT_EQ(folder.messages(), Said{});
}

TEST(SmsText, IsMeasuredInBig5WithoutItsEndsAndMustBeBig5) {
    const std::pair<QString, bool> cases[] = {{QString(160, 'a'), true},
                                              {QString(161, 'a'), false},
                                              {QString(80, u'中'), true},
                                              {QString(81, u'中'), false},
                                              {"  " + QString(160, 'a') + " \n", true},
                                              {"😀", false}};
    for (const auto& [text, passes] : cases)
        EXPECT_EQ(rt::smsRefusal(text).isEmpty(), passes) << text.size();
}

/// A desktop whose mail client is a program that notes its arguments.
class Mailing : public testing::Test {
protected:
    Mailing() {
        const QString client = folder.write("bin/xdg-email", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$0.log\"\n");
        QFile::setPermissions(client, QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", folder.path("bin").toLocal8Bit());
    }
    ~Mailing() override { qputenv("PATH", searchPath); }
    List handed() { return QString(folder.read("bin/xdg-email.log")).trimmed().split('\n'); }

    const QByteArray searchPath = qgetenv("PATH");
    ProgramFolder folder;
};

TEST_F(Mailing, ALetterGoesToTheDesktopsClientWithItsOneAttachment) {
    const QString file = folder.write("附件 一.pdf", "x");
    sendLetter({.to = " amy@firm.tw ", .subject = " 報價 ", .body = "a\r\nb", .attachment = file}, Handing::Direct);
    EXPECT_EQ(handed(),
              (List{"--utf8", "--attach", file, "mailto:amy@firm.tw?subject=%E5%A0%B1%E5%83%B9&body=a%0D%0Ab"}));
    EXPECT_THROW(sendLetter({.to = "amy@firm.tw\nbob@x.tw"}, Handing::Window), Error);
    EXPECT_THROW(sendLetter({.to = "amy@firm.tw", .subject = "a\nb"}, Handing::Window), Error);
    EXPECT_THROW(sendLetter({.to = "amy@firm.tw", .attachment = folder.path("missing.pdf")}, Handing::Window), Error);
    folder.write("bin/xdg-email", "#!/bin/sh\nexit 3\n");
    EXPECT_THROW(sendLetter({.to = "amy@firm.tw"}, Handing::Window), Error);
}

} // namespace
} // namespace test
