// The entry point of every test program: a Qt application that needs no display.
#include "support/testing.h"

#include <QApplication>

QString test::sourcePath(const QString& relative) {
    static const QDir root = QDir::current();
    return root.absoluteFilePath(relative);
}

int main(int argc, char** argv) {
    test::sourcePath({}); // before any test changes the current folder
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
