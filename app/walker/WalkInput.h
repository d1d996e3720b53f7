#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace zor::app::walk {

// Pointer and keys as the window system delivers them, through the widget's
// window: the press that opens a context menu, double clicks made from two
// clicks, drags that run their own loop until the release. A gesture goes on
// from inside any loop one of its events starts, as the user's hand does.
class TWalkInput {
public:
    enum class TKind { Move, Press, Release, DoubleClick, Key };
    struct TEvent {
        TKind kind;
        QPointer<QWidget> widget;
        QPoint at; // in the widget
        Qt::MouseButton button = Qt::LeftButton;
        Qt::KeyboardModifiers modifiers = {};
        Qt::Key key = Qt::Key_unknown;
    };

    static void Play(std::vector<TEvent> events);

    static void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = {});
    static void DoubleClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = {});
    static void Drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}, int steps = 4);
    // A key to the focused widget of widget's window.
    static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Makes widget's window the active one, as the window system does when
    // the user clicks into it: then the widget a press focuses has the
    // keyboard, which decides what the commands act on.
    static void Activate(QWidget* widget);

private:
    struct TPlay;
    static void Continue(const std::shared_ptr<TPlay>& play);
    static void Send(const TEvent& event);
};

} // namespace zor::app::walk
