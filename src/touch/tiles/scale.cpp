/*
 * Reads a weight by asking the host's scale repeatedly until one answer converts to a usable
 * quantity. The loop hands each try the time still left, and the scale's readweight returns text
 * that weightOf interprets. When the loop ends, weighed() lets the serial scale close the port it
 * held open between tries.
 */
#include "touch/tiles/scale.h"

#include "runtime/settings.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace touch::tiles {

QString QueuedWeighingScale::readweight(int port, int /*withinMs*/) {
    ports.push_back(port);
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

QString SerialWeighingScale::readweight(int port, int withinMs) {
    // The port stays open between the tries, so that no line that comes between them is lost or cut.
    if (!m_serial.isOpen() || m_serial.hasGone() || port != m_port) {
        if (!m_serial.open(device(port)))
            return {};
        // Recorded only once the port has opened; a failed open is attempted again at the next
        // try.
        m_port = port;
    }
    os::SerialPort::LineLimits reading = limits;
    // The caller can shorten the configured deadline but not extend it. std::clamp needs that
    // deadline to be 0 or more.
    reading.deadlineMs = std::clamp(withinMs, 0, limits.deadlineMs);
    return QString::fromLatin1(m_serial.readLine(reading).value_or(QByteArray())).trimmed();
}

void SerialWeighingScale::weighed() {
    m_serial.close();
}

Decimal readScale(SalesHost& host, int tries, int port, const WeightOf& weightOf) {
    if (!host.zqmscomqty)
        return {};
    // Runs on every way out below, including an early weight or an exception from weightOf.
    const auto over = qScopeGuard([&] { host.zqmscomqty->weighed(); });
    tries = std::max(1, tries);
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 0; attempt < tries; ++attempt) {
        // With 6000 ms in all and 2500 spent, the next try may wait 3500.
        const qint64 left = host.scaleWaitMs - waited.elapsed();
        if (left <= 0) {
            qWarning("%s", qUtf8Printable(QString("磅秤在 %1 秒內沒有讀到重量,其餘 %2 次不再讀取")
                                              .arg(host.scaleWaitMs / 1000.0)
                                              .arg(tries - attempt)));
            break;
        }
        const Decimal weight = weightOf(host.zqmscomqty->readweight(port, int(left)));
        // A rejected weight uses up its try like an empty answer.
        if (weight > Decimal() && opitem_v.tradeqty.holds(weight))
            return weight;
    }
    return {};
}

Decimal readScale(SalesHost& host, const WeightOf& weightOf) {
    return readScale(host, rt::Setting{'0', 177, 2}.number(), rt::Setting{'0', 174, 2}.number(), weightOf);
}

} // namespace touch::tiles
