/*
 * Zooms the view by clicks and dragged bands. Activation saves and clears the edit service's grid
 * snapping and takes a temporary element slot that shows the band; Deactivate empties and removes
 * that slot and gives the snapping back. A left press creates the band element, each move reshapes
 * it along the window's edges into the slot, and the release clears it and either zooms one step
 * about the point or fits the band into the window. A right press only switches to the zoom-out
 * cursor.
 */
#include "tools/navigation/ViewZoomTool.h"

#include "editing/service/EditService.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/styles/AreaStyle.h"
#include "tools/ToolCursors.h"
#include "tools/navigation/WindowAlignedRectangle.h"
#include "view/CADView.h"
#include "view/ViewCursors.h"

namespace zor {

TViewZoomTool::TViewZoomTool() = default;

TViewZoomTool::~TViewZoomTool() = default;

const TElement* TViewZoomTool::ShownBand() const {
    return bandHolder_ ? bandHolder_->shown.get() : nullptr;
}

void TViewZoomTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TCADTool::Activate(editService);
    ShowToolCursor(editService.View(), crZoomIn);
    // Given back on Deactivate, whatever it was.
    savedSnapGrid_ = editService.GetSnapGrid();
    editService.SetSnapGrid(false);
    bandHolder_ = &editService.NewTempElement();
    band_.reset();
    dragging_ = false;
    SetSnapOff(true);
}

void TViewZoomTool::Deactivate() {
    if (!IsActive())
        return;
    TCADTool::Deactivate();
    TEditService& service = *GetEditService();
    if (bandHolder_) {
        // The slot is emptied before it is removed, and the pointer is cleared so ShownBand and
        // MouseMove find no slot afterwards.
        service.UpdateTempElement(nullptr, *bandHolder_);
        service.RemoveTempElement(*bandHolder_);
        bandHolder_ = nullptr;
    }
    band_.reset();
    dragging_ = false;
    service.SetSnapGrid(savedSnapGrid_);
}

void TViewZoomTool::MouseDown(TPointerEvent& event) {
    TCADTool::MouseDown(event);
    if (!IsActive())
        return;
    if (event.Button == mbRight) {
        ShowToolCursor(GetEditService()->View(), crZoomOut);
        return;
    }
    // A second press during a drag keeps the first band and its start point.
    if (dragging_)
        return;
    band_ = std::make_unique<TElement>();
    band_->SetGeometry(std::make_unique<TRectangleGeometry>());
    auto style = std::make_unique<TAreaStyle>();
    style->GetLineProperties().SetLineType(1);
    style->GetAreaProperties().SetFillType(1);
    band_->SetStyle(std::move(style));
    dragging_ = true;
    startPoint_ = event.PlanePoint();
}

void TViewZoomTool::MouseMove(TPointerEvent& event) {
    TCADTool::MouseMove(event);
    if (!dragging_ || !bandHolder_)
        return;
    TEditService& service = *GetEditService();
    band_->SetGeometry(WindowAlignedRectangle(service.View(), startPoint_, event.PlanePoint()));
    service.UpdateTempElement(band_.get(), *bandHolder_);
}

void TViewZoomTool::MouseUp(TPointerEvent& event) {
    TCADTool::MouseUp(event);
    if (!IsActive())
        return;
    TEditService& service = *GetEditService();
    TCADView& view = service.View();
    if (dragging_) {
        if (bandHolder_)
            service.UpdateTempElement(nullptr, *bandHolder_);
        band_.reset();
        dragging_ = false;
        // A release exactly at the press position counts as a click, not as a window of zero size.
        if (event.World.X == startPoint_.X && event.World.Y == startPoint_.Y)
            ZoomAt(event.World.X, event.World.Y, event.Button == mbRight);
        else
            view.ZoomWindow(startPoint_, event.PlanePoint());
    } else {
        // No drag began: after a right press, which only changed the cursor, the right-button
        // release zooms out one step here.
        ZoomAt(event.World.X, event.World.Y, event.Button == mbRight);
    }
    // The host may have chosen another tool on the view's change notice.
    if (IsActive())
        ShowToolCursor(view, crZoomIn);
}

// The view is centred on the point first, so the one-step zoom keeps that point in the middle.
void TViewZoomTool::ZoomAt(double worldX, double worldY, bool zoomOut) {
    TCADView& view = GetEditService()->View();
    view.SetCenter(MakeCADPoint(worldX, worldY));
    view.Zoom(zoomOut);
}

} // namespace zor
