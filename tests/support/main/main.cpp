// The entry point of every test program: a Qt application that needs no display.
#include "support/testing.h"

#include <QApplication>

QString test::sourcePath(const QString& relative) {
    static const QDir root = QDir::current();
    return root.absoluteFilePath(relative);
}

/// A display of 1366×768 that is shown nowhere. A process that a test starts elsewhere inherits the setting.
static QByteArray offscreen() {
    const QString display = test::sourcePath("tests/support/main/display.json");
    return QFile::exists(display) ? "offscreen:configfile=" + display.toUtf8() : "offscreen";
}

int main(int argc, char** argv) {
    test::sourcePath({}); // before any test changes the current folder
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", offscreen());
    static const QtMessageHandler print = qInstallMessageHandler([](auto type, const auto& place, const QString& text) {
        if (!text.startsWith("This plugin does not support") && !text.contains("XDG_RUNTIME_DIR"))
            print(type, place, text);
    });
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
