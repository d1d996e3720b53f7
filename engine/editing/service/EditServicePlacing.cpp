// Placing a new element on a point of the drawing.

#include "editing/service/EditService.h"

#include "model/elements/Element.h"
#include "model/geometry/GeometryTransform.h"
#include "model/math/CADTypes.h"

namespace zor {

TElement* TEditService::PlaceElement(std::unique_ptr<TElement> element, const TCADPoint& point, bool withChildren) {
    if (!enabledEdit_ || !element)
        return nullptr;
    const TCADPoint centre = CADRectCenter(element->GetRect());
    TCADPoint offset = MakeCADPoint(point.X - centre.X, point.Y - centre.Y);
    // The element is not in the drawing yet, so it cannot catch itself, and
    // the selected elements stay candidates.
    UpdateCaptureSteps();
    TSnapedRecord record;
    snap_->SnapElements(record, offset, {element.get()});
    TGeometryTransform move;
    move.Reset();
    move.Translate(offset.X, offset.Y);
    move.TransformElement(*element, false, true, true);
    return AddElement(std::move(element), "元件", withChildren);
}

} // namespace zor
