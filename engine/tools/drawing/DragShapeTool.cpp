/*
 * Runs the press, drag and release cycle shared by the drag-shape tools. A press makes a preview
 * element with the subclass geometry and records the start. Each move constrains the pointer,
 * rebuilds the points through MakePoints and shows the rubber band. The release clones the
 * preview, gives the clone its style and adds it. A non-null preview_ means a figure is in
 * progress, and Activate and Deactivate drop it.
 */
#include "tools/drawing/DragShapeTool.h"

#include "editing/service/EditService.h"
#include "view/CADView.h"

namespace zor {

void TDragShapeTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TRubberBandTool::Activate(editService);
    // Drops any preview left over from an earlier session, so the first press starts fresh.
    preview_.reset();
}

void TDragShapeTool::Deactivate() {
    if (!IsActive())
        return;
    // A figure in progress is abandoned.
    TRubberBandTool::Deactivate();
    preview_.reset();
}

void TDragShapeTool::MouseDown(TPointerEvent& event) {
    TCADTool::MouseDown(event);
    // A second press while drawing keeps the first start point.
    if (!IsActive() || IsDrawing())
        return;
    preview_ = std::make_unique<TElement>();
    preview_->SetGeometry(NewGeometry());
    start_ = event.PlanePoint();
}

void TDragShapeTool::MouseMove(TPointerEvent& event) {
    TCADTool::MouseMove(event);
    if (!IsDrawing())
        return;
    const TCADPoint current = Current(event);
    // When the subclass hides the figure here, the old band is erased instead of staying at its
    // last shape.
    if (!ShowsAt(start_, current)) {
        EraseRubberBand();
        return;
    }
    static_cast<TSimpleGeometry*>(preview_->GetGeometry())->SetPointArray(MakePoints(start_, current));
    ShowRubberBand(*preview_);
}

void TDragShapeTool::MouseUp(TPointerEvent& event) {
    TCADTool::MouseUp(event);
    if (!IsDrawing())
        return;
    std::unique_ptr<TElement> figure;
    // The unconstrained release point is compared with the start, and only an exact match adds
    // nothing.
    if (event.World.X != start_.X || event.World.Y != start_.Y) {
        const TCADPoint current = Current(event);
        static_cast<TSimpleGeometry*>(preview_->GetGeometry())->SetPointArray(MakePoints(start_, current));
        // The clone, not the preview, goes to the service, so the preview can be reset before the
        // add.
        figure = preview_->Clone();
        figure->SetStyle(NewStyle());
    }
    // Everything of the figure goes before the add: a host may switch tools
    // from the add's notice.
    ClearRubberBands();
    preview_.reset();
    if (figure)
        GetEditService()->AddElement(std::move(figure), Caption(), false);
}

TCADPoint TDragShapeTool::Constrain(const TCADPoint&, const TCADPoint& point, bool) const {
    return point;
}

bool TDragShapeTool::ShowsAt(const TCADPoint&, const TCADPoint&) const {
    return true;
}

double TDragShapeTool::ViewRotation() const {
    return GetEditService()->View().GetRotation();
}

TCADPoint TDragShapeTool::Current(TPointerEvent& event) const {
    // Writes the constrained point back into the event, so later readers of the event see the same
    // point the figure uses.
    const TCADPoint current = Constrain(start_, event.World, (event.Shift & ssShift) != 0);
    event.World.X = current.X;
    event.World.Y = current.Y;
    return current;
}

} // namespace zor
