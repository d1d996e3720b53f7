/*
 * Starts the drawing program: the user's arguments go to the start sequence with the drawing
 * program attached, and the sequence's run result becomes the exit code.
 */
#include "DrawProgram.h"
#include "GeometryReport.h"
#include "StartSequence.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // For a driver outside the program; nothing without ZOR_TEST_GEOMETRY.
    const auto geometry = zor::app::TGeometryReport::FromEnvironment();
    const zor::app::TDrawProgram program;
    auto options = zor::app::TStartSequence::ProgramOptions(application.arguments().mid(1));
    // The program object is declared before start, so it outlives the sequence that holds this
    // pointer.
    options.program = &program;
    zor::app::TStartSequence start(std::move(options));
    return start.Run();
}
