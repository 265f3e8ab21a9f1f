// One workstation of the group code test: code_taker <program folder> <takes>
// It says when it has started, waits for the end of its input, and then prints every code that it takes: customer codes
// in group AB and serial goods codes.
#include "masterdata/codes.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    rt::setMessageHandler([](const rt::Message&) { return rt::Answer::Ok; });
    try {
        rt::init(rt::Load::StartUp, {.folder = arguments.value(1)});
        masterdata::customerCodes.mode.set("2");
        masterdata::customerCodes.groupDigits.set("3");
        masterdata::goodsCodes.mode.set("0");
        masterdata::goodsCodes.prefix.set("G");
        std::cout << "started" << std::endl;
        std::cin.get();
        for (int left = arguments.value(2).toInt(); left > 0; --left) {
            std::cout << masterdata::customerCodes.take("?AB").toStdString() << '\n'
                      << masterdata::goodsCodes.take({}).toStdString() << '\n';
        }
        rt::init(rt::Load::Shutdown);
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
