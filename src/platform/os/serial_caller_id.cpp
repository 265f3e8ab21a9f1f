#include "platform/os/serial_caller_id.h"

#include <QFile>
#include <QList>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace os {
namespace {

constexpr qsizetype longestReport = 256; ///< a longer run without an end of line is noise, and dropped

bool makeRaw(int port) {
    termios settings{};
    if (tcgetattr(port, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    cfsetispeed(&settings, B1200);
    cfsetospeed(&settings, B1200);
    settings.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(port, TCSANOW, &settings) == 0;
}

std::optional<int> lineOf(const QByteArray& word) {
    bool isNumber = false;
    const int line = word.toInt(&isNumber) - 1;
    if (!isNumber || line < 0 || line >= SerialCallerId::lines)
        return std::nullopt;
    return line;
}

} // namespace

SerialCallerId::SerialCallerId(QString device) : m_device(std::move(device)) {}

SerialCallerId::~SerialCallerId() {
    free();
}

bool SerialCallerId::open() {
    if (isOpen())
        return true;
    if (m_device.isEmpty())
        return false;
    m_port = ::open(QFile::encodeName(m_device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_port >= 0 && (!isatty(m_port) || !makeRaw(m_port)))
        free();
    return isOpen();
}

void SerialCallerId::free() {
    if (m_port >= 0)
        ::close(m_port);
    m_port = -1;
    m_pending.clear();
}

void SerialCallerId::readReports() {
    if (!isOpen())
        return;
    char chunk[512];
    for (;;) {
        const ssize_t got = ::read(m_port, chunk, sizeof chunk);
        if (got <= 0)
            break;
        m_pending.append(chunk, got);
    }
    for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0 || (end = m_pending.indexOf('\r')) >= 0;) {
        take(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
    if (m_pending.size() > longestReport)
        m_pending.clear();
}

void SerialCallerId::take(const QByteArray& report) {
    const QList<QByteArray> words = report.simplified().split(' ');
    if (words.size() < 2)
        return;
    const auto line = lineOf(words[1]);
    if (!line)
        return;
    const QByteArray kind = words[0].toUpper();
    if (kind == "CID" && words.size() >= 3)
        m_numbers[*line] = QString::fromLatin1(words[2]);
    else if (kind == "RING")
        m_states[*line] = LineState::Ringing;
    else if (kind == "OFF")
        m_states[*line] = LineState::Talking;
    else if (kind == "IDLE")
        m_states[*line] = LineState::Idle;
}

std::optional<QString> SerialCallerId::waitingNumber(int line) {
    readReports();
    if (line < 0 || line >= lines)
        return std::nullopt;
    return m_numbers[line];
}

void SerialCallerId::clear(int line) {
    if (line >= 0 && line < lines)
        m_numbers[line].reset();
}

SerialCallerId::LineState SerialCallerId::lineState(int line) {
    readReports();
    return line >= 0 && line < lines ? m_states[line] : LineState::Idle;
}

} // namespace os
