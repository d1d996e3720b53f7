#include "GeometryReport.h"
#include "StartSequence.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // For a driver outside the program; nothing without ZOR_TEST_GEOMETRY.
    const auto geometry = zor::app::TGeometryReport::FromEnvironment();
    zor::app::TStartSequence start(zor::app::TStartSequence::ProgramOptions(application.arguments().mid(1)));
    return start.Run();
}
