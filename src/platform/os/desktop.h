// What the user's desktop does for us. Each function answers false where the desktop lacks the service.
#pragma once

#include <QString>

class QUrl;

namespace os {

/// Opens a file or folder with the program that the desktop keeps for it. False also when it does not exist.
bool openDocument(const QString& path);
bool openUrl(const QUrl& url);
bool startCalculator();
/// Starts playing a wave file and does not wait for its end.
bool playSound(const QString& path);

enum class Keyboard { English, Chinese };
/// Switches the desktop's input method off or on.
bool activateKeyboard(Keyboard keyboard);

struct Shortcut {
    QString name;
    QString target;
    QString icon;
    QString workingFolder;
    QString description;
    QString hotKey; ///< "Ctrl+Shift+F", for the desktops that honour one
};
/// Puts it on the user's desktop.
bool createShortcut(const Shortcut& shortcut);

} // namespace os
