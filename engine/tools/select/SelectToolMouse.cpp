// The select tool's press, move and release on plain elements: picking,
// the band, the drag of the selection and the resize by a grip.

#include "tools/select/SelectTool.h"

#include "editing/commands/TransformElementCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "editing/service/EditService.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/elements/Element.h"
#include "model/grid/GridElement.h"
#include "model/math/CADMath.h"
#include "tools/select/SelectionTrees.h"
#include "view/CADView.h"
#include "view/ViewCursors.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// The preview copy of an element: its geometry, or its members' copies.
std::unique_ptr<TElement> StructuralClone(const TElement& element, int depth = 0) {
    // The copy carries the element's width and height locks, because ShowPreview reads them from
    // the copy to set the transform's scale locks.
    auto clone = std::make_unique<TElement>();
    clone->SetLockWidth(element.GetLockWidth());
    clone->SetLockHeight(element.GetLockHeight());
    // An element with a geometry gets only that geometry copied. Its members are copied only when
    // it has none, and the recursion stops at kMaxElementNesting levels.
    if (element.GetGeometry())
        clone->SetGeometry(element.GetGeometry()->Clone());
    else if (depth < kMaxElementNesting)
        for (const TElement* child : element.GetChildren().Items())
            clone->AddChild(StructuralClone(*child, depth + 1));
    return clone;
}

// The copy's geometries as the element's are now.
void ResetClone(TElement& clone, const TElement& element) {
    // Assign overwrites the copy in place, so each move restarts the preview from the element's
    // current shape instead of adding to the last preview.
    if (clone.GetGeometry() && element.GetGeometry())
        clone.GetGeometry()->Assign(*element.GetGeometry());
    // Members are paired by index. If the copy and the element differ in member count, only the
    // shared leading members are reset.
    const int count = std::min(clone.GetChildren().Count(), element.GetChildren().Count());
    for (int i = 0; i < count; ++i)
        ResetClone(*clone.GetChildren().GetItem(i), *element.GetChildren().GetItem(i));
}

} // namespace

void TSelectTool::MouseDown(TPointerEvent& event) {
    TEditService& service = *GetEditService();
    // Leftover preview and band elements go first. A pending text edit is stored before its editor
    // is hidden, so the typed text is not lost.
    service.ClearTempElements();
    CommitTextEdit();
    View().HideTextEditor();
    if (!service.GetEnabledEdit())
        return;
    TSelectedObjects& selection = service.Selection();
    if (event.Button == mbRight) {
        // Ends what the left button was doing; the context menu then acts on
        // the connection point pressed.
        TPointerEvent release = event;
        // The synthetic left release goes through MouseUp, so a drag, resize or band in progress
        // ends the normal way.
        release.Kind = TPointerKind::Up;
        release.Button = mbLeft;
        MouseUp(release);
        // MouseUp can run commands that leave the tool without an edit service, so nothing more is
        // done then.
        if (!GetEditService())
            return;
        startPoint_ = lastPoint_ = event.PlanePoint();
        // Cleared before the test, so a press that misses every point leaves none selected.
        selection.SetSelectedConnectionPoint(-1);
        PressConnectionPoint(startPoint_);
        return;
    }
    if (event.Button != mbLeft)
        return;
    state_ = stIdle;
    startPoint_ = lastPoint_ = event.PlanePoint();
    state_ = stPressed;
    selection.SetSelectedConnectionPoint(-1);
    // The tests run in priority order: a connection point beats a grip, and a grip beats an
    // element. A press on empty space starts a band.
    if (PressConnectionPoint(startPoint_))
        return;
    if (GripTest(startPoint_)) {
        PressGrip();
        return;
    }
    if (PointHit(startPoint_, 3, true)) {
        PressElement(event.Shift);
        return;
    }
    state_ = stBand;
}

