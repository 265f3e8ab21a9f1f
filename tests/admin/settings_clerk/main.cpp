// Another workstation of the settings tests, in a process of its own, since the memory file is a file:
//
//     settings_clerk <program folder> <screen> <caption> <text> [<caption> <text>]...
//
// It starts, says so, and waits for the end of its input. Then it opens the screen, types each text into the box of
// its caption, presses 確定, and prints each message that it is shown, a line each.
#include "framework/form/look.h"
#include "runtime/messages.h"
#include "runtime/workstation.h"
#include "shell/screens.h"
#include "support/office/office.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    test::prepareProcess();
    const QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    rt::setMessageHandler([](const rt::Message& message) {
        if (message.kind != 'C')
            std::cout << message.text.toStdString() << std::endl;
        return rt::Answer::Ok;
    });
    try {
        ui::applyLook();
        shell::registerScreens();
        rt::init(rt::Load::StartUp, {.folder = arguments.value(1)});
        std::cout << "started" << std::endl;
        std::cin.get();
        test::Screen screen(&ui::FormSet::launch(ui::create({.name = arguments.value(2)})));
        QCoreApplication::processEvents();
        for (qsizetype typed = 3; typed + 1 < arguments.size(); typed += 2)
            screen.type(arguments[typed], arguments[typed + 1]);
        screen.press("確定");
        if (screen.isOpen())
            screen.form().release();
        rt::init(rt::Load::Shutdown);
    } catch (const Error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
