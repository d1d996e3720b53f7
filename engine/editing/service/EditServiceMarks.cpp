// Marks, previews and scratch elements drawn over the view's window, the
// after-paint drawing, and the picture size operations.

#include "editing/service/EditService.h"

#include "model/geometry/GeometryTransform.h"
#include "model/geometry/ImageGeometry.h"
#include "model/math/CADMatrix.h"
#include "view/CADView.h"
#include "view/render/CADDrawGeometry.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// Pixels per millimetre of a picture's size, as pictures are measured here.
constexpr double kPictureDots = 3.8;

void Move(TElement& element, double dx, double dy) {
    TGeometryTransform transform;
    transform.Reset();
    transform.Translate(dx, dy);
    transform.TransformElement(element, false, true, true);
}

} // namespace

// ---- marks

TMarkPoint* TEditService::FindMark(TMarkHandle mark) const {
    if (mark == kNoMark)
        return nullptr;
    const auto found = std::find_if(marks_.begin(), marks_.end(), [&](const auto& m) { return m->handle == mark; });
    return found == marks_.end() ? nullptr : found->get();
}

TMarkHandle TEditService::AddMark(const TElement& templ, const TCADPoint& position) {
    auto mark = std::make_unique<TMarkPoint>();
    mark->handle = nextMark_++;
    mark->templ = &templ;
    mark->position = position;
    const TMarkHandle handle = mark->handle;
    marks_.push_back(std::move(mark));
    view_.DrawMark(GetMarkElement(handle), dmNormal);
    return handle;
}

TElement* TEditService::GetMarkElement(TMarkHandle handle) {
    TMarkPoint* mark = FindMark(handle);
    if (!mark)
        return nullptr;
    mark->shown = mark->templ->Clone();
    const TCADPoint reference = mark->shown->GetCenter();
    const TPoint pixel = view_.WorldToWindow(mark->position.X, mark->position.Y);
    Move(*mark->shown, pixel.X - std::trunc(reference.X), pixel.Y - std::trunc(reference.Y));
    return mark->shown.get();
}

void TEditService::RemoveMark(TMarkHandle handle) {
    const auto found = std::find_if(marks_.begin(), marks_.end(), [&](const auto& m) { return m->handle == handle; });
    if (handle == kNoMark || found == marks_.end())
        return;
    view_.DrawMark((*found)->shown.get(), dmErase);
    marks_.erase(found);
    std::erase(freeConnectionMarks_, handle);
}

void TEditService::ClearMarks() {
    for (const auto& mark : marks_)
        view_.DrawMark(mark->shown.get(), dmErase);
    marks_.clear();
    // Nothing may refer to a mark that is gone.
    freeConnectionMarks_.clear();
}

void TEditService::EraseMarks() {
    for (const auto& mark : marks_)
        view_.DrawMark(mark->shown.get(), dmErase);
}

void TEditService::ClearFreeConnectionMarks() {
    const std::vector<TMarkHandle> marks = std::move(freeConnectionMarks_);
    freeConnectionMarks_.clear();
    for (const TMarkHandle mark : marks)
        RemoveMark(mark);
}

// ---- previews

TEditTempElement& TEditService::NewTempElement() {
    tempElements_.push_back(std::make_unique<TEditTempElement>());
    return *tempElements_.back();
}

void TEditService::RemoveTempElement(TEditTempElement& holder) {
    std::erase_if(tempElements_, [&](const auto& h) { return h.get() == &holder; });
}

void TEditService::DrawHeld(TElement& element, std::uint8_t mode) {
    view_.DrawElement(&element, &editStyle_, mode);
}

void TEditService::UpdateTempElement(const TElement* element, TEditTempElement& holder) {
    if (holder.shown) {
        editStyle_.GetAreaProperties().SetFillType(1);
        DrawHeld(*holder.shown, dmRubberBand);
        holder.shown.reset();
    }
    if (!element)
        return;
    holder.shown = element->Clone();
    DrawHeld(*holder.shown, dmRubberBand);
}

// A drag moves many previews at every step: they move where they are, not
// copied again.
void TEditService::MoveTempElement(TEditTempElement& holder, const TCADPoint& offset) {
    if (!holder.shown)
        return;
    editStyle_.GetAreaProperties().SetFillType(1);
    DrawHeld(*holder.shown, dmRubberBand);
    MoveTrees({holder.shown.get()}, offset);
    DrawHeld(*holder.shown, dmRubberBand);
}

void TEditService::AddScratchElement(std::unique_ptr<TElement> element) {
    if (!element)
        return;
    scratch_.push_back(std::move(element));
    DrawHeld(*scratch_.back(), dmNormal);
}

bool TEditService::GetScratchElement(int index, TElement*& element) const {
    if (index < 0 || index >= ScratchElementCount()) {
        element = nullptr;
        return false;
    }
    element = scratch_[static_cast<std::size_t>(index)].get();
    return true;
}

void TEditService::EraseTempElements() {
    if (!scratch_.empty())
        view_.Refresh(false);
}

void TEditService::ClearTempElements() {
    EraseTempElements();
    scratch_.clear();
}

// ---- after a paint

void TEditService::DrawGrips() {
    if (selection_.Count() == 0)
        return;
    const double w = view_.PixelsToWorld(3);
    if (auto* grip = dynamic_cast<TSimpleGeometry*>(gripTemplate_->GetGeometry()))
        grip->SetPointArray({MakeCADPoint(0, 0), MakeCADPoint(0, w), MakeCADPoint(-w, 0)});
    TElement frame;
    const TElement* only = selection_.Count() == 1 ? selection_.GetItem(0) : nullptr;
    if (only && only->GetGeometry())
        frame.SetGeometry(only->GetGeometry()->Clone());
    else
        frame.SetGeometry(selection_.BoundsGeometry().Clone());
    view_.DrawKeyPoints(&frame, gripTemplate_.get(), dmNormal);
}

void TEditService::PaintMarks() {
    if (printPreview_)
        return;
    for (const auto& element : scratch_)
        DrawHeld(*element, dmNormal);
    if (showTempElements_)
        for (const auto& holder : tempElements_)
            if (holder->shown)
                DrawHeld(*holder->shown, dmRubberBand);
    selection_.DrawMarks();
    DrawGrips();
    for (const auto& mark : marks_)
        view_.DrawMark(GetMarkElement(mark->handle), dmNormal);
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

bool TEditService::ChangePicWH(double width, double height, bool apply) {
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
    view_.Refresh(apply);
    return true;
}

bool TEditService::GetPicHWScale(double& scaleX, double& scaleY) const {
    const TImageGeometry* image = OnePicture(selection_);
    if (!image)
        return false;
    scaleX = image->GetScaleX();
    scaleY = image->GetScaleY();
    return true;
}

} // namespace zor