// Acts only when connectionPointEditing_ is 1. startPoint_ moves to the point itself so later
// previews measure from it. The owner becomes the whole selection unless it was already selected.
bool TSelectTool::PressConnectionPoint(const TCADPoint& point) {
    TCapturedElement hit;
    if (connectionPointEditing_ != 1 || !ConnectionPointTest(point, hit) || !hit.Element)
        return false;
    TSelectedObjects& selection = GetEditService()->Selection();
    startPoint_ = hit.Point;
    state_ = stConnectionPoint;
    pointOwner_ = hit.Element;
    pointIndex_ = hit.Index;
    if (!selection.Contains(pointOwner_)) {
        selection.Clear();
        selection.Add(pointOwner_);
    }
    selection.SetSelectedConnectionPoint(pointIndex_);
    return true;
}

void TSelectTool::PressGrip() {
    // The grip's own position is the reference, so SnappedOffset snaps where the grip lands, not
    // where the pointer is.
    referencePoint_ = gripCapture_.Point;
    PrepareClones();
    switch (gripCapture_.Kind) {
    case ckCorner:
    case ckSide: state_ = stResizing; break;
    // A vertex of a connector whose end EndMayMove refuses leaves the tool idle, so the drag does
    // nothing. Vertices of other elements may be dragged.
    case ckVertex: {
        const auto* connector = dynamic_cast<const TConnectorElement*>(gripCapture_.Element);
        state_ = !connector || EndMayMove(*connector, gripCapture_.Index) ? stVertex : stIdle;
        break;
    }
    case ckSegment: state_ = stSegment; break;
    default: state_ = stIdle; break;
    }
}

void TSelectTool::PressElement(TShiftState shift) {
    // Called only after PointHit succeeded, so hitElements_ has a front. Its top-left corner is
    // the point that a drag snaps.
    const TCADRect extent = hitElements_.front()->GetRect();
    referencePoint_ = MakeCADPoint(extent.Left, extent.Top);
    TSelectedObjects& selection = GetEditService()->Selection();
    TElement* hit = hitElements_.front();
    // With one element selected, stInGroup keeps the selection in two cases: a selected member
    // lies inside the hit element, or the selected top-level element is the hit one and has
    // members, so a second click can step into the group. Every other case is stPressed, which
    // replaces the selection on move or release.
    if (selection.Count() == 1) {
        TElement* selected = selection.GetItem(0);
        if (selected->GetParent())
            state_ = InsideAny(selected, {hit}) ? stInGroup : stPressed;
        else if (selected != hit)
            state_ = stPressed;
        else
            state_ = hit->GetChildren().Count() > 0 ? stInGroup : stPressed;
        return;
    }
    // A press on an unselected element, or any Ctrl press, waits so that the release can replace
    // or toggle the selection.
    if (!selection.Contains(hit) || (shift & ssCtrl)) {
        state_ = stPressed;
        return;
    }
    // One of several selected: the drag starts at once.
    state_ = stDragging;
    StartDrag(startPoint_);
}

void TSelectTool::PrepareClones() {
    FreeClones();
    TEditService& service = *GetEditService();
    // Grip and anchor are renewed only when a grip was captured. ScaleFactors reads them for frame
    // grips only.
    if (gripCapture_.Kind != ckNothing) {
        gripPoint_ = gripCapture_.Point;
        anchorPoint_ = gripCapture_.Anchor;
    }
    // There is one holder and one copy per selected element, in selection order. ShowPreview pairs
    // them with Selection().Items() by index, so the selection must stay the same until the
    // release.
    for (const TElement* element : service.Selection().Items()) {
        cloneHolders_.push_back(&service.NewTempElement());
        clones_.push_back(StructuralClone(*element));
    }
}

