// Shows the sample circuit in a real window and saves what the screen shows,
// for a look by eye: view_window_check [output.png]. Needs an X display (run
// it under xvfb-run); without one it exits with 77, the usual "skipped".

#include "../tests/SampleDrawing.h"
#include "WindowCheck.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (!zor::check::UseDisplay())
        return 77;
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/view_check.png");

    zor::test::SampleDrawing drawing;
    zor::TCADView view;
    if (!zor::check::ShowView(view, drawing.document, QStringLiteral("View check")))
        return 1;
    view.FitTo(1);
    return zor::check::SaveScreen(view, output) ? 0 : 1;
}
