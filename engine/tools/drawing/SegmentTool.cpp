/*
 * Builds a figure vertex by vertex. The first press only sets the start. Each later press commits
 * one segment from the last vertex, stored as start plus offset, as a scratch element in the edit
 * service. Moves redraw the pending segment through the shared preview_. A double click gathers
 * the scratch segments into one point list, clears them, and adds a new element with the
 * subclass's geometry, style and caption. drawing_ links the handlers, and last_ is the vertex the
 * next segment starts from.
 */
#include "tools/drawing/SegmentTool.h"

#include "editing/service/EditService.h"
#include "model/math/CADMath.h"
#include "tools/drawing/ShapeConstraints.h"

namespace zor {

void TSegmentTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TRubberBandTool::Activate(editService);
    drawing_ = false;
}

void TSegmentTool::Deactivate() {
    if (!IsActive())
        return;
    TRubberBandTool::Deactivate();
    drawing_ = false;
    // Committed segments live as scratch elements, so clearing them drops a half-drawn figure.
    GetEditService()->ClearTempElements();
}

void TSegmentTool::MouseDown(TPointerEvent& event) {
    TCADTool::MouseDown(event);
    if (!IsActive())
        return;
    EraseRubberBand();
    if (!drawing_) {
        // The first press of a figure commits nothing; it only fixes where the first segment
        // starts.
        first_ = last_ = event.PlanePoint();
        drawing_ = true;
        return;
    }
    // The segment runs to this press, not to where the rubber band was last
    // shown: two presses need not have a move between them.
    const TCADPoint to = Current(event);
    // A press on the last vertex would give a zero-length segment, so it is ignored.
    if (to.X == last_.X && to.Y == last_.Y)
        return;
    SetSegment(to);
    // A copy is committed, so preview_ stays free to serve as the rubber band for the next
    // segment.
    GetEditService()->AddScratchElement(preview_->Clone());
    last_ = to;
}

void TSegmentTool::MouseMove(TPointerEvent& event) {
    TCADTool::MouseMove(event);
    if (!drawing_) {
        EraseRubberBand();
        return;
    }
    SetSegment(Current(event));
    ShowRubberBand(*preview_);
}

void TSegmentTool::MouseDblClick(TPointerEvent& event) {
    TCADTool::MouseDblClick(event);
    if (!drawing_)
        return;
    EraseRubberBand();
    drawing_ = false;
    // The count must be read before ClearTempElements empties the scratch list. A double click
    // with no committed segment adds nothing.
    const bool committed = GetEditService()->ScratchElementCount() > 0;
    // The points must be read before the clear for the same reason as the count.
    const TCADArrayPoint points = CommittedPoints();
    GetEditService()->ClearTempElements();
    if (!committed || !Complete(points.size()))
        return;
    auto figure = std::make_unique<TElement>();
    std::unique_ptr<TSimpleGeometry> geometry = NewGeometry();
    geometry->SetPointArray(points);
    figure->SetGeometry(std::move(geometry));
    figure->SetStyle(NewStyle());
    GetEditService()->AddElement(std::move(figure), Caption(), false);
}

TCADPoint TSegmentTool::Current(TPointerEvent& event) const {
    TCADPoint point = event.PlanePoint();
    // The constrained point is written back into event.World, so the event carries it onward as
    // well.
    if (event.Shift & ssShift) {
        // Example: last (0,0) and pointer (10,3) gives dy 3 ≤ 10/2, so (10,0). Pointer (10,7)
        // gives (10,10), a 45-degree step.
        point = DirectionConstraint(last_, point);
        event.World.X = point.X;
        event.World.Y = point.Y;
    }
    return point;
}

void TSegmentTool::SetSegment(const TCADPoint& to) {
    // The preview is created lazily with the subclass's geometry and no style set.
    if (!preview_) {
        preview_ = std::make_unique<TElement>();
        preview_->SetGeometry(NewGeometry());
    }
    // Stored as start and offset. Example: last_ (2,1) and to (5,5) give {(2,1),(3,4)}.
    static_cast<TSimpleGeometry*>(preview_->GetGeometry())->SetPointArray({last_, PointSub(to, last_)});
}

TCADArrayPoint TSegmentTool::CommittedPoints() const {
    TCADArrayPoint points;
    TElement* segment = nullptr;
    // Scratch elements are read by index until GetScratchElement reports none left.
    for (int i = 0; GetEditService()->GetScratchElement(i, segment); ++i) {
        const auto* geometry = dynamic_cast<const TSimpleGeometry*>(segment->GetGeometry());
        // Elements without a two-point geometry are skipped, not treated as an error.
        if (!geometry || !geometry->HasPoints(2))
            continue;
        const TCADArrayPoint& ends = geometry->GetPointArray();
        if (points.empty()) {
            points = {ends[0], ends[1]};
            continue;
        }
        // Ends of later segments, relative to the figure's first point.
        const TCADPoint end = PointSub(PointAdd(ends[0], ends[1]), points[0]);
        if (end.X != 0 || end.Y != 0)
            points.push_back(end);
    }
    return points;
}

} // namespace zor
