// Marks, previews and scratch elements drawn over the view's window, the
// after-paint drawing, and the picture size operations.

#include "editing/service/EditService.h"

#include "model/elements/GeometryTransform.h"
#include "view/CADView.h"
#include "view/render/CADDrawGeometry.h"

#include <algorithm>
#include <cmath>

namespace zor {

namespace {

// Marks are only appended, with growing handles, so they stay sorted by
// handle: a check that marks every open point of a large drawing finds each
// one without a walk through all the others.
template <class Marks>
auto FindSorted(Marks& marks, TMarkHandle handle) {
    // The comparator orders by handle. Only an equal handle at the found place is a hit; anything
    // else gives end.
    const auto found = std::lower_bound(marks.begin(), marks.end(), handle,
                                        [](const auto& m, TMarkHandle h) { return m->handle < h; });
    return found != marks.end() && (*found)->handle == handle ? found : marks.end();
}

void Move(TElement& element, double dx, double dy) {
    TGeometryTransform transform;
    transform.Reset();
    transform.Translate(dx, dy);
    transform.TransformElement(element, false, true, true);
}

} // namespace

// ---- marks

TMarkPoint* TEditService::FindMark(TMarkHandle mark) const {
    // kNoMark finds nothing, without a search.
    if (mark == kNoMark)
        return nullptr;
    const auto found = FindSorted(marks_, mark);
    return found == marks_.end() ? nullptr : found->get();
}

// Each mark gets the next handle, so appending keeps marks_ sorted. The template is held by
// pointer, not copied, so it must outlive the mark. The mark is drawn at once.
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

// Re-clones the template on every call, replacing the previous shown copy, and places it in window
// pixels. The clone is moved by the mark's pixel minus its truncated centre: pixel (120, 40) and a
// template centre of (2.7, -1.4) give a move of (118, 41). The pointer returned stays valid until
// the next call for this mark or its removal.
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

// The shown copy is erased before the mark is destroyed, and the handle also leaves the
// free-connection list. kNoMark and unknown handles do nothing.
void TEditService::RemoveMark(TMarkHandle handle) {
    const auto found = FindSorted(marks_, handle);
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

// Erases the marks from the screen but keeps them, so the next PaintMarks draws them again.
void TEditService::EraseMarks() {
    for (const auto& mark : marks_)
        view_.DrawMark(mark->shown.get(), dmErase);
}

// Records the handle so that ClearFreeConnectionMarks removes just these marks.
void TEditService::MarkFreeConnection(const TCADPoint& point) {
    freeConnectionMarks_.push_back(AddMark(*connectionMarkTemplate_, point));
}

void TEditService::ClearFreeConnectionMarks() {
    // Taking the list out leaves freeConnectionMarks_ empty; sorting it lets each mark be checked
    // by binary search.
    std::vector<TMarkHandle> marks = std::move(freeConnectionMarks_);
    freeConnectionMarks_.clear();
    // Erased in one pass: erasing them one by one moves the marks behind each.
    std::sort(marks.begin(), marks.end());
    std::erase_if(marks_, [&](const std::unique_ptr<TMarkPoint>& mark) {
        if (!std::binary_search(marks.begin(), marks.end(), mark->handle))
            return false;
        view_.DrawMark(mark->shown.get(), dmErase);
        return true;
    });
}

// ---- previews

TEditTempElement& TEditService::NewTempElement() {
    tempElements_.push_back(std::make_unique<TEditTempElement>());
    return *tempElements_.back();
}

// Destroys the holder, so any reference to it is invalid afterwards; nothing is drawn.
void TEditService::RemoveTempElement(TEditTempElement& holder) {
    std::erase_if(tempElements_, [&](const auto& h) { return h.get() == &holder; });
}

void TEditService::DrawHeld(TElement& element, std::uint8_t mode) {
    view_.DrawElement(&element, &EditStyle(), mode);
}

// Drawing the old copy again in rubber-band mode erases it; then the new element is cloned and
// drawn. A null element only erases.
void TEditService::UpdateTempElement(const TElement* element, TEditTempElement& holder) {
    if (holder.shown) {
        EditStyle().GetAreaProperties().SetFillType(1);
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
    EditStyle().GetAreaProperties().SetFillType(1);
    DrawHeld(*holder.shown, dmRubberBand);
    MoveTrees({holder.shown.get()}, offset);
    DrawHeld(*holder.shown, dmRubberBand);
}

// Null is ignored. The service takes ownership and draws the element once; PaintMarks redraws it
// after each paint.
void TEditService::AddScratchElement(std::unique_ptr<TElement> element) {
    if (!element)
        return;
    scratch_.push_back(std::move(element));
    DrawHeld(*scratch_.back(), dmNormal);
}

// For an index out of range, element is set to null and false is returned.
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

// The view is refreshed while the scratch elements still exist, and they are destroyed after.
void TEditService::ClearTempElements() {
    EraseTempElements();
    scratch_.clear();
}

// ---- after a paint

void TEditService::DrawGrips() {
    if (Selection().Count() == 0)
        return;
    // The grip's half-axes are w, three pixels in world units, so grips keep their size on screen
    // at any zoom.
    const double w = view_.PixelsToWorld(3);
    if (auto* grip = dynamic_cast<TSimpleGeometry*>(gripTemplate_->GetGeometry()))
        grip->SetPointArray({MakeCADPoint(0, 0), MakeCADPoint(0, w), MakeCADPoint(-w, 0)});
    TElement frame;
    // One selected element shows grips on its own geometry's key points. Several elements, or one
    // without geometry, use the selection's bounds.
    const TElement* only = Selection().Count() == 1 ? Selection().GetItem(0) : nullptr;
    if (only && only->GetGeometry())
        frame.SetGeometry(only->GetGeometry()->Clone());
    else
        frame.SetGeometry(Selection().BoundsGeometry().Clone());
    view_.DrawKeyPoints(&frame, gripTemplate_.get(), dmNormal);
}

void TEditService::PaintMarks() {
    // Nothing is drawn over a print preview. Scratch elements, previews, selection marks, grips
    // and marks follow in that order, each drawn after the last.
    if (printPreview_)
        return;
    for (const auto& element : scratch_)
        DrawHeld(*element, dmNormal);
    if (showTempElements_)
        for (const auto& holder : tempElements_)
            if (holder->shown)
                DrawHeld(*holder->shown, dmRubberBand);
    Selection().DrawMarks();
    DrawGrips();
    // GetMarkElement re-places each mark from its world position, so marks follow a scrolled or
    // zoomed view.
    for (const auto& mark : marks_)
        view_.DrawMark(GetMarkElement(mark->handle), dmNormal);
}

} // namespace zor
