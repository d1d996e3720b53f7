#pragma once

#include "dragdrop/DragRunner.h"

namespace zor::dragdrop {

// The window system's drag, through QDrag.
class QDragRunner : public DragRunner {
public:
    Qt::DropAction Run(QWidget* source, std::unique_ptr<QMimeData> data, Qt::DropActions actions,
                       const Feedback& feedback) override;
};

} // namespace zor::dragdrop
