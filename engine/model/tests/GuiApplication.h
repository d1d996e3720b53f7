#pragma once

#include <QGuiApplication>

namespace zor::test {

// Fonts and icon themes need a running GUI application; tests that draw
// texts start one, off screen, for the rest of the process.
inline void EnsureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "model_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

} // namespace zor::test
