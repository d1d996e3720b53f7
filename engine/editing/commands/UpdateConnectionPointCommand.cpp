#include "editing/commands/UpdateConnectionPointCommand.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "model/elements/Element.h"

namespace zor {

TUpdateConnectionPointCommand::TUpdateConnectionPointCommand(IEditContext& context, TElement& element, int index,
                                                             const TCADPoint& point)
    : context_(context), element_(element), index_(index), newPoint_(point) {
    RequireConnectionPoint(element, index);
    oldPoint_ = WorldConnectionPoint(element, index);
}

void TUpdateConnectionPointCommand::Execute() {
    TCADPoints& points = element_.GetConnectionPoints();
    points.GetPoint(index_, storedBefore_);
    points.SetPoint(index_, StoredConnectionPoint(element_, newPoint_));
    element_.Changed();
    RefreshAll(context_);
}

void TUpdateConnectionPointCommand::Undo() {
    element_.GetConnectionPoints().SetPoint(index_, storedBefore_);
    element_.Changed();
    RefreshAll(context_);
}

} // namespace zor
