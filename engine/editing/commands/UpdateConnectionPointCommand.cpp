/*
 * The constructor checks the index and keeps the point's world position for callers. Execute saves
 * the stored form of the point and writes the new world point, converted to stored form. Undo
 * writes the saved stored value back.
 */
#include "editing/commands/UpdateConnectionPointCommand.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"

namespace zor {

TUpdateConnectionPointCommand::TUpdateConnectionPointCommand(IEditContext& context, TElement& element, int index,
                                                             const TCADPoint& point)
    : context_(context), element_(element), index_(index), newPoint_(point) {
    RequireConnectionPoint(element, index);
    oldPoint_ = WorldConnectionPoint(element, index);
}

void TUpdateConnectionPointCommand::Execute() {
    const TNoticeHold hold(context_.Document().Notices());
    TCADPoints& points = element_.GetConnectionPoints();
    // Read on each Execute, so a redo saves the stored value as it is then. Undo writes raw stored
    // values and needs no conversion back from world coordinates, which keeps it exact.
    points.GetPoint(index_, storedBefore_);
    points.SetPoint(index_, StoredConnectionPoint(element_, newPoint_));
    element_.Changed();
    context_.Selection().Refresh();
}

void TUpdateConnectionPointCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    element_.GetConnectionPoints().SetPoint(index_, storedBefore_);
    element_.Changed();
    context_.Selection().Refresh();
}

} // namespace zor
