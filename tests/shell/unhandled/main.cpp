// A program in which a timer keeps failing. It prints the messages that the user would see.
#include "platform/core/error.h"
#include "runtime/messages.h"
#include "shell/screens/application.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    const shell::Application application(argc, argv);
    int failures = 0;
    QTimer failing;
    failing.callOnTimeout([&] {
        ++failures;
        throw Error("磁碟已滿");
    });
    failing.start(1);

    rt::setMessageHandler([&](const rt::Message& message) {
        std::puts(qUtf8Printable(message.text));
        while (failures < 5) // the user is slow to answer
            QApplication::processEvents();
        failing.stop();
        QApplication::exit();
        return rt::Answer::Ok;
    });
    return QApplication::exec();
}
