// A workstation of the log archive's test that dies at a step of the archive: log_archiver <program folder> <step>
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "shell/log_archive.h"

#include <QCoreApplication>

#include <iostream>

#include <signal.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    rt::setMessageHandler([](const rt::Message&) { return rt::Answer::Ok; });
    try {
        rt::init(rt::Load::StartUp, {.folder = arguments.value(1)});
        shell::watchArchiveSteps([step = arguments.value(2)](const QString& done) {
            if (done == step)
                ::kill(::getpid(), SIGKILL);
        });
        shell::archiveLog();
        rt::init(rt::Load::Shutdown);
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
