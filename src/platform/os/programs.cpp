#include "platform/os/programs.h"

#include <QProcess>
#include <QStandardPaths>

namespace os {
namespace {

bool endedWell(const QProcess& process) {
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

QString firstInstalled(const QStringList& names) {
    for (const QString& name : names)
        if (const QString path = QStandardPaths::findExecutable(name); !path.isEmpty())
            return path;
    return {};
}

std::optional<QString> outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForFinished() || !endedWell(process))
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool launch(const QString& program, const QStringList& arguments, int patience) {
    if (patience == 0)
        return !program.isEmpty() && QProcess::startDetached(program, arguments);
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    if (!process->waitForStarted())
        return false;
    if (process->waitForFinished(patience))
        return endedWell(*process);
    // Destroying the object would kill the program, so it lives until the program ends.
    QProcess* running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
}

} // namespace os
