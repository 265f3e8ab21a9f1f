// The entry point of the tests whose windows need a window manager, which gives them their frames and the keyboard:
// the application shows them on a virtual display of its own. It stands in for that of every other test program.
#include "support/display/display.h"
#include "support/testing.h"

#include <QApplication>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const test::VirtualDisplay display;
    display.enter();
    test::prepareProcess();
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
