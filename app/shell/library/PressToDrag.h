#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QEvent;

namespace zor::app {

// A left press on a list that becomes a drag once the pointer moved the drag
// distance with the button held, so clicks still select and double clicks
// still reach the list.
class TPressToDrag {
public:
    // Follows the mouse events of viewport; true for the move that starts the drag.
    bool Starts(QWidget* viewport, const QEvent* event);

private:
    QPointer<QWidget> pressedOn_;
    QPoint pressedAt_;
};

} // namespace zor::app
