#include "platform/os/serial_caller_id.h"

#include <QList>

namespace os {
namespace {

constexpr qsizetype longestReport = 256; ///< a longer run without an end of line is noise, and dropped
constexpr int baud = 1200;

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
    m_pending.clear();
    m_noise = false;
    if (m_port.open(m_device, baud) && !m_port.isTerminal())
        m_port.close();
    return isOpen();
}

void SerialCallerId::free() {
    m_port.close();
    m_pending.clear();
    m_noise = false;
}

void SerialCallerId::readReports() {
    if (!isOpen())
        return;
    for (qsizetype taken = 0; taken < mostPerReading;) {
        const QByteArray piece = m_port.readWaiting(mostPerReading - taken);
        if (piece.isEmpty())
            break;
        taken += piece.size();
        for (const char c : piece) {
            if (c == '\r' || c == '\n') {
                if (!m_noise)
                    take(m_pending);
                m_pending.clear();
                m_noise = false;
            } else if (m_noise || m_pending.size() == longestReport) {
                m_pending.clear();
                m_noise = true;
            } else {
                m_pending += c;
            }
        }
    }
    if (m_port.hasGone())
        free();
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
