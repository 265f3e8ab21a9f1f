/*
 * Runs an X server, a session bus and a window manager as child processes and lets tests start
 * programs there, press keys and read the screen. The constructor starts them in that order,
 * waiting for each one's sign of readiness and adding what it learns to one environment, which the
 * later processes and xdotool inherit. Keys go in through xdotool, while pixels are read directly
 * from the server's memory-mapped screen file.
 */
#include "support/display/display.h"

#include "platform/core/error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cstring>

namespace test {
namespace {

constexpr int width = 1366;
constexpr int height = 768;
constexpr int bytesPerPixel = 4;

} // namespace

VirtualDisplay::VirtualDisplay() {
    // With -displayfd the server picks a free display number and writes it to standard output once
    // it is ready, so the line read below serves as both signal and address. -noreset keeps the
    // server from resetting when its last client leaves.
    m_server.start("Xvfb", {"-displayfd", "1", "-noreset", "-fbdir", m_folder.path(), "-screen", "0",
                            QString("%1x%2x24").arg(width).arg(height)});
    while (!m_server.canReadLine())
        if (!m_server.waitForReadyRead())
            throw Error("Xvfb does not start: " + m_server.readAllStandardError());
    m_environment.insert("DISPLAY", ':' + m_server.readLine().trimmed());
    m_environment.insert("QT_QPA_PLATFORM", "xcb");
    m_environment.insert("LC_ALL", "C.UTF-8");

    // As on a desktop, Qt's accessibility bridge finds a bus at once. Without one, libdbus would fork a child to
    // start one, which under the sanitizers can hang before its exec in a lock that another thread held at the fork.
    m_sessionBus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    while (!m_sessionBus.canReadLine())
        if (!m_sessionBus.waitForReadyRead())
            throw Error("dbus-daemon does not start: " + m_sessionBus.readAllStandardError());
    m_environment.insert("DBUS_SESSION_BUS_ADDRESS", m_sessionBus.readLine().trimmed());

    // Comes after the display and the bus address are known, as the environment is copied here.
    m_windowManager.setProcessEnvironment(m_environment);
    m_windowManager.start("openbox", {"--startup", "echo ready"});
    while (!m_windowManager.readAllStandardOutput().contains("ready"))
        if (!m_windowManager.waitForReadyRead())
            throw Error("openbox does not start: " + m_windowManager.readAllStandardError());

    // The server keeps the screen in this file: a header, and then the pixels.
    m_frameBuffer.setFileName(m_folder.filePath("Xvfb_screen0"));
    // Widened before multiplying; 1366 × 768 × 4 makes 4,196,352 bytes. Counting back from the end
    // of the file skips the header whatever its length.
    constexpr qint64 size = qint64{width} * height * bytesPerPixel;
    if (m_frameBuffer.open(QIODevice::ReadOnly))
        m_pixels = m_frameBuffer.map(m_frameBuffer.size() - size, size);
    if (!m_pixels)
        throw Error("The display's frame buffer cannot be read");
}

VirtualDisplay::~VirtualDisplay() {
    // The reverse of the starting order, so that the server goes last, after the clients that
    // depend on it.
    for (QProcess* process : {&m_windowManager, &m_sessionBus, &m_server}) {
        process->terminate();
        process->waitForFinished();
    }
}

void VirtualDisplay::enter() const {
    for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        qputenv(name, m_environment.value(name).toLocal8Bit());
}

// The program is looked up beside the running test's executable; `folder` is only its working
// directory.
std::unique_ptr<QProcess> VirtualDisplay::start(const QString& program, const QString& folder) const {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(m_environment);
    process->setWorkingDirectory(folder);
    process->start(QCoreApplication::applicationDirPath() + '/' + program, {});
    if (!process->waitForStarted())
        throw Error(program + " does not start");
    return process;
}

// Only a tool that fails to start or finish throws. Its exit status is not looked at, so press()
// can keep asking while no window is active yet.
QString VirtualDisplay::xdotool(const QStringList& command) const {
    QProcess tool;
    tool.setProcessEnvironment(m_environment);
    tool.start("xdotool", command);
    if (!tool.waitForFinished())
        throw Error("xdotool does not run");
    return tool.readAllStandardOutput();
}

// Waiting first matters because xdotool sends the keys to whichever window has the focus.
void VirtualDisplay::press(const QString& title, const QString& keys) const {
    await("the window " + title, [&] { return xdotool({"getactivewindow", "getwindowname"}).contains(title); });
    xdotool(QStringList{"key"} + keys.split(' '));
}

// `place` must lie on the screen, as nothing checks it. Rows follow one another without gaps:
// (683, 70) is pixel 70 × 1366 + 683 = 96303, at byte 385212. fromRgb() ignores the alpha byte, so
// the colour compares equal to opaque constants.
QColor VirtualDisplay::colourAt(QPoint place) const {
    QRgb pixel = 0;
    std::memcpy(&pixel, m_pixels + (place.y() * width + place.x()) * bytesPerPixel, sizeof pixel);
    return QColor::fromRgb(pixel);
}

// A view of the live mapping, not a copy: its bytes change as the screen does, and it ends with
// this object. Copy it to keep an earlier state.
QByteArrayView VirtualDisplay::pixels() const {
    return {m_pixels, qsizetype{width} * height * bytesPerPixel};
}

// Blue must exceed twice the red, so white (255 against 510) and black (0 against 0) both fail.
// The second pixel, near the bottom left corner, shows that painting has reached the foot of the
// screen.
bool VirtualDisplay::showsMainScreen() const {
    const QColor band = colourAt({width / 2, 70}); // the dark blue at its head
    return band.blue() > 2 * band.red() && colourAt({2, height - 2}) != Qt::black;
}

// Asks before it looks at the clock, so a condition that already holds passes at once. The thread
// sleeps between tries without handling Qt events, so `happened` must not count on this process's
// event loop.
void VirtualDisplay::await(const QString& what, const std::function<bool()>& happened) {
    for (const QDeadlineTimer deadline(std::chrono::seconds(30)); !happened(); QThread::msleep(1))
        if (deadline.hasExpired())
            throw Error("Waited in vain for " + what);
}

} // namespace test
