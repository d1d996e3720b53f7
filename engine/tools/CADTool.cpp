/*
 * Gives tools their default handling: presses, moves and releases snap the event's world point in
 * place, so the host gets the snapped point; moves also set the rulers' markers, and the wheel
 * zooms. snapMark_ tracks the one snap mark this tool placed.
 */
#include "tools/CADTool.h"

#include "editing/service/EditService.h"
#include "view/CADRuler.h"
#include "view/CADView.h"

#include <cstdlib>

namespace zor {

void TCADTool::KeyDown(TCADView*, std::uint16_t&, TShiftState) {}

void TCADTool::KeyPress(TCADView*, std::uint16_t&, TShiftState) {}

void TCADTool::KeyUp(TCADView*, std::uint16_t&, TShiftState) {}

void TCADTool::MouseClick(TPointerEvent&) {}

void TCADTool::MouseDblClick(TPointerEvent&) {
    RemoveSnapMark();
}

void TCADTool::MouseDown(TPointerEvent& event) {
    SnapPoint(event.World.X, event.World.Y);
}

void TCADTool::MouseEnter(TPointerEvent&) {}

void TCADTool::MouseLeave(TPointerEvent&) {
    RemoveSnapMark();
}

void TCADTool::MouseMove(TPointerEvent& event) {
    SnapPoint(event.World.X, event.World.Y);
    if (!editService_)
        return;
    TCADView& view = editService_->View();
    if (view.GetDisplayRuler()) {
        view.GetTopRuler().SetPosition(event.World.X);
        view.GetLeftRuler().SetPosition(event.World.Y);
    }
}

void TCADTool::MouseUp(TPointerEvent& event) {
    SnapPoint(event.World.X, event.World.Y);
    // The point stays snapped for the host while the mark goes.
    RemoveSnapMark();
}

void TCADTool::MouseWheel(TCADView*, TShiftState, int wheelDelta, const TPoint&, bool&) {
    if (!editService_)
        return;
    // Touchpads send parts of a step; only whole steps zoom.
    const int steps = wheelDelta / 120;
    TCADView& view = editService_->View();
    for (int i = 0; i < std::abs(steps); ++i)
        view.Zoom(steps < 0);
}

void TCADTool::ElementsDropped(TEditService&, TCADView&, int, int) {}

bool TCADTool::HandlesDblClick() const {
    return false;
}

void TCADTool::Activate(TEditService& editService) {
    editService_ = &editService;
    active_ = true;
    // Each activation turns the view's popup menu off; a tool that wants it sets it after this
    // call.
    editService.View().AllowPopupMenu = false;
}

void TCADTool::Deactivate() {
    active_ = false;
}

void TCADTool::Execute() {}

void TCADTool::SnapPoint(double& worldX, double& worldY) {
    if (snapOff_ || !editService_)
        return;
    // The old mark goes first, so a failed snap leaves no mark and the point unchanged; with
    // markOff_ the point still moves but gets no mark.
    RemoveSnapMark();
    TCADPoint point = MakeCADPoint(worldX, worldY);
    if (!editService_->SnapPoint(point))
        return;
    worldX = point.X;
    worldY = point.Y;
    if (!markOff_)
        snapMark_ = editService_->AddMark(editService_->SnapMarkTemplate(), point);
}

void TCADTool::RemoveSnapMark() {
    if (editService_)
        editService_->RemoveMark(snapMark_);
    snapMark_ = kNoMark;
}

} // namespace zor
