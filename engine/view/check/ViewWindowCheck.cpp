// Shows the sample circuit in a real window and saves what the screen shows,
// for a look by eye: view_window_check [output.png]. Needs an X display (run
// it under xvfb-run); without one it exits with 77, the usual "skipped".

#include "../tests/SampleDrawing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "no X display: skipped\n");
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/view_check.png");

    zor::test::SampleDrawing drawing;
    zor::TCADView view;
    view.setWindowTitle(QStringLiteral("View check"));
    view.SetViewData(&drawing.document);
    view.move(0, 0);
    view.resize(1000, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    view.FitTo(1);
    QTest::qWait(300);

    // What the X server shows, rulers and scroll bars included.
    const QPixmap shot =
        view.screen()->grabWindow(0, view.x(), view.y(), view.frameGeometry().width(), view.frameGeometry().height());
    if (shot.isNull() || !shot.save(output)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(output));
        return 1;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(output), shot.width(), shot.height());
    return 0;
}
