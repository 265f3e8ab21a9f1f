// A caller-ID box on a serial port, which reports what happens on each outside line as lines of text.
//
// The box sends one report a line, ended by CR, LF or both, in ASCII; a line is numbered from 1:
//
//     RING 2              the line rings
//     CID 2 0912345678    the caller's number on that line (the box may send it before or after RING)
//     OFF 2               the line is picked up
//     IDLE 2              the line is hung up
//
// Other reports, and reports for lines that the box does not have, are ignored. A number keeps its digits only, and
// waits on its line until it is taken. A line's calls are told apart by its hang-ups: every call that the box reports
// waits, however many come before the next reading, and a number reported again before the line hangs up is the same
// call, whose later number replaces the earlier while it waits. A report begins with its word,
// blanks (spaces or tabs) and its line's digit, wherever that comes: what came before it on its line is noise, or a
// report cut short, which is logged and dropped. A report that stops without its end, and after which the box sends
// nothing for a second, is dropped too, so that it is not glued to the next; so is one that runs too long. Each report
// dropped leaves one line in the log.
//
// While the port is open a thread of its own watches it, and reads what arrives as long as the readings have taken
// what it read before. The box's silence is the time for which the port was watched and had nothing: while the
// readings lag behind a box that sends faster than they take, what it sends waits in the port, which is never silence,
// however seldom and late the readings come. A reading takes what the thread has read and what has reached the port
// since, a bounded piece in all, so that a report that has reached the port is taken by the next reading unless more
// than that piece came before it.
#pragma once

#include "platform/os/serial.h"

#include <QString>

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace os {

class SerialCallerId {
public:
    enum class LineState { Idle, Ringing, Talking };
    static constexpr int lines = 4;
    /// The most characters that one reading takes from the port, and that the listening thread holds for it; the rest
    /// waits in the port for the next. At 1200 baud the box sends 120 a second, so this is some eight seconds of
    /// reports, while a box that floods the port with noise costs each reading a moment only.
    static constexpr qsizetype mostPerReading = 1024;
    /// A report that has not ended is dropped once the port has had nothing more for this long after its last byte.
    static constexpr int unfinishedMs = 1000;

    /// Opens nothing yet; `device` is the path of the serial port, such as /dev/ttyUSB0.
    explicit SerialCallerId(QString device);
    ~SerialCallerId();
    SerialCallerId(const SerialCallerId&) = delete;
    SerialCallerId& operator=(const SerialCallerId&) = delete;

    /// True when the port could be opened; without it the box counts as not connected, and every line as idle.
    bool open();
    /// False from the moment a reading finds the box gone (unplugged, its device failed); `open` may then find it
    /// again. What waited on its lines stays.
    bool isOpen() const { return m_port.isOpen(); }
    struct Call {
        int call; ///< of its line, counted by the times that the line had hung up before the number came
        QString number;
    };
    /// The calls that wait on a line, from 0, the earliest first, after reading what the box has sent; they wait no
    /// more, and what the box reports later, the same calls again included, waits for the next.
    std::vector<Call> takeCalls(int line);
    /// The number of the latest call that waits on a line, after reading what the box has sent; it waits until
    /// taken or cleared.
    std::optional<QString> waitingNumber(int line);
    void clear(int line);
    LineState lineState(int line);
    /// Closes the port.
    void free();

private:
    using Clock = std::chrono::steady_clock;
    struct Piece {
        Clock::duration silence; ///< for which the port was watched and had nothing, before this piece came
        QByteArray bytes;
    };

    void listen(std::stop_token stop);
    void stopListening();
    /// Under the lock: reads what waits in the port, as much as there is room for.
    void takeArrived();
    void readReports();
    bool underWay() const { return !m_pending.isEmpty() || m_dropped > 0; }
    void read(char c);
    void passOver(QByteArrayView before);
    void take(const QByteArray& report);
    void dropUnfinished();

    QString m_device;
    SerialPort m_port; ///< read by the listening thread alone while it runs
    std::jthread m_listener;
    std::mutex m_arrivedLock;
    std::condition_variable m_taken; ///< a reading has made room
    // Under the lock:
    std::deque<Piece> m_arrived; ///< read and not yet taken, at most a reading's piece
    qsizetype m_waiting = 0;     ///< bytes in `m_arrived`
    /// Since when the port has been watched and had nothing; none while the thread waits for room, as what comes
    /// then waits in the port.
    std::optional<Clock::time_point> m_watchedSince;
    bool m_gone = false;

    QByteArray m_pending;    ///< the line under way, from the report that began on it last
    qsizetype m_dropped = 0; ///< bytes of the line under way passed over before it, too many to hold
    QByteArray m_tooLong;    ///< the start of the report that the line under way began with, when it ran too long
    std::array<std::vector<Call>, lines> m_waitingCalls;
    std::array<int, lines> m_hangUps{}; ///< of each line, since the box was made
    std::array<LineState, lines> m_states{};
};

} // namespace os
