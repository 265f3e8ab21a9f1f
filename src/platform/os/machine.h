// Who and where this workstation is.
#pragma once

#include <QString>

namespace os {

QString hostName();
/// The account under which the program runs.
QString userName();
/// The first IPv4 address of a network interface that is up, the loopback aside; empty when there is none.
QString localAddress();
/// Whether the user sits at another machine than the one that runs the program.
bool isRemoteDesktop();

/// The system's name in upper case, a blank and its version with two digits behind the point: "WINDOWS 10.00".
QString systemVersion();
/// Whether the system is an edition for servers.
bool isServerSystem();
bool is64BitSystem();

} // namespace os
