/*
 * Describes the workstation from Qt's system information, the network interfaces, the account
 * database and the environment. The functions keep nothing between calls.
 */
#include "platform/os/machine.h"

#include <QNetworkInterface>
#include <QSysInfo>
#include <QVersionNumber>

#include <pwd.h>
#include <unistd.h>

namespace os {

QString hostName() {
    return QSysInfo::machineHostName();
}

QString userName() {
    // The effective user decides, and USER serves only when that account has no entry.
    const passwd* account = getpwuid(geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : qEnvironmentVariable("USER");
}

QString localAddress() {
    // An interface that is down keeps its address, but nobody reaches the workstation there.
    constexpr QNetworkInterface::InterfaceFlags working = QNetworkInterface::IsUp | QNetworkInterface::IsRunning;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        // Both working flags must be set, hence the comparison with the whole mask instead of a
        // test for non-zero.
        if ((interface.flags() & working) != working || interface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // An interface without a suitable IPv4 address is passed over and the search goes on.
        for (const QNetworkAddressEntry& entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                return entry.ip().toString();
    }
    return {};
}

bool isRemoteDesktop() {
    for (const char* mark : {"XRDP_SESSION", "X2GO_SESSION", "VNCDESKTOP"})
        if (qEnvironmentVariableIsSet(mark))
            return true;
    // A display that names a host is reached over the network; so is one that ssh forwards as localhost:10.
    const QString host = qEnvironmentVariable("DISPLAY").section(':', 0, 0);
    // ":0" has no host and is local, as is "unix:0"; "localhost:10.0" counts as remote.
    return !host.isEmpty() && host != "unix";
}

QString systemVersion() {
    const QString name = QSysInfo::kernelType() == "winnt" ? "WINDOWS" : QSysInfo::kernelType().toUpper();
    const QVersionNumber version = QVersionNumber::fromString(QSysInfo::kernelVersion());
    // The minor version is padded to two digits: 6.8 gives "6.08", and 6.12 stays "6.12".
    return QString("%1 %2.%3").arg(name).arg(version.majorVersion()).arg(version.minorVersion(), 2, 10, QChar('0'));
}

bool isServerSystem() {
    return QSysInfo::prettyProductName().contains("Server");
}

bool is64BitSystem() {
    return QSysInfo::currentCpuArchitecture().contains("64");
}

} // namespace os
