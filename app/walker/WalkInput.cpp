/*
 * Plays synthetic mouse and key events through a widget's top-level QWindow, so they are routed as
 * real input is. Play wraps the list in a shared TPlay cursor. Continue sends the events in order
 * and, before each one, arms a zero-time single-shot timer that resumes the same cursor, so when
 * an event runs a nested loop, the rest is sent from inside it. Presses and double clicks first
 * make the target's window active.
 */
#include "WalkInput.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace zor::app::walk {

struct TWalkInput::TPlay {
    std::vector<TEvent> events;
    std::size_t next = 0;
};

void TWalkInput::Play(std::vector<TEvent> events) {
    auto play = std::make_shared<TPlay>();
    play->events = std::move(events);
    Continue(play);
}

void TWalkInput::Continue(const std::shared_ptr<TPlay>& play) {
    while (play->next < play->events.size()) {
        // The index moves on before the send, so a Continue from a nested loop starts at the next
        // event, and the outer loop sees how far that run got.
        const TEvent event = play->events[play->next++];
        // An event that runs a loop of its own (a drag, a modal window) is
        // followed by the rest from inside that loop.
        QTimer later;
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, [play] { Continue(play); });
        later.start(0);
        Send(event);
    }
}

void TWalkInput::Send(const TEvent& event) {
    QWidget* widget = event.widget;
    // An event whose widget has been deleted or is hidden is dropped, and the rest still play.
    if (!widget || !widget->isVisible())
        return;
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return;
    // Points are given in the widget and sent in the top-level window's coordinates.
    const QPoint at = widget->mapTo(top, event.at);
    if (event.kind == TKind::Press || event.kind == TKind::DoubleClick)
        Activate(top);
    switch (event.kind) {
    case TKind::Move: QTest::mouseMove(window, at); break;
    case TKind::Press: QTest::mousePress(window, event.button, event.modifiers, at); break;
    case TKind::Release: QTest::mouseRelease(window, event.button, event.modifiers, at); break;
    case TKind::DoubleClick: QTest::mouseDClick(window, event.button, event.modifiers, at); break;
    case TKind::Key: QTest::keyClick(window, event.key, event.modifiers); break;
    }
}

void TWalkInput::Activate(QWidget* widget) {
    QWidget* top = widget ? widget->window() : nullptr;
    if (!top || !top->isVisible() || top == QApplication::activeWindow())
        return;
    // A press into an open menu, or past a modal window, activates nothing.
    if (top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip || QApplication::activePopupWidget())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != top)
        return;
    QApplication::setActiveWindow(top);
}

void TWalkInput::Click(QWidget* widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    Play({{TKind::Move, widget, at, Qt::NoButton, modifiers},
          {TKind::Press, widget, at, button, modifiers},
          {TKind::Release, widget, at, button, modifiers}});
}

void TWalkInput::DoubleClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers) {
    Play({{TKind::Move, widget, at, Qt::NoButton, modifiers},
          {TKind::DoubleClick, widget, at, Qt::LeftButton, modifiers}});
}

void TWalkInput::Drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, int steps) {
    std::vector<TEvent> events{{TKind::Move, widget, from, Qt::NoButton, modifiers},
                               {TKind::Press, widget, from, Qt::LeftButton, modifiers}};
    for (int i = 1; i <= steps; ++i)
        events.push_back({TKind::Move, widget, from + (to - from) * i / steps, Qt::NoButton, modifiers});
    events.push_back({TKind::Release, widget, to, Qt::LeftButton, modifiers});
    Play(std::move(events));
}

void TWalkInput::Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    Play({{TKind::Key, widget, {}, Qt::NoButton, modifiers, key}});
}

} // namespace zor::app::walk
