#pragma once

// What the on-screen checks share: a real X window for a view, and saving
// what the X server shows of it, rulers and scroll bars included.

#include "view/CADView.h"

#include <QByteArray>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>

#include <cstdio>

namespace zor::check {

// False without an X display: the check is then skipped (exit code 77).
// Otherwise the application about to be made uses it.
inline bool UseDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "no X display: skipped\n");
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

// The view over the document in a 1000 x 700 window at the screen's top left.
inline bool ShowView(TCADView& view, TCADViewData& document, const QString& title) {
    view.setWindowTitle(title);
    view.SetViewData(&document);
    view.move(0, 0);
    view.resize(1000, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "the window was not shown\n");
        return false;
    }
    return true;
}

inline bool SaveScreen(TCADView& view, const QString& path) {
    QTest::qWait(300);
    const QPixmap shot =
        view.screen()->grabWindow(0, view.x(), view.y(), view.frameGeometry().width(), view.frameGeometry().height());
    if (shot.isNull() || !shot.save(path)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s (%dx%d)\n", qPrintable(path), shot.width(), shot.height());
    return true;
}

} // namespace zor::check
