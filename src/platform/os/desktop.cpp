/*
 * Passes requests on to the desktop by Qt's URL opening, by helper programs or by writing a
 * desktop entry file.
 */
#include "platform/os/desktop.h"

#include "platform/core/error.h"
#include "platform/os/files.h"
#include "platform/os/programs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace os {
namespace {

QString entryLine(const QString& key, QString value) {
    // Backslashes are doubled first, or those added for the line breaks would be doubled too. A
    // raw line break would end the value and start a new key.
    return key + '=' + value.replace('\\', "\\\\").replace('\n', "\\n").replace('\r', "\\r") + '\n';
}

/// As one word of a desktop entry's command line.
QString quoted(QString program) {
    // The backslash leads the list so that those added for the other characters are not escaped
    // again. With entryLine's doubling on top, a$b stands in the file as "a\\$b".
    for (const QChar special : QString("\\\"`$"))
        program.replace(special, QString('\\') + special);
    return '"' + program.replace('%', "%%") + '"';
}

} // namespace

bool openDocument(const QString& path) {
    const QFileInfo file(path);
    return file.exists() && openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool openUrl(const QUrl& url) {
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool startCalculator() {
    return launch(firstInstalled({"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"}), {});
}

bool playSound(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && launch(firstInstalled({"pw-play", "paplay", "aplay"}), {file.absoluteFilePath()});
}

bool activateKeyboard(Keyboard keyboard) {
    const QString remote = firstInstalled({"fcitx5-remote", "fcitx-remote"});
    // Any answer from the program counts as success, even an empty one.
    return !remote.isEmpty() && outputOf(remote, {keyboard == Keyboard::Chinese ? "-o" : "-c"});
}

bool createShortcut(const Shortcut& shortcut) {
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // A slash would move the entry into another folder.
    if (shortcut.name.trimmed().isEmpty() || shortcut.name.contains('/') || !desktop.exists())
        return false;
    const QString path = desktop.filePath(shortcut.name + ".desktop");
    const QString entry = "[Desktop Entry]\nType=Application\n" + entryLine("Name", shortcut.name) +
                          entryLine("Comment", shortcut.description) + entryLine("Exec", quoted(shortcut.target)) +
                          entryLine("Path", shortcut.workingFolder) + entryLine("Icon", shortcut.icon) +
                          entryLine("X-KDE-Shortcuts", shortcut.hotKey);
    try {
        writeFile(path, entry.toUtf8());
    } catch (const Error&) {
        return false;
    }
    // Adds the owner's right to execute to the permissions already there. If that fails, the
    // answer is false although the file has been written.
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

} // namespace os
