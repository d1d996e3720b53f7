// The session's parts, its edit context, the running of commands, snapping
// and the picture size operations.

#include "editing/session/EditSession.h"

#include "editing/history/CommandGroup.h"
#include "model/document/CADViewData.h"
#include "model/geometry/ImageGeometry.h"
#include "model/math/CADMatrix.h"

#include <cmath>
#include <optional>
#include <utility>

namespace zor {

namespace {

constexpr std::uint8_t kDottedLine = 1;
// Pixels per millimetre of a picture's size, as pictures are measured here.
constexpr double kPictureDots = 3.8;

} // namespace

TEditSession::TEditSession(TCADViewData& document, const TCADViewPort& viewPort,
                           std::unique_ptr<ISelectionPainter> painter)
    : document_(document),
      painter_(std::move(painter)),
      selection_(painter_.get()),
      captureView_(&document_, viewPort, &document_.GetElementIndex()) {
    editStyle_.GetLineProperties().SetLineType(kDottedLine);
    editStyle_.GetLineProperties().SetWidth(1);
    editStyle_.GetLineProperties().SetColor(0);
    editStyle_.GetAreaProperties().SetFillType(kNoFill);
    history_.OnChange = [this](TCommandList&) { ClearFreeConnectionMarks(); };
    snap_ = std::make_unique<TSnapService>(captureView_);
    // Everything but intersections, which cost most and catch least while drawing.
    snap_->SetMode(smRuler | smGrid | smGeometry | smVertex | smCenter | smConnectionPoint);
    const int apertures[kSnapKinds] = {4, 8, 8, 10, 10, 10, 10, 10, 255};
    for (int kind = 0; kind < kSnapKinds; ++kind)
        snap_->SetAperture(kind, apertures[kind]);
    capture_.SetAperture(3);
}

TEditSession::~TEditSession() {
    history_.OnChange = nullptr;
    // The commands go before the elements they refer to; the removed
    // elements' store then frees each element it holds, labels taken from
    // their owners included (members stay with their groups).
    history_.Clear();
    removed_.Clear();
}

// ---- running commands

void TEditSession::BeginJoin() {
    if (joins_++ == 0)
        joinGroup_ = nullptr;
}

void TEditSession::EndJoin() {
    if (joins_ > 0 && --joins_ == 0)
        joinGroup_ = nullptr;
}

TCommandGroup* TEditSession::JoinedGroup() {
    const std::int32_t last = history_.CurrentIndex();
    if (!joinGroup_ || last < 0 || last != history_.Count() - 1 || &history_.Command(last) != joinGroup_)
        return nullptr;
    return joinGroup_;
}

TCommand& TEditSession::Run(std::unique_ptr<TCommand> command, bool hold,
                            const std::function<void(TCommand&)>& execute) {
    const auto perform = [&](TCommand& run) {
        std::optional<TEditHold> held;
        if (hold)
            held.emplace(*this);
        if (execute)
            execute(run);
        else
            run.Execute();
    };
    if (TCommandGroup* group = JoinedGroup()) {
        // Done first: one that fails joins nothing.
        TCommand& joined = *command;
        perform(joined);
        group->Add(std::move(command));
        return joined;
    }
    const std::int32_t index = history_.Add(std::move(command));
    TCommand& pushed = history_.Command(index);
    try {
        perform(pushed);
    } catch (...) {
        // Half done it must not be undone or redone later.
        history_.Delete(index);
        throw;
    }
    // Set once it is done: what the group's own run made stays a step of its own.
    if (joins_ > 0 && !joinGroup_)
        joinGroup_ = dynamic_cast<TCommandGroup*>(&pushed);
    return pushed;
}

TCommand* TEditSession::RunGroup(std::unique_ptr<TCommandGroup> group) {
    if (group->Count() == 0)
        return nullptr;
    return &Run(std::move(group), true);
}

void TEditSession::RunUnlessUnchanged(std::unique_ptr<TCommand> command) {
    // One hold: the view repaints only where the elements were and are.
    const TEditHold held(*this);
    command->Execute();
    // A parts list is laid out afresh below its top left corner, which a
    // scale about that corner keeps: compared before that, it looks changed.
    document_.UpdatePendingGrids();
    if (command->ChangedNothing()) {
        command->Undo();
        return;
    }
    // Done already: pushed, not run again.
    history_.Add(std::move(command));
}

TCommand& TEditSession::Execute(std::unique_ptr<TCommand> command) {
    return Run(std::move(command), true);
}

void TEditSession::ExecuteGroup(TCommandGroup& group) {
    try {
        const TEditHold held(*this);
        group.Execute();
    } catch (...) {
        const std::int32_t current = history_.CurrentIndex();
        if (current >= 0 && &history_.Command(current) == &group)
            history_.Delete(current);
        throw;
    }
}

void TEditSession::ReleaseDrawing() {
    const TEditHold held(*this);
    selection_.Clear();
    // The commands go before the elements they refer to.
    history_.Clear();
    removed_.Clear();
}

std::vector<TElement*> TEditSession::Selected() const {
    return selection_.Items();
}

// ---- snapping

bool TEditSession::SnapPoint(TCADPoint& point) {
    UpdateCaptureSteps();
    TSnapedRecord record;
    if (!snap_->SnapPoint(record, point))
        return false;
    point = record.Point;
    return true;
}

void TEditSession::SnapPoint(double& x, double& y) {
    TCADPoint point = MakeCADPoint(x, y);
    if (SnapPoint(point)) {
        x = point.X;
        y = point.Y;
    }
}

bool TEditSession::SnapElements(const std::vector<TElement*>& elements, TCADPoint& offset) {
    // The selection is what moves.
    return SnapElementsExcept(elements, offset, selection_.Items());
}

bool TEditSession::SnapElementsExcept(const std::vector<TElement*>& elements, TCADPoint& offset,
                                      const std::vector<TElement*>& moving, const TCADRect* extent) {
    UpdateCaptureSteps();
    // The moving elements must not catch themselves.
    std::vector<std::pair<TElement*, bool>> flags;
    for (TElement* element : moving) {
        flags.emplace_back(element, element->GetCapture());
        element->SetCapture(false);
    }
    struct TRestore {
        std::vector<std::pair<TElement*, bool>>& flags;
        ~TRestore() {
            for (auto& [element, capture] : flags)
                element->SetCapture(capture);
        }
    } restore{flags};
    TSnapedRecord record;
    return snap_->SnapElements(record, offset, elements, extent);
}

// ---- pictures

namespace {

TImageGeometry* OnePicture(const TSelectedObjects& selection) {
    if (selection.Count() != 1)
        return nullptr;
    return dynamic_cast<TImageGeometry*>(selection.GetItem(0)->GetGeometry());
}

bool Usable(double value) {
    return std::isfinite(value) && value != 0;
}

} // namespace

bool TEditSession::ChangePicWH(double width, double height, bool apply) {
    TImageGeometry* image = OnePicture(selection_);
    // The stored scales divide: a size or scale of 0 would leave points no undo brings back.
    if (!image || !Usable(width) || !Usable(height) || !Usable(image->GetScaleX()) || !Usable(image->GetScaleY()))
        return false;
    if (apply) {
        TCADMatrix matrix = ScaleMatrix(width / kPictureDots, -height / kPictureDots);
        image->SetMatrix(matrix);
        TCADArrayPoint points = image->GetPointArray();
        for (std::size_t i = 1; i < points.size() && i < 3; ++i) {
            points[i].X *= width / image->GetScaleX();
            points[i].Y *= height / image->GetScaleY();
            points[i].Z = 0;
        }
        image->SetPointArray(points);
        image->SetScaleX(width);
        image->SetScaleY(height);
    } else {
        image->SetScaleX(width * image->GetScaleX());
        image->SetScaleY(height * image->GetScaleY());
    }
    selection_.GetItem(0)->Changed();
    RefreshWindow(apply);
    return true;
}

bool TEditSession::GetPicHWScale(double& scaleX, double& scaleY) const {
    const TImageGeometry* image = OnePicture(selection_);
    if (!image)
        return false;
    scaleX = image->GetScaleX();
    scaleY = image->GetScaleY();
    return true;
}

} // namespace zor
