/*
 * Moves a connection point by the offset between two points. The first Execute snaps the offset
 * once and keeps it, so a redo applies the same displacement. Each Execute records the point it
 * replaces, for Undo.
 */
#include "editing/commands/MoveConnectionPointCommand.h"

#include "model/elements/Element.h"
#include "model/math/CADMath.h"

namespace zor {

TMoveConnectionPointCommand::TMoveConnectionPointCommand(IEditContext& context, TElement* element, int index,
                                                         const TCADPoint& from, const TCADPoint& to)
    : context_(context), element_(element), index_(index), from_(from), to_(to) {}

bool TMoveConnectionPointCommand::Valid() const {
    return element_ && index_ >= 0 && index_ < element_->GetConnectionPoints().GetCount();
}

void TMoveConnectionPointCommand::Execute() {
    storedBefore_.reset();
    if (!Valid())
        return;
    if (!offset_) {
        TCADPoint offset = PointSub(to_, from_);
        // The result of SnapPoint is ignored: when nothing catches, the offset stays as computed.
        context_.SnapPoint(offset);
        offset_ = offset;
    }
    TCADPoints& points = element_->GetConnectionPoints();
    TCADPoint stored{};
    points.GetPoint(index_, stored);
    storedBefore_ = stored;
    points.SetPoint(index_, PointAdd(stored, *offset_));
    element_->Changed();
}

void TMoveConnectionPointCommand::Undo() {
    // Undo does nothing if the last Execute did not run or the point has gone since.
    if (!storedBefore_ || !Valid())
        return;
    element_->GetConnectionPoints().SetPoint(index_, *storedBefore_);
    element_->Changed();
}

} // namespace zor
