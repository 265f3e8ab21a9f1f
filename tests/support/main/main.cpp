// The entry point of every test program: a Qt application that needs no display.
#include "support/testing.h"

#include <QApplication>

int main(int argc, char** argv) {
    test::prepareProcess();
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
