#include "shell/screens/application.h"

#include "framework/form/formset.h"
#include "framework/form/look.h"
#include "runtime/ending.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "shell/log_archive.h"
#include "shell/screens.h"
#include "shell/screens/main_window.h"
#include "shell/settings.h"
#include "shell/startup.h"

#include <QDBusConnection>
#include <QScopeGuard>
#include <QTimer>

namespace shell {
namespace {

/// Runs a registered screen modally and without a rights cell. One that is not registered gives no answer.
std::optional<QString> answerOf(const QString& screen) {
    return ui::isRegistered(screen) ? ui::create({.name = screen})->exec() : std::nullopt;
}

void openServiceConsole() {
    answerOf("zqtool");
}

/// The start-up is finished once the main screen is painted, or before when the login or the update needs the data.
bool startUp() {
    return offeringRestore(
        [] { return rt::init(rt::Load::StartUp, {.serviceConsole = openServiceConsole, .finishLater = true}); });
}

/// From the main window's opening to the end of the event loop.
void serve() {
    MainWindow window;
    const bool logsIn = rt::setting::rightsControl.is('1');
    // The window manager maps the window while the main screen is built, which is painted first when both are done.
    window.showMaximized();
    window.activateWindow();
    if (!logsIn)
        window.startWork();
    ui::guarded(archiveLog);

    if (logsIn) {
        if (!(openData() && answerOf("getpass")))
            return;
        window.startWork();
    }
    QApplication::exec();
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("Quentrel");
    setQuitOnLastWindowClosed(false);
    // The menu stays in the main window, where the keys reach it, so no desktop's global menu need be asked for.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    // On these desktops Qt's accessibility bridge connects to the session bus when the first widget is made, and
    // waits for it. Begun here, the connection is made on another core while the main screen is built.
    if (platformName() == "xcb" || platformName().startsWith("wayland"))
        m_sessionBus = std::jthread([] { QDBusConnection::sessionBus(); });
    ui::applyLook();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
        return true;
    }
}

void Application::report(const QString& message) {
    qWarning("%s", qUtf8Printable(message));
    // The box waits for the event loop, since the failure may have come in the middle of painting or of a
    // transaction; and one that repeats, as a timer's does, must not pile boxes up.
    if (std::exchange(m_reporting, true))
        return;
    QTimer::singleShot(0, this, [this, message] {
        const auto done = qScopeGuard([this] { m_reporting = false; });
        rt::warn(message);
    });
}

int run() {
    bool ended = false;
    rt::onEndProgram([&ended] {
        ended = true;
        QApplication::exit();
    });
    const auto shutDown = qScopeGuard([] {
        rt::onEndProgram({});
        rt::init(rt::Load::Shutdown);
    });

    int exitCode = EXIT_FAILURE;
    ui::guarded([&] {
        registerScreens();
        if (startUp()) {
            bool damaged = false;
            const auto update = [&damaged] {
                damaged = !openData();
                return !damaged && answerOf("autondx") == "UPDATED";
            };
            if (!prepareWorkstation() || !offerUpdate(update))
                return;
            if (!ended && !damaged)
                serve();
        }
        exitCode = EXIT_SUCCESS;
    });
    return exitCode;
}

} // namespace shell
