#include "StartSequence.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The tool reads no drawing from its command line.
    zor::app::TStartSequence start(zor::app::TStartSequence::ProgramOptions({}));
    return start.Run();
}
