// One workstation of the numbering test: number_taker <program folder> <takes>
// It says when it has started, waits for the end of its input, and then prints every number that it takes.
#include "data/eg/counters.h"
#include "runtime/messages.h"
#include "runtime/numbering.h"
#include "runtime/workstation.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    rt::setMessageHandler([](const rt::Message&) { return rt::Answer::Ok; });
    try {
        rt::init(rt::Load::StartUp, {.folder = arguments.value(1)});
        std::cout << "started" << std::endl;
        std::cin.get();
        for (int left = arguments.value(2).toInt(); left > 0; --left) {
            std::cout << rt::getbotno(eg::egseqno.quotno, "Q", rt::Draw::Take).toStdString() << '\n'
                      << rt::getbotn(eg::egqseqno.seqno, "M", rt::Draw::Take, {"2406", 4}).toStdString() << '\n';
        }
        rt::init(rt::Load::Shutdown);
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
