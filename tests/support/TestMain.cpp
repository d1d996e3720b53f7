// The main of every test program. Built three times: with ZOR_TEST_WIDGETS
// for widget tests, with ZOR_TEST_GUI for tests that paint but must show they
// need no widgets (Qt needs its application object first), and plain.
#if defined(ZOR_TEST_WIDGETS)
#include <QApplication>
using TestApplication = QApplication;
#define ZOR_TEST_QT_APPLICATION
#elif defined(ZOR_TEST_GUI)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#define ZOR_TEST_QT_APPLICATION
#endif

#include "support/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    const zor::test::TestHome home;
#ifdef ZOR_TEST_QT_APPLICATION
    // Test discovery runs the program at build time, outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