void TSelectTool::MouseMove(TPointerEvent& event) {
    TEditService& service = *GetEditService();
    const TCADPoint p = event.PlanePoint();
    // Every grid's row is saved and set to 0. Hover may give the grid under the pointer its row
    // back, and the comparison then finds the grids that changed.
    const auto rows = ResetGridRows();
    RemoveHover();
    if (state_ == stIdle)
        Hover(p);
    // Only a row that changed costs a new back buffer.
    RelayoutChangedGrids(rows);
    // The entry state is kept because the cases below change state_, and the snapping block at the
    // end follows the state the move started in.
    const std::uint8_t state = state_;
    switch (state) {
    case stPressed:
        // The first move makes the hit elements the whole selection, so dragging an unselected
        // element moves it alone.
        service.Selection().Clear();
        service.Selection().AddElements(hitElements_);
        if (!hitElements_.empty()) {
            state_ = stDragging;
            StartDrag(p);
        }
        break;
    case stInGroup:
        // The selection is kept, so a member picked inside a group is dragged alone.
        state_ = stDragging;
        StartDrag(startPoint_);
        break;
    case stBand:
        // Without Shift the band replaces the selection; with Shift it adds to it.
        if (!(event.Shift & ssShift))
            service.Selection().Clear();
        MakeBand(startPoint_, p);
        if (bandHolder_)
            service.UpdateTempElement(bandElement_.get(), *bandHolder_);
        break;
    case stDragging:
    case stResizing:
        ShowPreview(SnappedOffset(p), event.Shift);
        lastPoint_ = event.World;
        break;
    case stVertex: PreviewVertex(SnappedOffset(p), event.Shift, p); break;
    case stSegment: PreviewSegment(SnappedOffset(p), event.Shift); break;
    case stConnectionPoint: PreviewConnectionPoint(p); break;
    default: break;
    }
    if (state == stResizing || state == stVertex || state == stSegment) {
        // The host and the rulers follow the snapped point here only.
        SetSnapOff(false);
        TCADTool::MouseMove(event);
        SetSnapOff(true);
    }
}

void TSelectTool::Hover(const TCADPoint& point) {
    TEditService& service = *GetEditService();
    TCapturedElement hit;
    const bool onPoint = ConnectionPointTest(point, hit);
    if (onPoint && connectionPointEditing_ == 1) {
        ShowHover(hit.Point);
        SetCursor(crCross);
    }
    if (service.GetAutoConnector() || onPoint)
        return;
    const TSelectedObjects& selection = service.Selection();
    const bool oneSymbol = selection.Count() == 1 && selection.GetItem(0)->GetKind() == etElement;
    if (!oneSymbol && GripTest(point)) {
        const auto* connector = dynamic_cast<const TConnectorElement*>(gripCapture_.Element);
        if (connector && gripCapture_.Kind == ckVertex && !EndMayMove(*connector, gripCapture_.Index))
            SetCursor(crDefault);
        else
            SetCursor(gripCapture_.Cursor);
        return;
    }
    if (!PointHit(point, 3, false)) {
        SetCursor(crDefault);
        return;
    }
    SetCursor(crMoveAll);
    if (hitElements_.front()->GetKind() == etGrid)
        HoverGridRow(*hitElements_.front(), point);
}

TCADPoint TSelectTool::SnappedOffset(const TCADPoint& point) const {
    // Moves the reference point by the pointer's travel, snaps it, and returns the snapped travel.
    // Example: reference (10,20), press (12,22) and pointer (15,27) give target (13,25); if
    // snapping moves it to (15,25), the offset is (5,5).
    TCADPoint target =
        MakeCADPoint(referencePoint_.X + point.X - startPoint_.X, referencePoint_.Y + point.Y - startPoint_.Y);
    GetEditService()->SnapPoint(target.X, target.Y);
    return MakeCADPoint(target.X - referencePoint_.X, target.Y - referencePoint_.Y);
}

