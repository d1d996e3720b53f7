#include "GeometryReport.h"
#include "StartSequence.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // For a driver outside the program; nothing without ZOR_TEST_GEOMETRY.
    const auto geometry = zor::app::TGeometryReport::FromEnvironment();
    // The tool reads no drawing from its command line.
    zor::app::TStartSequence start(zor::app::TStartSequence::ProgramOptions({}));
    return start.Run();
}
