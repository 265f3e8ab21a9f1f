// The real program on a virtual display: how soon the main screen is painted, and the memory that it takes.
// Links: test_display os
#include "harness/harness.h"

#include "platform/os/files.h"
#include "support/display/display.h"

#include <QRegularExpression>
#include <QThread>

using test::VirtualDisplay;

namespace {

constexpr QPoint lastPainted{2, 766};

bench::Seconds timeToPaint(const VirtualDisplay& display, const QString& program, const QString& folder,
                           const std::function<bool()>& painted) {
    VirtualDisplay::await("an empty display", [&] { return display.colourAt(lastPainted) == Qt::black; });
    std::unique_ptr<QProcess> process;
    const bench::Seconds taken = bench::timeOf([&] {
        process = display.start(program, folder);
        VirtualDisplay::await(program, painted);
    });
    process->kill();
    process->waitForFinished();
    return taken;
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
        "start_to_empty_window", 2,
        [&] { return timeToPaint(display, "quentrel", folder.path(), [&] { return display.showsMainScreen(); }); },
        [&] {
            return timeToPaint(display, "empty_window", folder.path(),
                               [&] { return display.colourAt(lastPainted) != Qt::black; });
        });

    const auto program = display.start("quentrel", folder.path());
    VirtualDisplay::await("the main screen", [&] { return display.showsMainScreen(); });
    display.press("Quentrel", "Return"); // the quotation's tile has the focus
    VirtualDisplay::await("the quotation screen", [&] { return !display.showsMainScreen(); });
    QThread::sleep(1);
    report("megabytes_with_quotation_open", residentMegabytes(*program), 150);
    program->kill();
    program->waitForFinished();
}
