#include "StartSequence.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    zor::app::TStartSequence start(zor::app::TStartSequence::ProgramOptions(application.arguments().mid(1)));
    return start.Run();
}
