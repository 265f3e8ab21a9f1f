// A terminal of its own at the bench's table map, for the tests to kill while it has a table open for ordering:
// touch_terminal ADDRESS RUNID KEY. It says "ready" once the ordering form is open, and closes the form when its
// input ends.
#include "touchbench/screens.h"

#include "runtime/messages.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString address = arguments.value(1);
    rt::setMessageHandler([](const rt::Message& message) {
        std::cout << QString(QChar(message.kind) + message.text).toStdString() << std::endl;
        return rt::Answer::Ok;
    });
    try {
        db::Database data(address.startsWith("postgresql:") ? db::Location::postgres(address)
                                                            : db::Location::sqlite(address));
        bench::TableMapScreen screen(data, "A");
        screen.host.runId = arguments.value(2);
        screen.whileOrdering = [] {
            std::cout << "ready" << std::endl;
            std::cin.get();
        };
        touch::touchTable(screen.host, arguments.value(3).toInt());
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
