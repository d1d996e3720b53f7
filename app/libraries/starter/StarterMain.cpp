// Writes the starter symbol library:
//   zor_starter_library [--symbols N] <name table> <program folder>
// --symbols writes a benchmark library of N symbols instead.
#include "starter/StarterLibrary.h"
#include "starter/StarterShapes.h"

#include <QGuiApplication>

#include <cstdlib>
#include <exception>
#include <string>
#include <iostream>

int main(int argc, char** argv) {
    int count = 0;
    if (argc == 5 && std::string(argv[1]) == "--symbols") {
        count = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc != 3 || count < 0) {
        std::cerr << "usage: zor_starter_library [--symbols N] <name table> <program folder>\n";
        return 2;
    }
    // A build step: never a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        zor::app::starter::WriteStarterLibrary(argv[1], argv[2], count);
    } catch (const std::exception& error) {
        std::cerr << "The starter library was not written: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
