#include "tools/drawing/DragShapeTool.h"

#include "editing/service/EditService.h"
#include "view/CADView.h"

namespace zor {

void TDragShapeTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TRubberBandTool::Activate(editService);
    preview_.reset();
}

void TDragShapeTool::Deactivate() {
    if (!IsActive())
        return;
    // A figure in progress is abandoned.
    TRubberBandTool::Deactivate();
    preview_.reset();
}

void TDragShapeTool::MouseDown(TCADView* sender, TMouseButton button, TShiftState shift, int x, int y, double& worldX,
                               double& worldY, double& worldZ) {
    TCADTool::MouseDown(sender, button, shift, x, y, worldX, worldY, worldZ);
    if (!IsActive() || IsDrawing())
        return;
    preview_ = std::make_unique<TElement>();
    preview_->SetGeometry(NewGeometry());
    start_ = MakeCADPoint(worldX, worldY);
}

void TDragShapeTool::MouseMove(TCADView* sender, TShiftState shift, int x, int y, double& worldX, double& worldY,
                               double& worldZ) {
    TCADTool::MouseMove(sender, shift, x, y, worldX, worldY, worldZ);
    if (!IsDrawing())
        return;
    const TCADPoint current = Current(shift, worldX, worldY, worldZ);
    if (!ShowsAt(start_, current)) {
        EraseRubberBand();
        return;
    }
    static_cast<TSimpleGeometry*>(preview_->GetGeometry())->SetPointArray(MakePoints(start_, current));
    ShowRubberBand(*preview_);
}

void TDragShapeTool::MouseUp(TCADView* sender, TMouseButton button, TShiftState shift, int x, int y, double& worldX,
                             double& worldY, double& worldZ) {
    TCADTool::MouseUp(sender, button, shift, x, y, worldX, worldY, worldZ);
    if (!IsDrawing())
        return;
    std::unique_ptr<TElement> figure;
    if (worldX != start_.X || worldY != start_.Y) {
        const TCADPoint current = Current(shift, worldX, worldY, worldZ);
        static_cast<TSimpleGeometry*>(preview_->GetGeometry())->SetPointArray(MakePoints(start_, current));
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

TCADPoint TDragShapeTool::Current(TShiftState shift, double& worldX, double& worldY, double worldZ) const {
    const TCADPoint current = Constrain(start_, MakeCADPoint3D(worldX, worldY, worldZ), (shift & ssShift) != 0);
    worldX = current.X;
    worldY = current.Y;
    return current;
}

} // namespace zor
