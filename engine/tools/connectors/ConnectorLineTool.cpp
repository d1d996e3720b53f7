/*
 * Draws connectors by dragging. A press starts a gesture, snapping the start onto a free
 * connection point if one is there. Each move reroutes a preview element, shown through a
 * temporary-element holder, toward the free point or, while drawing, the connector segment under
 * the pointer. A release that began on a connection point and ends on a point or segment pushes a
 * new connector onto the history as one command group. drawing_ marks a gesture in progress, and
 * EndDrawing closes it whether or not anything is committed.
 */
#include "tools/connectors/ConnectorLineTool.h"

#include "editing/commands/AddConnectorSocketCommand.h"
#include "editing/commands/AddElementCommand.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "editing/service/EditService.h"
#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"
#include "model/styles/LineStyle.h"
#include "tools/ToolCursors.h"
#include "view/CADView.h"

namespace zor {

namespace {

bool SamePoint(const TCADPoint& a, const TCADPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}

std::unique_ptr<TPolyLineGeometry> Path(TCADArrayPoint route) {
    // route is a copy, so turning it into relative points leaves the caller's array as it was.
    PointsToRelative(route);
    auto path = std::make_unique<TPolyLineGeometry>();
    path->SetPointArray(route);
    return path;
}

} // namespace

TConnectorLineTool::TConnectorLineTool() = default;

TConnectorLineTool::~TConnectorLineTool() = default;

const TElement* TConnectorLineTool::ShownPreview() const {
    return previewHolder_ ? previewHolder_->shown.get() : nullptr;
}

void TConnectorLineTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TCADTool::Activate(editService);
    ShowToolCursor(editService.View(), crCross);
    // Deactivate returns the holder and nulls it, so each activation gets a fresh one.
    if (!previewHolder_)
        previewHolder_ = &editService.NewTempElement();
    drawing_ = false;
    // The base turned the popup menu off; this tool turns it back on.
    editService.View().AllowPopupMenu = true;
}

void TConnectorLineTool::Deactivate() {
    if (!IsActive())
        return;
    TCADTool::Deactivate();
    RemoveHoverMark();
    TEditService& service = *GetEditService();
    if (previewHolder_) {
        service.UpdateTempElement(nullptr, *previewHolder_);
        service.RemoveTempElement(*previewHolder_);
        previewHolder_ = nullptr;
    }
    preview_.reset();
    drawing_ = false;
}

void TConnectorLineTool::MouseDown(TPointerEvent& event) {
    // A press during a gesture is ignored, so the first press keeps its start point and capture.
    if (!IsActive() || drawing_)
        return;
    preview_ = std::make_unique<TConnectorElement>();
    preview_->SetGeometry(std::make_unique<TPolyLineGeometry>());
    drawing_ = true;
    startPoint_ = event.PlanePoint();
    // On failure FreePoint sets beginCapture_'s kind to nothing, which later blocks Commit.
    if (capture_.FreePoint(GetEditService()->GetCaptureView(), startPoint_, beginCapture_))
        startPoint_ = beginCapture_.Point;
}

void TConnectorLineTool::MouseMove(TPointerEvent& event) {
    if (!IsActive())
        return;
    TEditService& service = *GetEditService();
    RemoveHoverMark();
    const TCADPoint at = event.PlanePoint();
    const ICaptureView& view = service.GetCaptureView();
    hasTarget_ =
        capture_.FreePoint(view, at, targetCapture_) || (drawing_ && capture_.Segment(view, at, targetCapture_));
    if (hasTarget_)
        ShowToolCursor(service.View(), crCross);
    if (drawing_ && previewHolder_) {
        const bool onTarget = targetCapture_.Kind == ckConnectionPoint || targetCapture_.Kind == ckSegment;
        // On a target the preview ends at the captured point, otherwise at the raw pointer
        // position.
        preview_->SetGeometry(Path(Route(targetCapture_, onTarget ? targetCapture_.Point : at)));
        service.UpdateTempElement(preview_.get(), *previewHolder_);
    }
    if (hasTarget_)
        hoverMark_ = service.AddMark(service.ConnectionMarkTemplate(), targetCapture_.Point);
}

