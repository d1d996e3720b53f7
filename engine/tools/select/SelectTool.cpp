// The select tool's life, its hit tests, the arrow keys and the way it runs
// its changes.

#include "tools/select/SelectTool.h"

#include "tools/ToolCursors.h"

#include "editing/capture/ResizeCursor.h"
#include "editing/history/Command.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/CommandList.h"
#include "editing/service/EditService.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"
#include "view/CADView.h"
#include "view/VirtualKeys.h"

#include <cmath>

namespace zor {

namespace {

// Every hit test falls back to this aperture; tests that use another one set it back to this value
// afterwards.
constexpr int kAperture = 3;

} // namespace

// The band element owns a two-point rectangle geometry for its whole life; MakeBand only rewrites
// its points. Snapping and marks stay off for this tool.
TSelectTool::TSelectTool() : bandElement_(std::make_unique<TElement>()) {
    capture_.SetAperture(kAperture);
    capture_.SetInside(false);
    auto band = std::make_unique<TRectangleGeometry>();
    band->SetPointArray({TCADPoint{}, TCADPoint{}});
    bandElement_->SetGeometry(std::move(band));
    SetSnapOff(true);
    SetMarkOff(true);
}

TSelectTool::~TSelectTool() {
    // The hover mark is removed only when the tool was activated once and still has an edit
    // service.
    if (everActivated_ && GetEditService())
        GetEditService()->RemoveMark(hoverMark_);
}

void TSelectTool::Activate(TEditService& editService) {
    if (IsActive())
        return;
    TCADTool::Activate(editService);
    everActivated_ = true;
    View().AllowPopupMenu = true;
    SetCursor(crDefault);
    state_ = stIdle;
    // Deactivate clears the slot, so each activation takes a new one.
    if (!bandHolder_)
        bandHolder_ = &editService.NewTempElement();
}

void TSelectTool::Deactivate() {
    if (!IsActive())
        return;
    TCADTool::Deactivate();
    RemoveHover();
    // The text edit is committed while its editor still shows; only after that is the editor
    // hidden.
    CommitTextEdit();
    View().HideTextEditor();
    FreeClones();
    if (bandHolder_) {
        // The member is cleared before the service calls, so nothing reached from them finds a
        // slot that is being removed.
        TEditTempElement* holder = bandHolder_;
        bandHolder_ = nullptr;
        GetEditService()->UpdateTempElement(nullptr, *holder);
        GetEditService()->RemoveTempElement(*holder);
    }
    state_ = stIdle;
}

void TSelectTool::KeyDown(TCADView* sender, std::uint16_t& key, TShiftState shift) {
    TCADTool::KeyDown(sender, key, shift);
    TEditService* service = GetEditService();
    if (!service || service->Selection().Count() == 0 || !service->GetEnabledEdit())
        return;
    // One millimetre whatever the zoom: the offset is in world units.
    TCADPoint offset{};
    // For example, VK_UP gives the offset (0,1); any other key returns without touching the
    // selection.
    switch (key) {
    case VK_LEFT: offset.X = -1; break;
    case VK_UP: offset.Y = 1; break;
    case VK_RIGHT: offset.X = 1; break;
    case VK_DOWN: offset.Y = -1; break;
    default: return;
    }
    // MoveGroup gives none when the move would change nothing, and then no command runs.
    if (auto group = MoveGroup(service->Selection().Items(), offset))
        Run(std::move(group));
}

// ---- hit tests

bool TSelectTool::PointHit(const TCADPoint& point, int aperture, bool collectAll) {
    // The previous test's results are dropped first; only the first element hit is kept, so three
    // hits under the point shrink to one.
    hitElements_.clear();
    hitCapture_ = {};
    capture_.SetAperture(aperture);
    capture_.SetCollectAll(collectAll);
    capture_.SetInside(false);
    TPointGeometry probe;
    probe.SetPointArray({point});
    capture_.CaptureElements(&probe, GetEditService()->GetCaptureView(), &hitCapture_, hitElements_);
    capture_.SetAperture(kAperture);
    if (hitElements_.size() > 1)
        hitElements_.resize(1);
    return !hitElements_.empty();
}

void TSelectTool::MakeBand(const TCADPoint& from, const TCADPoint& to) {
    // Along the window's edges also on a turned view.
    const double r = View().GetRotation();
    // The side point lies one unit from the corner along the window's horizontal: with rotation 0
    // it is from plus (1,0), so the rectangle runs along the world axes.
    const TCADPoint side = MakeCADPoint(from.X + std::cos(-r), from.Y + std::sin(-r));
    static_cast<TSimpleGeometry*>(bandElement_->GetGeometry())->SetPointArray(MakeRectanglePoints(from, to, side));
}

bool TSelectTool::BandCapture(const TCADPoint& from, const TCADPoint& to) {
    MakeBand(from, to);
    hitElements_.clear();
    // Inside mode with collect-all picks every element lying within the band; no capture record is
    // kept for a band.
    capture_.SetInside(true);
    capture_.SetCollectAll(true);
    capture_.CaptureElements(bandElement_->GetGeometry(), GetEditService()->GetCaptureView(), nullptr, hitElements_);
    capture_.SetInside(false);
    return !hitElements_.empty();
}

bool TSelectTool::GripTest(const TCADPoint& point) {
    gripCapture_ = {};
    TSelectedObjects& selection = GetEditService()->Selection();
    if (selection.Count() == 0)
        return false;
    const ICaptureView& view = GetEditService()->GetCaptureView();
    capture_.SetAperture(kAperture);
    // A single element without children is tested on its own grips, with the connector flag set
    // for connectors; a group or several elements are tested on a frame.
    TElement* only = selection.Count() == 1 ? selection.GetItem(0) : nullptr;
    if (only && only->GetChildren().Count() == 0) {
        capture_.CaptureElement(*only, point, only->GetKind() == etConnector, &gripCapture_, view);
    } else {
        // A group's frame or the frame around several elements; the found grip
        // belongs to the group, or to none.
        TElement frame;
        if (only) {
            const TCADRect r = only->GetRect();
            auto rectangle = std::make_unique<TRectangleGeometry>();
            const TCADPoint topLeft = MakeCADPoint(r.Left, r.Top);
            rectangle->SetPointArray(
                MakeRectanglePoints(topLeft, MakeCADPoint(r.Right, r.Bottom), MakeCADPoint(r.Left + 1, r.Top)));
            frame.SetGeometry(std::move(rectangle));
        } else {
            frame.SetGeometry(selection.BoundsGeometry().Clone());
        }
        capture_.CaptureElement(frame, point, false, &gripCapture_, view);
        if (gripCapture_.Kind != ckNothing) {
            // A grip found on the frame is reported on the single group, or on no element when
            // several are selected, and never on a geometry.
            gripCapture_.Element = only;
            gripCapture_.Geometry = nullptr;
        }
    }
    return gripCapture_.Kind != ckNothing;
}

bool TSelectTool::ConnectionPointTest(const TCADPoint& point, TCapturedElement& record) {
    record = {};
    capture_.SetAperture(kAperture);
    // True only when something was captured and it is a connection point; the record keeps
    // whatever was captured either way.
    return capture_.CapturePoint(point, GetEditService()->GetCaptureView(), &record) &&
           record.Kind == ckConnectionPoint;
}

bool TSelectTool::ConnectorTest(const TCADPoint& point, int aperture, TCapturedElement& record, const TElement* skip) {
    record = {};
    // Every element under the point: the connector may lie below a shape.
    std::vector<TElement*> found;
    capture_.SetAperture(aperture);
    capture_.SetCollectAll(true);
    capture_.SetInside(false);
    TPointGeometry probe;
    probe.SetPointArray({point});
    const ICaptureView& view = GetEditService()->GetCaptureView();
    capture_.CaptureElements(&probe, view, nullptr, found);
    bool any = false;
    TCapturedElement fallback;
    // The first connector hit on a vertex or segment wins; otherwise the last connector hit does.
    // For example, A hit on some other part and then B hit on a vertex give B.
    for (TElement* element : found) {
        if (element->GetKind() != etConnector)
            continue;
        TCapturedElement hit;
        capture_.CaptureElement(*element, point, true, &hit, view);
        hit.Element = element;
        if (element == skip) {
            fallback = hit;
            continue;
        }
        any = true;
        record = hit;
        if (hit.Kind == ckVertex || hit.Kind == ckSegment)
            break;
    }
    // fallback.Element is set whenever the skipped connector was under the point, so it marks that
    // this connector was found.
    if (!any && fallback.Element) {
        record = fallback;
        any = true;
    }
    capture_.SetAperture(kAperture);
    return any;
}

// ---- running changes

void TSelectTool::Run(std::unique_ptr<TCommand> command) {
    // A drag or key that moved nothing (a point the element's kind does not
    // move, a millimetre lost in far-out coordinates) makes no undo step.
    GetEditService()->RunUnlessUnchanged(std::move(command));
}

TCADView& TSelectTool::View() const {
    // Requires an edit service; it is dereferenced without a check.
    return GetEditService()->View();
}

void TSelectTool::RemoveHover() {
    if (GetEditService())
        GetEditService()->RemoveMark(hoverMark_);
    // The handle goes back to kNoMark even when no service is there to remove the mark.
    hoverMark_ = kNoMark;
}

void TSelectTool::ShowHover(const TCADPoint& point) {
    // At most one hover mark exists: the old one goes before the new one is added at the point.
    RemoveHover();
    TEditService& service = *GetEditService();
    hoverMark_ = service.AddMark(service.ConnectionMarkTemplate(), point);
}

void TSelectTool::SetCursor(int number) {
    ShowToolCursor(View(), static_cast<std::int16_t>(number));
}

void TSelectTool::FreeClones() {
    // Slots are released only when a service exists, but both lists are always emptied.
    TEditService* service = GetEditService();
    if (service)
        for (TEditTempElement* holder : cloneHolders_) {
            service->UpdateTempElement(nullptr, *holder);
            service->RemoveTempElement(*holder);
        }
    cloneHolders_.clear();
    clones_.clear();
}

} // namespace zor
