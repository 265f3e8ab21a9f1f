#include "platform/os/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace os {

bool openDocument(const QString& path) {
    const QFileInfo file(path);
    return file.exists() && openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool openUrl(const QUrl& url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool startCalculator() {
    for (const char* name : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"})
        if (const QString program = QStandardPaths::findExecutable(name); !program.isEmpty())
            return QProcess::startDetached(program, {});
    return false;
}

} // namespace os
