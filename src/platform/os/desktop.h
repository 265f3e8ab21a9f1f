// What the user's desktop does for us. Each function answers false where the desktop lacks the service.
#pragma once

#include <QString>

class QUrl;

namespace os {

/// Opens a file or folder with the program that the desktop keeps for it. False also when it does not exist.
bool openDocument(const QString& path);
bool openUrl(const QUrl& url);
bool startCalculator();

} // namespace os
