#include "platform/os/serial.h"

#include <QFile>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace os {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
constexpr qsizetype piece = 4096; ///< read at most this much at a time

speed_t speedOf(int baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B9600;
    }
}

bool makeRaw(int port, int baud) {
    termios settings{};
    if (tcgetattr(port, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    cfsetispeed(&settings, speedOf(baud));
    cfsetospeed(&settings, speedOf(baud));
    settings.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(port, TCSANOW, &settings) == 0;
}

/// The milliseconds left until `end`, at least 0, rounded up: a wait never ends before its deadline, so that a caller
/// that counts its own time sees all of it spent.
int leftUntil(Clock::time_point end) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    return static_cast<int>(std::max<qint64>(left, 0));
}

bool isEnd(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::open(const QString& device, int baud) {
    close();
    if (device.isEmpty())
        return false;
    m_fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    if (isatty(m_fd)) {
        makeRaw(m_fd, baud);
        setHandshaking(m_handshaking);
        tcflush(m_fd, TCIFLUSH); // what waited came before the port was ours, from no known start
    }
    m_opened = Clock::now();
    return true;
}

bool SerialPort::isTerminal() const {
    return m_fd >= 0 && isatty(m_fd);
}

void SerialPort::setHandshaking(int handshaking) {
    m_handshaking = handshaking;
    termios settings{};
    if (m_fd < 0 || tcgetattr(m_fd, &settings) != 0)
        return;
    if (handshaking == 2)
        settings.c_cflag |= CRTSCTS;
    else
        settings.c_cflag &= ~CRTSCTS;
    tcsetattr(m_fd, TCSANOW, &settings);
}

bool SerialPort::write(const QByteArray& bytes, int deadlineMs) {
    if (m_fd < 0 || m_gone)
        return false;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(deadlineMs);
    const auto giveUp = [this] {
        tcflush(m_fd, TCOFLUSH); // else closing the port would wait for them
        return false;
    };
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t written = ::write(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (written > 0) {
            sent += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN) {
            m_gone = true;
            return false;
        }
        // A port that says it is ready and then takes nothing must not hold the write past its deadline.
        if (leftUntil(end) == 0)
            return giveUp();
        pollfd ready{m_fd, POLLOUT, 0};
        const int got = poll(&ready, 1, leftUntil(end));
        if (got == 0)
            return giveUp();
        if (got > 0 && (ready.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            m_gone = true;
            return false;
        }
    }
    // Until they have left, as tcdrain would wait, but not past the deadline.
    for (int queued = 0; ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0;) {
        if (leftUntil(end) == 0)
            return giveUp();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool SerialPort::take(int waitMs, qsizetype most) {
    if (m_fd < 0 || m_gone || most <= 0)
        return false;
    pollfd ready{m_fd, POLLIN, 0};
    if (poll(&ready, 1, waitMs) <= 0)
        return false;
    char chunk[piece];
    const ssize_t got = ::read(m_fd, chunk, size_t(std::min(most, piece)));
    if (got > 0) {
        m_pending.append(chunk, got);
        m_heard = true;
        return true;
    }
    // Nothing to read although the port was ready: the far end has hung up, failed or ended.
    if (got == 0 || (errno != EAGAIN && errno != EINTR) || (ready.revents & (POLLHUP | POLLERR | POLLNVAL)))
        m_gone = true;
    return false;
}

std::optional<QByteArray> SerialPort::readLine(const LineLimits& limits) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limits.deadlineMs);
    for (;;) {
        if (!m_lineStart) {
            const auto ending = std::find_if(m_pending.begin(), m_pending.end(), isEnd);
            m_lineStart = ending != m_pending.end();
            m_pending.remove(0, ending - m_pending.begin());
        }
        qsizetype start = 0;
        while (start < m_pending.size() && isEnd(m_pending[start]))
            ++start;
        m_pending.remove(0, start);
        const auto ending = std::find_if(m_pending.begin(), m_pending.end(), isEnd);
        const qsizetype length = ending - m_pending.begin();
        if (length > limits.longest) {
            m_pending.clear(); // noise, not a reading, and so is the rest of it
            m_lineStart = false;
            return std::nullopt;
        }
        if (ending != m_pending.end()) {
            QByteArray line = m_pending.left(length);
            m_pending.remove(0, length + 1);
            return line;
        }
        const int left = leftUntil(end);
        if (left == 0)
            return std::nullopt;
        // Until the port has been quiet long enough, wait no longer than that, and then look whether anything has come.
        const Clock::time_point quiet = m_opened + milliseconds(limits.quietMs);
        const bool waitsForQuiet = !m_lineStart && !m_heard;
        const qsizetype most = limits.longest + 2 - m_pending.size();
        if (take(waitsForQuiet ? std::min(left, leftUntil(quiet)) : left, most))
            continue;
        if (m_fd < 0 || m_gone)
            return std::nullopt;
        if (waitsForQuiet && leftUntil(quiet) == 0 && !take(0, most))
            m_lineStart = true;
    }
}

QByteArray SerialPort::readWaiting(qsizetype most) {
    return readArriving(most, 0);
}

QByteArray SerialPort::readArriving(qsizetype most, int waitMs) {
    if (m_pending.size() < most)
        take(m_pending.isEmpty() ? waitMs : 0, most - m_pending.size());
    QByteArray bytes = m_pending.left(most);
    m_pending.remove(0, bytes.size());
    return bytes;
}

bool SerialPort::waitForArrival(int waitMs) const {
    if (m_fd < 0)
        return false;
    pollfd ready{m_fd, POLLIN, 0};
    return poll(&ready, 1, waitMs) > 0;
}

void SerialPort::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_gone = false;
    m_pending.clear();
    m_heard = m_lineStart = false;
}

} // namespace os
