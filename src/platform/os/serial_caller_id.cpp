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
    qsizetype taken = 0;
    while (taken < mostPerReading) {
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
    // Only a reading that finds nothing shows that the box has been silent: what one finds may have come at any time
    // since the last.
    if (taken > 0)
        m_heard.start();
    else if ((!m_pending.isEmpty() || m_noise) && m_heard.isValid() && m_heard.elapsed() >= unfinishedMs)
        dropUnfinished();
    if (m_port.hasGone())
        free();
}

void SerialCallerId::dropUnfinished() {
    QByteArray shown = m_pending;
    for (char& c : shown)
        if (c < ' ' || c > '~')
            c = '?';
    qWarning("%s", qUtf8Printable(QString("來電顯示設備送來的一筆資料停了 %1 秒沒有結束,不予採用:%2")
                                      .arg(unfinishedMs / 1000)
                                      .arg(m_noise ? QString("(過長)") : QString::fromLatin1(shown))));
    m_pending.clear();
    m_noise = false;
}

void SerialCallerId::take(const QByteArray& report) {
    const QList<QByteArray> words = report.simplified().split(' ');
    if (words.size() < 2)
        return;
    const auto line = lineOf(words[1]);
    if (!line)
        return;
    const QByteArray kind = words[0].toUpper();
    if (kind == "CID" && words.size() >= 3) {
        QString number;
        for (const char c : words[2])
            if (c >= '0' && c <= '9')
                number += QLatin1Char(c);
        if (!number.isEmpty()) {
            m_numbers[*line] = number;
            m_calls[*line] = m_hangUps[*line];
        }
    } else if (kind == "RING") {
        m_states[*line] = LineState::Ringing;
    } else if (kind == "OFF") {
        m_states[*line] = LineState::Talking;
    } else if (kind == "IDLE") {
        m_states[*line] = LineState::Idle;
        ++m_hangUps[*line];
    }
}

std::optional<QString> SerialCallerId::waitingNumber(int line) {
    readReports();
    if (line < 0 || line >= lines)
        return std::nullopt;
    return m_numbers[line];
}

int SerialCallerId::callOf(int line) const {
    return line >= 0 && line < lines ? m_calls[line] : 0;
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
