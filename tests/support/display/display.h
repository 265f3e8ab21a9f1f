// A virtual X display of 1366×768 on which the real program runs and takes real keystrokes.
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
    /// A place on the main screen's dark band, and one that the screens cover.
    static constexpr QPoint onTheBand{640, 70};
    static constexpr QPoint centre{683, 300};

    VirtualDisplay();
    ~VirtualDisplay();

    /// Starts a program of the build folder in `folder`. It is killed with the object that is given back.
    std::unique_ptr<QProcess> start(const QString& program, const QString& folder) const;
    /// Runs xdotool: {"key", "alt+2", "Return"}.
    void input(const QStringList& command) const;
    QColor colourAt(QPoint place) const;
    /// Whether the main screen has been painted.
    bool showsMainScreen() const;

    /// Waits for at most a minute.
    static void await(const QString& what, const std::function<bool()>& happened);

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QFile m_frameBuffer;
    const uchar* m_pixels = nullptr;
};

} // namespace test
