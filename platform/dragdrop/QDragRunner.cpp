/*
 * Runs a window-system drag through QDrag. It hands over the MIME data, passes each change of drop
 * action to the feedback callback, and blocks in exec until the drag ends.
 */
#include "dragdrop/QDragRunner.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace zor::dragdrop {

Qt::DropAction QDragRunner::Run(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                                const Feedback& feedback) {
    // Qt deletes the drag object itself once exec returns.
    auto* drag = new QDrag(source);
    // QDrag takes ownership of the MIME data, hence the release.
    drag->setMimeData(data.release());
    // The drag is the connection's context, so the connection ends with it. The callback is copied
    // into the lambda, and an empty one is skipped.
    QObject::connect(drag, &QDrag::actionChanged, drag, [feedback](Qt::DropAction action) {
        if (feedback)
            feedback(action);
    });
    // Copy is the action used when the user asks for none in particular.
    return drag->exec(actions, Qt::CopyAction);
}

} // namespace zor::dragdrop
