// Apart from main.cpp, because the benchmarks have a main function of their own.
#include "support/testing.h"

QString test::sourcePath(const QString& relative) {
    static const QDir root = QDir::current();
    return root.absoluteFilePath(relative);
}

/// A display of 1366×768 that is shown nowhere. A process that a test starts elsewhere inherits the setting.
static QByteArray offscreen() {
    const QString display = test::sourcePath("tests/support/main/display.json");
    return QFile::exists(display) ? "offscreen:configfile=" + display.toUtf8() : "offscreen";
}

void test::prepareProcess() {
    test::sourcePath({}); // before any test changes the current folder
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", offscreen());
    static const QtMessageHandler print = qInstallMessageHandler([](auto type, const auto& place, const QString& text) {
        if (!text.startsWith("This plugin does not support") && !text.contains("XDG_RUNTIME_DIR"))
            print(type, place, text);
    });
}