void TConnectorLineTool::MouseUp(TPointerEvent& event) {
    if (!IsActive() || !drawing_)
        return;
    TEditService& service = *GetEditService();
    if (previewHolder_)
        service.UpdateTempElement(nullptr, *previewHolder_);
    RemoveHoverMark();
    // Nothing found at this release: a target of an earlier gesture must not count.
    endCapture_.Kind = ckNothing;
    TCADPoint endPoint = event.PlanePoint();
    // A release at exactly the start point captures nothing, so no connector is made.
    if (!SamePoint(endPoint, startPoint_)) {
        const ICaptureView& view = service.GetCaptureView();
        if (capture_.FreePoint(view, endPoint, endCapture_) || capture_.Segment(view, endPoint, endCapture_))
            endPoint = endCapture_.Point;
    }
    const bool ends = endCapture_.Kind == ckConnectionPoint || endCapture_.Kind == ckSegment;
    if (!SamePoint(endPoint, startPoint_) && beginCapture_.Kind == ckConnectionPoint && ends &&
        service.GetEnabledEdit()) {
        // Whatever the commit meets, the gesture ends here.
        struct TEnd {
            TConnectorLineTool& tool;
            // As a local's destructor, it runs both on the return below and during unwinding if
            // Commit throws.
            ~TEnd() { tool.EndDrawing(); }
        } end{*this};
        Commit(endPoint);
        return;
    }
    EndDrawing();
}

TCADArrayPoint TConnectorLineTool::Route(const TCapturedElement& target, const TCADPoint& endPoint) const {
    const TElement* begin = beginCapture_.Kind == ckConnectionPoint ? beginCapture_.Element : nullptr;
    TCADArrayPoint route;
    if (target.Kind == ckSegment) {
        const auto* connector = dynamic_cast<const TConnectorElement*>(target.Element);
        // If routing to the segment fails, the fallback below routes with no end element, since
        // the kind is segment.
        if (CalcConnectorRouteToSegment(begin, connector, route, target.Index, endPoint, startPoint_))
            return route;
    }
    const TElement* end = target.Kind == ckConnectionPoint ? target.Element : nullptr;
    CalcConnectorRoute(begin, end, route, endPoint, startPoint_);
    return route;
}

void TConnectorLineTool::Commit(const TCADPoint& endPoint) {
    TEditService& service = *GetEditService();
    auto made = std::make_unique<TConnectorElement>();
    made->SetGeometry(Path(Route(endCapture_, endPoint)));
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetLineType(0);
    style->GetLineProperties().SetColor(0);
    made->SetStyle(std::move(style));
    // The reference is taken before ownership moves into the command, so the relation commands can
    // name the connector.
    TConnectorElement& connector = *made;

    // Built whole before it enters the history: a refused step leaves no trace.
    const std::string caption = UndoCaption(TUndoCaption::Connector);
    auto group = std::make_unique<TCommandGroup>(service, caption);
    group->Add(std::make_unique<TAddElementCommand>(service, std::move(made), caption, false));
    // The begin relation (true), then either a socket on the hit connector's segment or the end
    // relation (false).
    group->Add(std::make_unique<TUpdateConnectorRelationCommand>(service, connector, beginCapture_.Element,
                                                                 beginCapture_.Index, true));
    if (endCapture_.Kind == ckSegment)
        group->Add(std::make_unique<TAddConnectorSocketCommand>(service, *endCapture_.Element, connector,
                                                                endCapture_.Index, endPoint, false));
    else
        group->Add(std::make_unique<TUpdateConnectorRelationCommand>(service, connector, endCapture_.Element,
                                                                     endCapture_.Index, false));
    // The reference is kept because the group is moved into the history before it is executed.
    TCommandGroup& pushed = *group;
    service.History().Add(std::move(group));
    service.ExecuteGroup(pushed);
}

void TConnectorLineTool::RemoveHoverMark() {
    if (TEditService* service = GetEditService())
        service->RemoveMark(hoverMark_);
    hoverMark_ = kNoMark;
}

void TConnectorLineTool::EndDrawing() {
    // Clears the service's temporary elements; drawing_ set to false lets the next press start a
    // new gesture.
    if (TEditService* service = GetEditService())
        service->ClearTempElements();
    preview_.reset();
    drawing_ = false;
}

} // namespace zor