bool TSelectTool::ScaleFactors(const TCADPoint& offset, TShiftState shift, double& sx, double& sy) const {
    // Each factor is 1 plus the offset over the grip's distance from the anchor. Example: anchor
    // (0,0), grip (10,5) and offset (5,-10) give sx 1.5 and sy -1, a flip. A zero distance leaves
    // that axis at 1.
    const double w = gripPoint_.X - anchorPoint_.X;
    const double h = gripPoint_.Y - anchorPoint_.Y;
    sx = w != 0 ? offset.X / w + 1 : 1;
    sy = h != 0 ? offset.Y / h + 1 : 1;
    // With Shift, both axes take the factor of larger magnitude: in the example, 1.5 beats -1.
    if (shift & ssShift)
        sx = sy = std::abs(sx) > std::abs(sy) ? sx : sy;
    // A factor of 0 collapses the elements beyond undo; flips are fine.
    return sx != 0 && sy != 0 && std::isfinite(sx) && std::isfinite(sy);
}

void TSelectTool::ShowPreview(const TCADPoint& offset, TShiftState shift) {
    TEditService& service = *GetEditService();
    const std::vector<TElement*>& selected = service.Selection().Items();
    transform_.Reset();
    const bool frameGrip = gripCapture_.Kind == ckCorner || gripCapture_.Kind == ckSide;
    // A drag, or a gesture with no grip, translates the copies. A corner or side grip scales them
    // about the anchor, and rejected factors preview as no scaling.
    if (state_ == stDragging || gripCapture_.Kind == ckNothing) {
        transform_.Translate(offset.X, offset.Y);
    } else if (frameGrip) {
        double sx = 1, sy = 1;
        if (!ScaleFactors(offset, shift, sx, sy))
            sx = sy = 1;
        transform_.Scale(sx, sy, anchorPoint_.X, anchorPoint_.Y);
    }
    std::vector<std::size_t> sockets;
    for (std::size_t i = 0; i < clones_.size() && i < selected.size() && i < cloneHolders_.size(); ++i) {
        TElement& clone = *clones_[i];
        ResetClone(clone, *selected[i]);
        transform_.SetLockScaleX(clone.GetLockWidth());
        transform_.SetLockScaleY(clone.GetLockHeight());
        // Sockets go to a second pass, which checks whether their owner moves too.
        if (selected[i]->GetKind() == etConnectorSocket) {
            sockets.push_back(i);
            continue;
        }
        transform_.TransformElement(clone, false, true, true);
        service.UpdateTempElement(&clone, *cloneHolders_[i]);
    }
    for (const std::size_t i : sockets) {
        const TElement* owner = static_cast<const TConnectorSocketElement*>(selected[i])->GetOwnerElement();
        // A socket whose owner is selected, or lies inside a selected element, gets no preview of
        // its own.
        if (owner && InsideAny(owner, selected))
            continue;
        // A socket moved apart from its owner slides along it.
        transform_.SetLockMoveY(owner != nullptr);
        transform_.TransformElement(*clones_[i], false, true, true);
        transform_.SetLockMoveY(false);
        service.UpdateTempElement(clones_[i].get(), *cloneHolders_[i]);
    }
}

void TSelectTool::MouseUp(TPointerEvent& event) {
    TEditService& service = *GetEditService();
    if (service.Selection().GetSelectedConnectionPoint() != -1)
        RemoveHover();
    const TCADPoint w = event.World;
    const std::uint8_t state = state_;
    // Set first: a host may switch tools from inside what the release runs.
    state_ = stIdle;
    switch (state) {
    case stPressed:
    case stBand:
        // The band's temporary element is emptied. A release away from the press point then
        // selects what the band covers.
        if (bandHolder_)
            service.UpdateTempElement(nullptr, *bandHolder_);
        if (state == stBand && !PointsEqual(w, startPoint_))
            BandCapture(startPoint_, w);
        FinishClick(event.Shift, true);
        break;
    case stInGroup:
        // A click inside a group keeps the selection and may only highlight a text member.
        FindInnerText();
        FinishClick(event.Shift, false);
        break;
    case stDragging:
    case stResizing:
    case stVertex:
    case stSegment: {
        // No change is made when the release is back at the press point or the snapped offset is
        // zero. stDragging has no branch here, because ElementsDropped makes its move.
        FreeClones();
        if (PointsEqual(w, startPoint_))
            break;
        const TCADPoint offset = SnappedOffset(w);
        if (IsZeroOffset(offset))
            break;
        if (state == stResizing)
            Resize(offset, event.Shift);
        else if (state == stVertex)
            ReleaseVertex(offset, w, event.Shift);
        else if (state == stSegment)
            ReleaseSegment(offset, event.Shift);
        break;
    }
    case stConnectionPoint: ReleaseConnectionPoint(w); break;
    default: break;
    }
    // Checked again because the commands run above may leave the tool without an edit service.
    if (GetEditService())
        GetEditService()->ClearTempElements();
    state_ = stIdle;
}

