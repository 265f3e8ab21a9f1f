#include "platform/os/serial_caller_id.h"

#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace os {
namespace {

constexpr qsizetype longestReport = 256; ///< a longer run without an end of line is noise, and dropped
constexpr qsizetype longestStart = 16;   ///< of a report: its word, blanks and its line's digit
constexpr int baud = 1200;
constexpr int listenMs = 50; ///< how soon the listening thread sees that it is to stop
constexpr qsizetype shownOfTooLong = 32;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::optional<int> lineOf(const QByteArray& word) {
    bool isNumber = false;
    const int line = word.toInt(&isNumber) - 1;
    if (!isNumber || line < 0 || line >= SerialCallerId::lines)
        return std::nullopt;
    return line;
}

/// The kinds of report, each of which begins one: its word, blanks and the digit of its line.
constexpr std::array<QByteArrayView, 4> kinds{"CID", "RING", "OFF", "IDLE"};

/// Where a report begins that ends `bytes` with its line's digit; -1 where none does.
qsizetype reportStartingAtTheEnd(const QByteArray& bytes) {
    if (bytes.isEmpty() || bytes.back() < '0' || bytes.back() > '9')
        return -1;
    qsizetype end = bytes.size() - 1;
    if (end == 0 || !isBlank(bytes[end - 1]))
        return -1;
    while (end > 0 && isBlank(bytes[end - 1]))
        --end;
    for (const QByteArrayView kind : kinds)
        if (end >= kind.size() &&
            QByteArrayView(bytes).sliced(end - kind.size(), kind.size()).compare(kind, Qt::CaseInsensitive) == 0)
            return end - kind.size();
    return -1;
}

bool beginsAReport(QByteArrayView bytes) {
    return std::ranges::any_of(kinds, [&](QByteArrayView kind) {
        return bytes.size() >= kind.size() && bytes.first(kind.size()).compare(kind, Qt::CaseInsensitive) == 0;
    });
}

/// As the log shows what came: what is not plain ASCII as '?'.
QString shown(QByteArrayView bytes) {
    QByteArray plain = bytes.toByteArray();
    for (char& c : plain)
        if (c < ' ' || c > '~')
            c = '?';
    return QString::fromLatin1(plain);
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
    m_dropped = 0;
    m_tooLong.clear();
    if (m_port.open(m_device, baud) && !m_port.isTerminal())
        m_port.close();
    if (isOpen()) {
        m_gone = false;
        m_listener = std::jthread([this](std::stop_token stop) { listen(std::move(stop)); });
    }
    return isOpen();
}

void SerialCallerId::free() {
    stopListening();
    m_port.close();
    m_pending.clear();
    m_dropped = 0;
    m_tooLong.clear();
}

void SerialCallerId::stopListening() {
    if (!m_listener.joinable())
        return;
    {
        // Under the lock, so that the thread cannot miss it between looking for room and waiting for it.
        const std::scoped_lock lock(m_arrivedLock);
        m_listener.request_stop();
    }
    m_taken.notify_all();
    m_listener.join();
    const std::scoped_lock lock(m_arrivedLock);
    m_arrived.clear();
    m_waiting = 0;
    m_watchedSince.reset();
    m_gone = false;
}

void SerialCallerId::listen(std::stop_token stop) {
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(m_arrivedLock);
            if (m_gone)
                return;
            if (m_waiting >= mostPerReading) {
                m_watchedSince.reset();
                m_taken.wait(lock, [&] { return m_waiting < mostPerReading || stop.stop_requested(); });
                continue;
            }
            if (!m_watchedSince)
                m_watchedSince = Clock::now();
        }
        if (m_port.waitForArrival(listenMs)) {
            const std::scoped_lock lock(m_arrivedLock);
            takeArrived();
        }
    }
}

void SerialCallerId::takeArrived() {
    const qsizetype room = mostPerReading - m_waiting;
    if (room <= 0 || m_gone)
        return;
    QByteArray bytes = m_port.readWaiting(room);
    m_gone = m_port.hasGone();
    if (bytes.isEmpty())
        return;
    const Clock::time_point now = Clock::now();
    const qsizetype size = bytes.size();
    m_arrived.push_back({m_watchedSince ? now - *m_watchedSince : Clock::duration::zero(), std::move(bytes)});
    m_waiting += size;
    // The port had no more than there was room for, and is watched from now on; else the rest waits in it.
    if (size < room)
        m_watchedSince = now;
    else
        m_watchedSince.reset();
}

