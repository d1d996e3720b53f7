#pragma once

#include "dragdrop/DragRunner.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace zor::dragdrop::test {

// Delivers a drag to a target widget with real Qt drag events, as the window
// system would: enter, moves, then a drop, or a leave when drop is false.
class ScriptedDragRunner : public DragRunner {
public:
    QWidget* Target = nullptr;
    std::vector<QPoint> Path;
    bool DropAtEnd = true;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    // What the runner saw of each event: accepted, and the action given.
    std::vector<std::pair<bool, Qt::DropAction>> Answers;

    Qt::DropAction Run(QWidget*, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                       const Feedback& feedback) override {
        Answers.clear();
        Qt::DropAction last = Qt::IgnoreAction;
        for (std::size_t i = 0; i < Path.size(); ++i) {
            const QPointF at = Path[i];
            if (i == 0) {
                QDragEnterEvent enter(at.toPoint(), actions, data.get(), Qt::LeftButton, Modifiers);
                QApplication::sendEvent(Target, &enter);
                Record(enter, last, feedback);
                if (!enter.isAccepted())
                    return Qt::IgnoreAction; // refused for good on Qt
            } else {
                QDragMoveEvent move(at.toPoint(), actions, data.get(), Qt::LeftButton, Modifiers);
                QApplication::sendEvent(Target, &move);
                Record(move, last, feedback);
            }
        }
        if (!DropAtEnd) {
            QDragLeaveEvent leave;
            QApplication::sendEvent(Target, &leave);
            return Qt::IgnoreAction;
        }
        QDropEvent drop(Path.back(), actions, data.get(), Qt::NoButton, Modifiers);
        QApplication::sendEvent(Target, &drop);
        Answers.emplace_back(drop.isAccepted(), drop.dropAction());
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

private:
    void Record(const QDropEvent& event, Qt::DropAction& last, const Feedback& feedback) {
        const Qt::DropAction action = event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
        Answers.emplace_back(event.isAccepted(), event.dropAction());
        if (action != last && feedback)
            feedback(action);
        last = action;
    }
};

} // namespace zor::dragdrop::test
