// A serial port, opened raw through termios, as the scale, the pole display and the caller-ID box use it.
//
// Every call reports failure rather than throwing, and none waits past the time it is given: a device that streams
// noise, stops reading or vanishes costs its caller a moment and a failed reading or write, never the event loop.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace os {

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    /// Opens `device` without making it the controlling terminal; a terminal is set raw, 8 data bits without
    /// parity, at `baud` bits a second (a rate the port lacks is 9600). False when it will not open.
    bool open(const QString& device, int baud = 9600);
    bool isOpen() const { return m_fd >= 0; }
    /// False for a device that is no terminal, such as a printer port, which is written to as it is.
    bool isTerminal() const;
    /// True once the far end has gone: the line hung up, the device failed or reached its end. The port stays open,
    /// and useless, until it is closed.
    bool hasGone() const { return m_gone; }
    /// Hardware flow control (RTS/CTS) on for 2, off for anything else.
    void setHandshaking(int handshaking);
    int handshaking() const { return m_handshaking; }

    /// Writes all of `bytes` and lets them leave the port, within `deadlineMs` in all. False when the port is not open
    /// or has gone, or when the far end has not taken them in time; what has not left by then is dropped.
    bool write(const QByteArray& bytes, int deadlineMs = 1000);

    struct LineLimits {
        int deadlineMs = 2000;   ///< the whole reading
        qsizetype longest = 128; ///< bytes of one line, its end not counted
        /// A port that has been quiet this long since it opened begins a line with the next byte that comes.
        int quietMs = 100;
    };
    /// The next line, ended by CR or LF, without its end; empty lines are passed over. A line is a line only with its
    /// end and its start: one that has begun and then rests, however long, is waited for until the deadline, and is
    /// no line then. A line starts after an end of line, or with the first byte after the port has been quiet for
    /// `quietMs` since it opened; what comes before that first end of line (what waited when the port opened, and what
    /// came at once after) may be the rest of a line that began earlier, and is passed over, as is the rest of a line
    /// that ran past its limit. Nothing when no whole line has come by the deadline, when a line runs longer than its
    /// limit, or when the port is not open or has gone. The start of a line that has not ended stays for the next call.
    std::optional<QByteArray> readLine(const LineLimits& limits);
    /// What has arrived, at most `most` bytes, without waiting. The rest stays for the next call.
    QByteArray readWaiting(qsizetype most);
    /// The same, waiting up to `waitMs` for something to come when nothing has.
    QByteArray readArriving(qsizetype most, int waitMs);
    /// Waits up to `waitMs` for something to come to the port, or for its far end to go, and reads nothing; true when
    /// a reading would find either. It touches nothing that a reading changes, so that one thread may watch the port
    /// while another reads it.
    bool waitForArrival(int waitMs) const;

    void close();

private:
    /// Reads what is there, at most `most` bytes, into `m_pending`, after waiting up to `waitMs` for it; false when
    /// nothing came.
    bool take(int waitMs, qsizetype most);

    int m_fd = -1;
    int m_handshaking = 0;
    bool m_gone = false;
    QByteArray m_pending; ///< read from the port and not yet given out
    std::chrono::steady_clock::time_point m_opened;
    bool m_heard = false;     ///< something has come since the port opened
    bool m_lineStart = false; ///< the next byte that `m_pending` gets begins a line
};

} // namespace os
