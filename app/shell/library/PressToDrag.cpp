/*
 * Tracks a left press per viewport and answers true for the first move that, with the left button
 * still held, has gone at least the platform's drag distance from the press point.
 */
#include "PressToDrag.h"

#include <QApplication>
#include <QMouseEvent>

namespace zor::app {

bool TPressToDrag::Starts(QWidget* viewport, const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<const QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            pressedOn_ = viewport;
            pressedAt_ = press->position().toPoint();
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        pressedOn_ = nullptr;
        return false;
    case QEvent::MouseMove: {
        const auto* move = static_cast<const QMouseEvent*>(event);
        if (pressedOn_ != viewport || !(move->buttons() & Qt::LeftButton) ||
            (move->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return false;
        // Cleared so one press starts one drag only; a further drag needs a new press.
        pressedOn_ = nullptr;
        return true;
    }
    default:
        return false;
    }
}

} // namespace zor::app
