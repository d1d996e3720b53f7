/*
 * Handles the connection-point gestures. MouseDown records what lies under the press: a free
 * point, add mode, or the elements hit. MouseMove keeps the hover mark and cursor current. MouseUp
 * picks one of four outcomes: move the pressed point, add a point, pick a point, or select the
 * first element hit. The two marks live in selectedMark_ and hoverMark_, and deactivation clears
 * every mark of the edit service.
 */
#include "tools/connectors/ConnectionPointTool.h"

#include "editing/commands/AddConnectionPointCommand.h"
#include "editing/service/EditService.h"
#include "editing/snap/SnapedRecord.h"
#include "tools/ToolCursors.h"
#include "view/CADView.h"
#include "view/ViewCursors.h"

namespace zor {

void TConnectionPointTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TCADTool::Activate(editService);
    ShowToolCursor(editService.View(), crConPoint);
    pointPressed_ = false;
}

void TConnectionPointTool::Deactivate() {
    if (!IsActive())
        return;
    TCADTool::Deactivate();
    // ClearMarks takes every mark, so the handles are only reset here, not removed one by one.
    GetEditService()->ClearMarks();
    selectedMark_ = kNoMark;
    hoverMark_ = kNoMark;
}

void TConnectionPointTool::MouseDown(TPointerEvent& event) {
    if (!IsActive())
        return;
    // The base MouseDown is not called, so the press is not snapped.
    pointIndex_ = -1;
    pointPressed_ = false;
    addMode_ = false;
    pressPoint_ = event.PlanePoint();
    const ICaptureView& view = GetEditService()->GetCaptureView();
    if (capture_.FreePoint(view, pressPoint_, pointCapture_)) {
        pressed_ = pointCapture_;
        pointIndex_ = pressed_.Index;
        pointPressed_ = true;
        return;
    }
    // A press with ssLeft in shift and no free point starts add mode; otherwise the elements hit
    // are kept for the selection branch of MouseUp.
    addMode_ = (event.Shift & ssLeft) != 0;
    if (!addMode_)
        hitElements_ = capture_.Hit(view, pressPoint_);
}

void TConnectionPointTool::MouseMove(TPointerEvent& event) {
    if (!IsActive())
        return;
    TEditService& service = *GetEditService();
    RemoveMark(hoverMark_);
    TCADPoint at = event.PlanePoint();
    const ICaptureView& view = service.GetCaptureView();
    ShowToolCursor(service.View(), capture_.FreePoint(view, at, pointCapture_) ? crSizeAll : crConPoint);
    // Every move overwrites hitElements_ and pointCapture_, so MouseUp acts on what lay under the
    // last move, not the press.
    hitElements_ = capture_.Hit(view, at);
    if (!hitElements_.empty() && SnapOnto(*hitElements_.front(), at))
        hoverMark_ = service.AddMark(service.ConnectionMarkTemplate(), at);
}

void TConnectionPointTool::MouseUp(TPointerEvent& event) {
    if (!IsActive())
        return;
    RemoveMark(selectedMark_);
    const TCADPoint release = event.PlanePoint();
    // Exact comparison: any movement between press and release counts as a drag.
    if (pointPressed_ && (release.X != pressPoint_.X || release.Y != pressPoint_.Y)) {
        pointPressed_ = false;
        MovePressedPoint(release);
    } else if (addMode_) {
        // The base snaps the event's world point and removes the snap mark; AddPoint then uses the
        // snapped coordinates.
        TCADTool::MouseUp(event);
        AddPoint(event.World.X, event.World.Y);
    } else if (pointPressed_ || pointCapture_.Kind != ckNothing) {
        PickPoint();
    } else {
        TSelectedObjects& selection = GetEditService()->Selection();
        selection.Clear();
        if (!hitElements_.empty())
            selection.Add(hitElements_.front());
    }
}

void TConnectionPointTool::MovePressedPoint(const TCADPoint& release) {
    TEditService& service = *GetEditService();
    TElement* element = pressed_.Element;
    // The point may have gone since the press (a host's handler, an undo).
    if (service.Selection().Count() == 0 || !element || pressed_.Index < 0 ||
        pressed_.Index >= element->GetConnectionPoints().GetCount())
        return;
    // The point keeps its offset from the press: point at (50, 20), press at (51, 21), release at
    // (61, 26) gives target (60, 25) before snapping.
    TCADPoint target =
        MakeCADPoint(pressed_.Point.X + release.X - pressPoint_.X, pressed_.Point.Y + release.Y - pressPoint_.Y);
    service.SnapPoint(target.X, target.Y);
    const std::vector<TElement*> hit = capture_.Hit(service.GetCaptureView(), release);
    TCADPoint onto = release;
    // A snap onto an element under the release replaces the offset target entirely with the
    // snapped release point.
    if (!hit.empty() && SnapOnto(*hit.front(), onto))
        target = onto;
    service.UpdateConnectionPoint(*element, pressed_.Index, target);
}

void TConnectionPointTool::AddPoint(double worldX, double worldY) {
    TEditService& service = *GetEditService();
    if (service.Selection().Count() == 0)
        return;
    TElement& element = *service.Selection().GetItem(0);
    TCADPoint at = MakeCADPoint(worldX, worldY);
    SnapOnto(element, at);
    service.AddConnectionPoint(element, at);
    // The added point is taken to be the last in the element's list.
    pointIndex_ = element.GetConnectionPoints().GetCount() - 1;
}

void TConnectionPointTool::PickPoint() {
    TEditService& service = *GetEditService();
    TSelectedObjects& selection = service.Selection();
    addMode_ = false;
    pointPressed_ = false;
    if (selection.Count() != 0)
        selection.SetSelectedConnectionPoint(pointIndex_);
    TElement* element = pressed_.Element;
    if (pointIndex_ < 0 || !element || pointIndex_ >= element->GetConnectionPoints().GetCount())
        return;
    // The element becomes the sole selection unless it already is.
    if (selection.Count() != 1 || selection.GetItem(0) != element) {
        selection.Clear();
        selection.Add(element);
    }
    // Picked on the element it belongs to, now the first selected.
    selection.SetSelectedConnectionPoint(pointIndex_);
    // A host that switched tools on the selection's notice took the marks away.
    if (!IsActive())
        return;
    selectedMark_ = service.AddMark(service.PointMarkTemplate(), WorldConnectionPoint(*element, pointIndex_));
}

bool TConnectionPointTool::SnapOnto(TElement& element, TCADPoint& point) {
    TSnapedRecord record;
    if (!GetEditService()->GetSnapService().SnapToElement(record, element, point))
        return false;
    point = record.Point;
    return true;
}

void TConnectionPointTool::RemoveMark(TMarkHandle& mark) {
    GetEditService()->RemoveMark(mark);
    mark = kNoMark;
}

} // namespace zor
