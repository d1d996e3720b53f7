/*
 * Adds a connection point to an element, stored as an offset from the element's centre, and undoes
 * it by deleting the last point. The helpers convert between stored and world positions. Each step
 * holds notices and refreshes the selection.
 */
#include "editing/commands/AddConnectionPointCommand.h"

#include "editing/selection/SelectedObjects.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/math/CADMath.h"

#include <stdexcept>
#include <string>

namespace zor {

TCADPoint StoredConnectionPoint(const TElement& element, const TCADPoint& world) {
    // For example, world (10, 5) with centre (4, 2) is stored as (6, 3), and WorldConnectionPoint
    // adds the centre back.
    return PointSub(world, element.GetCenter());
}

TCADPoint WorldConnectionPoint(const TElement& element, int index) {
    TCADPoint stored{};
    element.GetConnectionPoints().GetPoint(index, stored);
    return PointAdd(stored, element.GetCenter());
}

void RequireConnectionPoint(const TElement& element, int index) {
    if (index < 0 || index >= element.GetConnectionPoints().GetCount())
        throw std::invalid_argument("The element has no connection point " + std::to_string(index));
}

TAddConnectionPointCommand::TAddConnectionPointCommand(IEditContext& context, TElement& element, const TCADPoint& point)
    : context_(context), element_(element), point_(point) {}

void TAddConnectionPointCommand::Execute() {
    const TNoticeHold hold(context_.Document().Notices());
    element_.GetConnectionPoints().Add(StoredConnectionPoint(element_, point_));
    element_.Changed();
    context_.Selection().Refresh();
}

void TAddConnectionPointCommand::Undo() {
    const TNoticeHold hold(context_.Document().Notices());
    TCADPoints& points = element_.GetConnectionPoints();
    // This takes the point Execute added to be the last one in the list; an empty list is left as
    // it is.
    if (points.GetCount() > 0)
        points.Delete(points.GetCount() - 1);
    element_.Changed();
    context_.Selection().Refresh();
}

} // namespace zor
