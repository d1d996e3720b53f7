// Writes the starter symbol library: zor_starter_library <name table> <program folder>.
#include "starter/StarterLibrary.h"
#include "starter/StarterShapes.h"

#include <QGuiApplication>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zor_starter_library <name table> <program folder>\n";
        return 2;
    }
    // A build step: never a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        zor::app::starter::WriteStarterLibrary(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "The starter library was not written: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
