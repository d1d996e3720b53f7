#pragma once

// Drives a real view the way a user does: Qt mouse and key events sent to the
// widget, so they take the whole way through the input adapter, the view's
// handlers, the event server and the current tool.

#include "view/CADView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <vector>

namespace zor::test {

class GestureDriver {
public:
    explicit GestureDriver(TCADView& view) : view_(view) {}

    // The window pixel of a world point (millimetres).
    QPoint At(double worldX, double worldY) const {
        const TPoint p = view_.WorldToWindow(worldX, worldY);
        return {p.X, p.Y};
    }

    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        buttons_ |= button;
        Send(QEvent::MouseButtonPress, at, button, mods);
    }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        buttons_ &= ~button;
        Send(QEvent::MouseButtonRelease, at, button, mods);
    }
    // Carries the buttons still held, as a real pointer move does.
    void Move(QPoint at, Qt::KeyboardModifiers mods = {}) { Send(QEvent::MouseMove, at, Qt::NoButton, mods); }

    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        Move(at, mods);
        Press(at, button, mods);
        Release(at, button, mods);
    }
    // What the platform delivers for a double click: press, release, double
    // click, release.
    void DoubleClick(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {}) {
        Click(at, button, mods);
        buttons_ |= button;
        Send(QEvent::MouseButtonDblClick, at, button, mods);
        Release(at, button, mods);
    }
    // Press, a few moves on the straight way, release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}, int steps = 4,
              Qt::MouseButton button = Qt::LeftButton) {
        Move(from, mods);
        Press(from, button, mods);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * i / steps, mods);
        Release(to, button, mods);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(&view_, key, mods); }
    void Type(const QString& text) { QTest::keyClicks(&view_, text); }

private:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
        const QPointF local(at);
        QMouseEvent event(type, local, view_.mapToGlobal(local), button, buttons_, mods);
        QApplication::sendEvent(&view_, &event);
    }

    TCADView& view_;
    Qt::MouseButtons buttons_;
};

} // namespace zor::test