void TSelectTool::FinishClick(TShiftState shift, bool pick) {
    TSelectedObjects& selection = GetEditService()->Selection();
    if (pick) {
        // Ctrl toggles each hit element. Otherwise Shift adds the hit elements, and a plain click
        // makes them the whole selection.
        if (shift & ssCtrl) {
            for (TElement* element : hitElements_)
                if (selection.Contains(element))
                    selection.Remove(element);
                else
                    selection.Add(element);
        } else {
            if (!(shift & ssShift))
                selection.Clear();
            selection.AddElements(hitElements_);
        }
    }
    selection.Refresh();
    View().Refresh(false);
    hitElements_.clear();
}

void TSelectTool::FindInnerText() {
    TSelectedObjects& selection = GetEditService()->Selection();
    // hitCapture_.Element is the innermost element hit. Nothing is done when it is the top hit
    // element itself, or when nothing was hit or selected.
    TElement* inner = hitCapture_.Element;
    if (hitElements_.empty() || !inner || hitElements_.front() == inner || selection.Count() == 0)
        return;
    TElement* selected = selection.GetItem(0);
    // The member one level below the selected element on the way to the
    // innermost element hit, else one beside it, else one below the top group.
    const auto below = [inner](const TElement* group) -> TElement* {
        for (TElement* e = inner; e; e = e->GetParent())
            if (e->GetParent() == group)
                return e;
        return nullptr;
    };
    TElement* top = inner;
    while (top->GetParent())
        top = top->GetParent();
    // Example: a top group G holds H, H holds the text T, and T was hit. With G selected, the
    // target is H, which is not text, so nothing is highlighted. With H selected, the target T is
    // highlighted for a double click.
    TElement* target = below(selected);
    if (!target && selected->GetParent())
        target = below(selected->GetParent());
    if (!target)
        target = below(top);
    if (!target)
        target = inner;
    if (target->GetGeometry() && target->GetGeometry()->GeometryType() == gtTextGeometry)
        selection.SetHighlighted(target);
}

void TSelectTool::Resize(const TCADPoint& offset, TShiftState shift) {
    if (gripCapture_.Kind != ckCorner && gripCapture_.Kind != ckSide)
        return;
    double sx = 1, sy = 1;
    // A flat selection moved across itself scales by one both ways: no change, no undo step.
    if (!ScaleFactors(offset, shift, sx, sy) || (sx == 1 && sy == 1))
        return;
    TEditService& service = *GetEditService();
    service.ChangePicWH(sx, sy, false);
    // The scale commands share one group under the Resize caption. Sockets are left out, and an
    // empty group is not run.
    auto group = std::make_unique<TCommandGroup>(service, UndoCaption(TUndoCaption::Resize));
    for (TElement* element : service.Selection().Items())
        if (element->GetKind() != etConnectorSocket)
            group->Add(std::make_unique<TScaleElementCommand>(service, *element, anchorPoint_, sx, sy));
    if (group->Count() > 0)
        Run(std::move(group));
}

} // namespace zor
