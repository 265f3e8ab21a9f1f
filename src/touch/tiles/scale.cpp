#include "touch/tiles/scale.h"

#include "runtime/settings.h"

namespace touch::tiles {

QString QueuedWeighingScale::readweight(int port) {
    ports.push_back(port);
    if (answers.empty())
        return {};
    QString answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

QString SerialWeighingScale::readweight(int port) {
    os::SerialPort serial;
    if (!serial.open(device(port)))
        return {};
    return QString::fromLatin1(serial.readLine(limits).value_or(QByteArray())).trimmed();
}

Decimal readScale(SalesHost& host, const std::function<Decimal(const QString& answer)>& weightOf) {
    if (!host.zqmscomqty)
        return {};
    const int attempts = std::max(1, rt::Setting{'0', 177, 2}.number());
    const int port = rt::Setting{'0', 174, 2}.number();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const Decimal weight = weightOf(host.zqmscomqty->readweight(port));
        if (!weight.isZero())
            return weight;
    }
    return {};
}

} // namespace touch::tiles
