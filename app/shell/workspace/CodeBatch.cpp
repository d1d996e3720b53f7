/*
 * Begins a code batch on a non-null drawing when built, and ends it when destroyed unless the
 * drawing's QObject has been deleted in between.
 */
#include "CodeBatch.h"

#include "IDrawing.h"

namespace zor::app {

TCodeBatch::TCodeBatch(IDrawing* drawing) : drawing_(drawing), alive_(dynamic_cast<QObject*>(drawing)) {
    if (drawing_)
        drawing_->BeginCodeBatch();
}

TCodeBatch::~TCodeBatch() {
    if (drawing_ && alive_)
        drawing_->EndCodeBatch();
}

} // namespace zor::app
