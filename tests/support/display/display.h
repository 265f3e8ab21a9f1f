// A virtual X display of 1366×768, with a window manager and a session bus of its own, on which the real program runs
// and takes real keystrokes.
#pragma once

#include <QColor>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace test {

/// Every operation throws Error when it fails.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();

    /// Has the windows of this process show there, as they do on a clerk's desktop. Call it before the application is
    /// made.
    void enter() const;
    /// Starts a program of the build folder in `folder`. It is killed with the object that is given back.
    std::unique_ptr<QProcess> start(const QString& program, const QString& folder) const;
    /// Waits until a window whose title holds that text has the keyboard, and presses the keys: "alt+2 Down Return".
    void press(const QString& title, const QString& keys) const;
    QColor colourAt(QPoint place) const;
    /// The whole screen as it stands, to be compared with itself a moment later.
    QByteArrayView pixels() const;
    /// Whether the main screen has been painted.
    bool showsMainScreen() const;

    /// Waits for at most half a minute.
    static void await(const QString& what, const std::function<bool()>& happened);

private:
    QString xdotool(const QStringList& command) const;

    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_sessionBus;
    QProcess m_windowManager;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QFile m_frameBuffer;
    const uchar* m_pixels = nullptr;
};

} // namespace test
