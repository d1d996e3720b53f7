#pragma once

#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

class QMimeData;
class QWidget;

namespace zor::dragdrop {

// Runs one drag until the drop or the cancel: QDrag::exec in the programs,
// something that delivers the drag events itself in tests.
class DragRunner {
public:
    using Feedback = std::function<void(Qt::DropAction action)>;

    virtual ~DragRunner() = default;

    // Answers the action of the drop, IgnoreAction when there was none.
    // feedback is told each time the action the target would take changes.
    virtual Qt::DropAction Run(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                               const Feedback& feedback) = 0;
};

} // namespace zor::dragdrop
