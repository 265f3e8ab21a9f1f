// The real program on a virtual display: how soon the main screen is painted whole, and the memory that it takes.
// Links: test_display os
#include "harness/harness.h"

#include "platform/os/files.h"
#include "support/display/display.h"

#include <QRegularExpression>
#include <QThread>

using test::VirtualDisplay;

namespace {

constexpr QPoint lastPainted{2, 766};
/// A screen that has not changed for so long is finished: every tile and picture on it is drawn.
constexpr auto stillness = std::chrono::milliseconds(400);

/// Until the window first shows, and then until the last change to the screen.
bench::Seconds timeToPaint(const VirtualDisplay& display, const QString& program, const QString& folder,
                           const std::function<bool()>& painted) {
    using Clock = std::chrono::steady_clock;
    VirtualDisplay::await("an empty display", [&] { return display.colourAt(lastPainted) == Qt::black; });
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<QProcess> process = display.start(program, folder);
    VirtualDisplay::await(program, painted);
    Clock::time_point changed = Clock::now();
    QByteArray last = display.pixels().toByteArray();
    while (Clock::now() - changed < stillness) {
        QThread::usleep(500);
        if (display.pixels() != last) {
            changed = Clock::now();
            last = display.pixels().toByteArray();
        }
    }
    process->kill();
    process->waitForFinished();
    return changed - start;
}

double residentMegabytes(const QProcess& process) {
    const QString status = os::readFile(QString("/proc/%1/status").arg(process.processId()));
    return QRegularExpression(R"(VmRSS:\s*(\d+))").match(status).captured(1).toDouble() / 1024;
}

} // namespace

void bench::measure() {
    const VirtualDisplay display;
    const QTemporaryDir folder; // the pair that warms up makes its data
    compare(
        "start_to_empty_window", 1.5,
        [&] { return timeToPaint(display, "quentrel", folder.path(), [&] { return display.showsMainScreen(); }); },
        [&] {
            return timeToPaint(display, "empty_window", folder.path(),
                               [&] { return display.colourAt(lastPainted) != Qt::black; });
        },
        61); // a start swings with whatever else the machine does, and a pair takes under a second

    const auto program = display.start("quentrel", folder.path());
    VirtualDisplay::await("the main screen", [&] { return display.showsMainScreen(); });
    display.press("Quentrel", "Return"); // the quotation's tile has the focus
    VirtualDisplay::await("the quotation screen", [&] { return !display.showsMainScreen(); });
    QThread::sleep(1);
    report("megabytes_with_quotation_open", residentMegabytes(*program), 150);
    program->kill();
    program->waitForFinished();
}