void SerialCallerId::readReports() {
    if (!isOpen())
        return;
    std::deque<Piece> pieces;
    {
        const std::scoped_lock lock(m_arrivedLock);
        // What has reached the port and the thread has not read yet, which it may be about to.
        takeArrived();
        pieces.swap(m_arrived);
        m_waiting = 0;
    }
    m_taken.notify_all();
    const auto unfinished = std::chrono::milliseconds(unfinishedMs);
    for (const Piece& piece : pieces) {
        if (underWay() && piece.silence >= unfinished)
            dropUnfinished();
        for (const char c : piece.bytes)
            read(c);
    }
    bool gone = false;
    Clock::duration silence{};
    {
        const std::scoped_lock lock(m_arrivedLock);
        // What waits to be read may still end the report under way, however long ago it came.
        if (m_arrived.empty()) {
            gone = m_gone;
            if (m_watchedSince)
                silence = Clock::now() - *m_watchedSince;
        }
    }
    if (underWay() && silence >= unfinished)
        dropUnfinished();
    if (gone)
        free();
}

void SerialCallerId::read(char c) {
    if (c == '\r' || c == '\n') {
        if (m_dropped == 0)
            take(m_pending);
        else if (!m_tooLong.isEmpty())
            qWarning("%s", qUtf8Printable("來電顯示設備送來的一筆資料過長,不予採用:" + shown(m_tooLong) + "…"));
        m_pending.clear();
        m_dropped = 0;
        m_tooLong.clear();
        return;
    }
    // Blanks inside a report say no more than one does, however many the box pads it with.
    if (isBlank(c) && m_dropped == 0 && !m_pending.isEmpty() && isBlank(m_pending.back()) && beginsAReport(m_pending))
        return;
    if (m_pending.size() == longestReport) {
        if (m_dropped == 0 && beginsAReport(m_pending))
            m_tooLong = m_pending.first(shownOfTooLong);
        // So long a run holds no report that began before its tail, where one may still begin.
        m_dropped += m_pending.size() - longestStart;
        m_pending.remove(0, m_pending.size() - longestStart);
    }
    m_pending += c;
    // What came before a report on its line is noise, or a report cut short by it; it ends there.
    if (const qsizetype start = reportStartingAtTheEnd(m_pending); start > 0 || (start == 0 && m_dropped > 0)) {
        passOver(QByteArrayView(m_pending).first(start));
        m_pending.remove(0, start);
    }
}

void SerialCallerId::passOver(QByteArrayView before) {
    if (m_dropped == 0 && beginsAReport(before))
        qWarning("%s", qUtf8Printable("來電顯示設備送來的一筆資料沒有結束就接著下一筆,不予採用:" + shown(before)));
    else
        qWarning("%s", qUtf8Printable(QString("來電顯示設備在一筆資料之前送來 %1 個無法辨識的位元組,已略過:%2")
                                          .arg(m_dropped + before.size())
                                          .arg(shown(before.last(std::min<qsizetype>(before.size(), 32))))));
    m_dropped = 0;
    m_tooLong.clear();
}

void SerialCallerId::dropUnfinished() {
    qWarning("%s", qUtf8Printable(QString("來電顯示設備送來的一筆資料停了 %1 秒沒有結束,不予採用:%2")
                                      .arg(unfinishedMs / 1000)
                                      .arg(m_dropped > 0 ? QString("(過長)") : shown(m_pending))));
    m_pending.clear();
    m_dropped = 0;
    m_tooLong.clear();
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
        if (number.isEmpty())
            return;
        std::vector<Call>& waiting = m_waitingCalls[*line];
        if (!waiting.empty() && waiting.back().call == m_hangUps[*line])
            waiting.back().number = number;
        else
            waiting.push_back({m_hangUps[*line], number});
    } else if (kind == "RING") {
        m_states[*line] = LineState::Ringing;
    } else if (kind == "OFF") {
        m_states[*line] = LineState::Talking;
    } else if (kind == "IDLE") {
        m_states[*line] = LineState::Idle;
        ++m_hangUps[*line];
    }
}

std::vector<SerialCallerId::Call> SerialCallerId::takeCalls(int line) {
    readReports();
    if (line < 0 || line >= lines)
        return {};
    return std::exchange(m_waitingCalls[line], {});
}

std::optional<QString> SerialCallerId::waitingNumber(int line) {
    readReports();
    if (line < 0 || line >= lines || m_waitingCalls[line].empty())
        return std::nullopt;
    return m_waitingCalls[line].back().number;
}

void SerialCallerId::clear(int line) {
    if (line >= 0 && line < lines)
        m_waitingCalls[line].clear();
}

SerialCallerId::LineState SerialCallerId::lineState(int line) {
    readReports();
    return line >= 0 && line < lines ? m_states[line] : LineState::Idle;
}

} // namespace os
