#include "GeometryReport.h"
#include "StartSequence.h"
#include "SymbolProgram.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // For a driver outside the program; nothing without ZOR_TEST_GEOMETRY.
    const auto geometry = zor::app::TGeometryReport::FromEnvironment();
    const zor::app::TSymbolProgram program;
    // The tool reads no drawing from its command line.
    auto options = zor::app::TStartSequence::ProgramOptions({});
    options.program = &program;
    zor::app::TStartSequence start(std::move(options));
    return start.Run();
}
