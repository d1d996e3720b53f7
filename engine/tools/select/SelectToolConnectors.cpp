// Dragging a vertex of a line or connector, a connector's end onto a port or
// another connector, a connector segment, and a connection point.

#include "tools/select/SelectTool.h"

#include "editing/commands/AddConnectorSocketCommand.h"
#include "editing/commands/MoveConnectionPointCommand.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/commands/UpdateElementPointCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "editing/service/EditService.h"
#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/elements/Element.h"
#include "model/elements/ElementPointMove.h"
#include "model/math/CADMath.h"
#include "tools/select/SelectionTrees.h"

#include <cmath>

namespace zor {

namespace {

// Sockets take connectors until they carry four; an end on such a socket
// may leave it.
constexpr int kCrowdedSocket = 4;

// True for a free end (no element) or for an end on a socket carrying at least four connectors; a
// socket with three keeps its ends in place.
bool MayLeave(const TElement* end) {
    return !end || (end->GetKind() == etConnectorSocket && end->GetConnectors().Count() >= kCrowdedSocket);
}

int PathCount(const TConnectorElement& connector) {
    // Counts the entries of the connector's path as GetConnectorPath returns them.
    return static_cast<int>(GetConnectorPath(connector).size());
}

} // namespace

bool TSelectTool::IsEndVertex(const TConnectorElement& connector, int index) const {
    // With a five-entry path, indices 0 and 4 are the ends.
    return index == 0 || index == PathCount(connector) - 1;
}

bool TSelectTool::EndMayMove(const TConnectorElement& connector, int index) const {
    const int last = PathCount(connector) - 1;
    // Inner vertices always move; a five-entry path gives indices 1 to 3. Ends move only when
    // MayLeave allows it, and an index outside the path gives false.
    if (index > 0 && index < last)
        return true;
    if (index == 0)
        return MayLeave(connector.GetBeginElement());
    if (index == last)
        return MayLeave(connector.GetEndElement());
    return false;
}

bool TSelectTool::FindEndTarget(const TCADPoint& point, const TConnectorElement& dragged) {
    // A connection point wins over a connector; the dragged connector itself counts as a target
    // only when no other connector is under the point. On a miss the stored target is emptied.
    if (ConnectionPointTest(point, targetCapture_))
        return true;
    if (ConnectorTest(point, 3, targetCapture_, &dragged))
        return true;
    targetCapture_ = {};
    return false;
}

TCADPoint TSelectTool::ShiftCorrected(const TCADPoint& offset) const {
    // Horizontal, vertical or 45 degrees from the neighbouring vertex.
    TCADPoint v = PointAdd(gripPoint_, offset);
    const double dx = anchorPoint_.X - v.X;
    const double dy = anchorPoint_.Y - v.Y;
    // For example, grip and anchor at (0,0) with offset (10,3): |dy| 3 is at most half of 10, so v
    // becomes (10,0); offset (10,7) gives v (10,10), on the 45-degree line.
    if (std::abs(dx) > std::abs(dy)) {
        if (std::abs(dy) <= std::abs(dx) / 2)
            v.Y = anchorPoint_.Y;
        else
            v.Y = anchorPoint_.Y - std::abs(dx) * (dy < 0 ? -1 : 1);
    } else {
        if (std::abs(dx) <= std::abs(dy) / 2)
            v.X = anchorPoint_.X;
        else
            v.X = anchorPoint_.X - std::abs(dy) * (dx < 0 ? -1 : 1);
    }
    // Returned as an offset from the grip point, like the input.
    return PointSub(v, gripPoint_);
}

void TSelectTool::PreviewVertex(const TCADPoint& offset, TShiftState shift, const TCADPoint& point) {
    TEditService& service = *GetEditService();
    TElement* element = service.Selection().Count() > 0 ? service.Selection().GetItem(0) : nullptr;
    if (!element || clones_.empty() || cloneHolders_.empty())
        return;
    TElement& preview = *clones_.front();
    // A connector's preview comes from moving the vertex on a throwaway clone and copying its
    // geometry; other elements start from their own geometry each time, so the offset applies to
    // the original points.
    if (auto* connector = dynamic_cast<TConnectorElement*>(element)) {
        // The hover mark shows a target only for an end vertex, and not when the target is the
        // dragged connector itself.
        if (IsEndVertex(*connector, gripCapture_.Index) && FindEndTarget(point, *connector) &&
            targetCapture_.Element != connector)
            ShowHover(targetCapture_.Point);
        const std::unique_ptr<TElement> moved = connector->Clone();
        MoveConnectorVertex(static_cast<TConnectorElement&>(*moved), gripCapture_.Index, offset, false);
        if (preview.GetGeometry() && moved->GetGeometry())
            preview.GetGeometry()->Assign(*moved->GetGeometry());
    } else {
        const TCADPoint step = (shift & ssShift) ? ShiftCorrected(offset) : offset;
        if (preview.GetGeometry() && element->GetGeometry())
            preview.GetGeometry()->Assign(*element->GetGeometry());
        MoveElementPoint(preview, gripCapture_.Index, step);
    }
    // Only the first clone and the first slot are used for this preview.
    service.UpdateTempElement(&preview, *cloneHolders_.front());
}

void TSelectTool::PreviewSegment(const TCADPoint& offset, TShiftState shift) {
    TEditService& service = *GetEditService();
    auto* connector =
        service.Selection().Count() > 0 ? dynamic_cast<TConnectorElement*>(service.Selection().GetItem(0)) : nullptr;
    if (!connector || clones_.empty() || cloneHolders_.empty())
        return;
    const std::unique_ptr<TElement> moved = connector->Clone();
    auto& path = static_cast<TConnectorElement&>(*moved);
    // Ctrl chooses MoveConnectorSegmentPart, which also receives the press point.
    if (shift & ssCtrl)
        MoveConnectorSegmentPart(path, gripCapture_.Index, offset, startPoint_, false);
    else
        MoveConnectorSegment(path, gripCapture_.Index, offset, false);
    TElement& preview = *clones_.front();
    if (preview.GetGeometry() && moved->GetGeometry())
        preview.GetGeometry()->Assign(*moved->GetGeometry());
    service.UpdateTempElement(&preview, *cloneHolders_.front());
}

void TSelectTool::PreviewConnectionPoint(const TCADPoint& point) {
    // Nothing shows until a press has chosen an owner and a point index.
    if (!pointOwner_ || pointIndex_ == -1)
        return;
    // The offset itself snaps, so the mark moves in whole grid steps.
    TCADPoint offset = PointSub(point, startPoint_);
    GetEditService()->SnapPoint(offset.X, offset.Y);
    ShowHover(PointAdd(startPoint_, offset));
}

void TSelectTool::ReleaseVertex(const TCADPoint& offset, const TCADPoint& point, TShiftState shift) {
    TEditService& service = *GetEditService();
    const int index = gripCapture_.Index;
    if (index == -1 || service.Selection().Count() == 0)
        return;
    TElement& element = *service.Selection().GetItem(0);
    auto* connector = dynamic_cast<TConnectorElement*>(&element);
    if (!connector) {
        const TCADPoint step = (shift & ssShift) ? ShiftCorrected(offset) : offset;
        // Any other element gets one point command, with the Shift correction applied to its step.
        Run(std::make_unique<TUpdateElementPointCommand>(service, element, index, step, false, TCADPoint{}, false));
        return;
    }
    TCADPoint step = offset;
    const bool found = FindEndTarget(point, *connector);
    TCapturedElement target = found ? targetCapture_ : TCapturedElement{};
    // The target is copied out and the member emptied, so the next gesture starts without it.
    targetCapture_ = {};
    if (found && target.Element != connector)
        step = PointSub(target.Point, referencePoint_);
    auto move =
        std::make_unique<TUpdateElementPointCommand>(service, *connector, index, step, false, TCADPoint{}, false);
    // An inner vertex only moves; relations change only at the ends.
    if (!IsEndVertex(*connector, index)) {
        Run(std::move(move));
        return;
    }
    const bool begin = index == 0;
    auto group = std::make_unique<TCommandGroup>(service, UndoCaption(TUndoCaption::MoveConnectorEnd));
    if (target.Element && target.Kind != ckConnectionPoint) {
        // Onto another connector: a socket there takes the end.
        if (target.Element != connector)
            group->Add(std::make_unique<TAddConnectorSocketCommand>(service, *target.Element, *connector, target.Index,
                                                                    target.Point, begin));
    } else {
        // A connection point or no target at all: the relation command gets the target element and
        // its index, or null and 0 when nothing was found.
        group->Add(std::make_unique<TUpdateConnectorRelationCommand>(service, *connector, target.Element,
                                                                     target.Element ? target.Index : 0, begin));
    }
    // The move is added after the relation or socket command, in the same undo step.
    group->Add(std::move(move));
    Run(std::move(group));
}

void TSelectTool::ReleaseSegment(const TCADPoint& offset, TShiftState shift) {
    TEditService& service = *GetEditService();
    if (service.Selection().Count() == 0)
        return;
    auto* connector = dynamic_cast<TConnectorElement*>(service.Selection().GetItem(0));
    if (!connector)
        return;
    // A segment release is the point command with the segment flag set, the press point, and
    // whether Ctrl was held.
    Run(std::make_unique<TUpdateElementPointCommand>(service, *connector, gripCapture_.Index, offset, true, startPoint_,
                                                     (shift & ssCtrl) != 0));
}

void TSelectTool::ReleaseConnectionPoint(const TCADPoint& point) {
    TEditService& service = *GetEditService();
    TElement* owner = pointOwner_;
    // The owner is taken and cleared first, so a release that returns early still leaves no owner
    // behind.
    pointOwner_ = nullptr;
    const std::int32_t index = service.Selection().GetSelectedConnectionPoint();
    // The index comes from the selection, not from pointIndex_.
    if (index == -1 || !owner)
        return;
    // A click on the point moves nothing and changes nothing.
    TCADPoint offset = PointSub(point, startPoint_);
    service.SnapPoint(offset.X, offset.Y);
    if (IsZeroOffset(offset))
        return;
    // The command receives the press point and the release point.
    Run(std::make_unique<TMoveConnectionPointCommand>(service, owner, index, startPoint_,
                                                      MakeCADPoint(point.X, point.Y)));
}

} // namespace zor
