/*
 * Draws edit feedback over the view's window and keeps what it drew, so that it can be erased or
 * drawn again. Marks are kept sorted by handle; each is a template copied to window pixels at its
 * world point. Previews are shown as copies drawn and erased in rubber-band mode, and scratch
 * elements are drawn normally and only taken away by a window refresh. The constructor builds the
 * four mark templates. PaintMarks redraws all of these after each paint unless print preview is
 * on, taking the selection and the edit style from the session.
 */
#include "editing/service/EditOverlay.h"

#include "editing/session/EditSession.h"
#include "model/geometry/CADGeometries.h"
#include "model/elements/GeometryTransform.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/LineStyle.h"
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
    // lower_bound gives the first mark whose handle is not below the one sought; it counts only
    // when the handle is equal, otherwise end is returned, so callers test a single iterator.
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

constexpr std::int32_t kRed = 255;
constexpr std::int32_t kLime = 65280;
constexpr std::int32_t kBlue = 16711680;

// A rectangle by its centre and two half-axis vectors.
std::unique_ptr<TGeometry> Square(double half, double secondX) {
    auto rectangle = std::make_unique<TRectangleGeometry>();
    // The first point is the centre and the others end the two half-axes: Square(4, -4) has
    // half-axes (0, 4) and (-4, 0).
    rectangle->SetPointArray({MakeCADPoint(0, 0), MakeCADPoint(0, half), MakeCADPoint(secondX, 0)});
    return rectangle;
}

std::unique_ptr<TGeometry> Line(const TCADPoint& from, const TCADPoint& to) {
    auto line = std::make_unique<TPolyLineGeometry>();
    // The second point is stored relative to the first: Line((-2, 2), (3, -3)) stores (-2, 2) and
    // (5, -5).
    line->SetPointArray({from, MakeCADPoint(to.X - from.X, to.Y - from.Y)});
    return line;
}

std::unique_ptr<TElement> Template(std::vector<std::unique_ptr<TGeometry>> parts, std::unique_ptr<TStyle> style) {
    auto element = std::make_unique<TElement>();
    // A single part becomes the element's geometry itself; anything else, an empty list included,
    // goes into one TGeometries.
    if (parts.size() == 1) {
        element->SetGeometry(std::move(parts.front()));
    } else {
        auto collection = std::make_unique<TGeometries>();
        for (auto& part : parts)
            collection->Add(part);
        element->SetGeometry(std::move(collection));
    }
    element->SetStyle(std::move(style));
    return element;
}

std::unique_ptr<TStyle> AreaStyle(std::int32_t lineColor, std::uint8_t fillType, std::int32_t fillColor) {
    auto style = std::make_unique<TAreaStyle>();
    style->GetLineProperties().SetColor(lineColor);
    style->GetLineProperties().SetWidth(1);
    style->GetAreaProperties().SetFillType(fillType);
    style->GetAreaProperties().SetColor(fillColor);
    return style;
}

std::unique_ptr<TStyle> LineStyle(std::int32_t color) {
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(color);
    style->GetLineProperties().SetWidth(1);
    return style;
}

template <class... T>
std::vector<std::unique_ptr<TGeometry>> Parts(T... parts) {
    std::vector<std::unique_ptr<TGeometry>> list;
    (list.push_back(std::move(parts)), ...);
    return list;
}

} // namespace

TEditOverlay::TEditOverlay(TCADView& view, TEditSession& session) : view_(view), session_(session) {
    // The grip size is 3 window pixels in world units at the present scale; DrawGrips sets it
    // again before each drawing.
    const double w = view_.PixelsToWorld(3);
    gripTemplate_ = Template(Parts(Square(w, w)), AreaStyle(0, kSolidFill, kLime));
    // GetMarkElement places copies of mark templates in window pixels, so the sizes here are
    // pixels; the connection mark is three nested squares.
    connectionMarkTemplate_ = Template(Parts(Square(4, -4), Square(5, -5), Square(6, -6)), AreaStyle(kRed, kNoFill, 0));
    pointMarkTemplate_ =
        Template(Parts(Line(MakeCADPoint(-2, 2), MakeCADPoint(3, -3)), Line(MakeCADPoint(2, 2), MakeCADPoint(-3, -3))),
                 LineStyle(kRed));
    const TCADPoint o = MakeCADPoint(0, 0);
    snapMarkTemplate_ = Template(Parts(Line(o, MakeCADPoint(5, 0)), Line(o, MakeCADPoint(-5, 0)),
                                       Line(o, MakeCADPoint(0, 5)), Line(o, MakeCADPoint(0, -5)), Square(1, 1)),
                                 LineStyle(kBlue));
}

TEditOverlay::~TEditOverlay() = default;

// Marks are erased and freed, but preview holders remain and only the copies they show are freed,
// so tools keep valid references to their holders.
void TEditOverlay::ReleaseDrawing() {
    ClearMarks();
    scratch_.clear();
    for (const auto& holder : tempElements_)
        holder->shown.reset();
}

// ---- marks

TMarkPoint* TEditOverlay::FindMark(TMarkHandle mark) const {
    if (mark == kNoMark)
        return nullptr;
    const auto found = FindSorted(marks_, mark);
    return found == marks_.end() ? nullptr : found->get();
}

TMarkHandle TEditOverlay::AddMark(const TElement& templ, const TCADPoint& position) {
    auto mark = std::make_unique<TMarkPoint>();
    mark->handle = nextMark_++;
    mark->templ = &templ;
    mark->position = position;
    const TMarkHandle handle = mark->handle;
    marks_.push_back(std::move(mark));
    view_.DrawMark(GetMarkElement(handle), dmNormal);
    return handle;
}

TElement* TEditOverlay::GetMarkElement(TMarkHandle handle) {
    TMarkPoint* mark = FindMark(handle);
    if (!mark)
        return nullptr;
    // Each call copies the template anew and replaces the previous copy, freeing it, so a pointer
    // an earlier call returned no longer holds.
    mark->shown = mark->templ->Clone();
    const TCADPoint reference = mark->shown->GetCenter();
    const TPoint pixel = view_.WorldToWindow(mark->position.X, mark->position.Y);
    // The copy moves so that its truncated centre lands on the mark's window pixel: centre (0.5,
    // 0.5) and pixel (100, 40) give a move of (100, 40).
    Move(*mark->shown, pixel.X - std::trunc(reference.X), pixel.Y - std::trunc(reference.Y));
    return mark->shown.get();
}

void TEditOverlay::RemoveMark(TMarkHandle handle) {
    const auto found = FindSorted(marks_, handle);
    if (handle == kNoMark || found == marks_.end())
        return;
    view_.DrawMark((*found)->shown.get(), dmErase);
    marks_.erase(found);
    std::erase(freeConnectionMarks_, handle);
}

void TEditOverlay::ClearMarks() {
    for (const auto& mark : marks_)
        view_.DrawMark(mark->shown.get(), dmErase);
    marks_.clear();
    // Nothing may refer to a mark that is gone.
    freeConnectionMarks_.clear();
}

void TEditOverlay::EraseMarks() {
    for (const auto& mark : marks_)
        view_.DrawMark(mark->shown.get(), dmErase);
}

void TEditOverlay::MarkFreeConnection(const TCADPoint& point) {
    // The handle is remembered so that the next ClearFreeConnectionMarks takes away just the marks
    // of this check.
    freeConnectionMarks_.push_back(AddMark(*connectionMarkTemplate_, point));
}

void TEditOverlay::ClearFreeConnectionMarks() {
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

TEditTempElement& TEditOverlay::NewTempElement() {
    tempElements_.push_back(std::make_unique<TEditTempElement>());
    return *tempElements_.back();
}

void TEditOverlay::RemoveTempElement(TEditTempElement& holder) {
    // The holder is destroyed here, so the caller's reference is valid only until this returns.
    std::erase_if(tempElements_, [&](const auto& h) { return h.get() == &holder; });
}

void TEditOverlay::DrawHeld(TElement& element, std::uint8_t mode) {
    view_.DrawElement(&element, &session_.EditStyle(), mode);
}

void TEditOverlay::UpdateTempElement(const TElement* element, TEditTempElement& holder) {
    if (holder.shown) {
        session_.EditStyle().GetAreaProperties().SetFillType(1);
        // Previews are drawn in exclusive-or mode, so drawing the old copy again takes it off the
        // window; this must happen before the copy is freed.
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
void TEditOverlay::MoveTempElement(TEditTempElement& holder, const TCADPoint& offset) {
    if (!holder.shown)
        return;
    session_.EditStyle().GetAreaProperties().SetFillType(1);
    DrawHeld(*holder.shown, dmRubberBand);
    TEditSession::MoveTrees({holder.shown.get()}, offset);
    DrawHeld(*holder.shown, dmRubberBand);
}

void TEditOverlay::AddScratchElement(std::unique_ptr<TElement> element) {
    if (!element)
        return;
    scratch_.push_back(std::move(element));
    DrawHeld(*scratch_.back(), dmNormal);
}

bool TEditOverlay::GetScratchElement(int index, TElement*& element) const {
    if (index < 0 || index >= ScratchElementCount()) {
        element = nullptr;
        return false;
    }
    element = scratch_[static_cast<std::size_t>(index)].get();
    return true;
}

void TEditOverlay::EraseTempElements() {
    // Normal drawing cannot be undone by drawing again, so only a refresh of the window takes
    // scratch elements away; with none there is no refresh.
    if (!scratch_.empty())
        view_.Refresh(false);
}

void TEditOverlay::ClearTempElements() {
    EraseTempElements();
    scratch_.clear();
}

// ---- after a paint

void TEditOverlay::DrawGrips() {
    if (session_.Selection().Count() == 0)
        return;
    const double w = view_.PixelsToWorld(3);
    // The grip geometry is resized from the current scale before each drawing; here its second
    // half-axis is (-w, 0).
    if (auto* grip = dynamic_cast<TSimpleGeometry*>(gripTemplate_->GetGeometry()))
        grip->SetPointArray({MakeCADPoint(0, 0), MakeCADPoint(0, w), MakeCADPoint(-w, 0)});
    TElement frame;
    // A single selected element with a geometry shows grips at its own key points; several
    // elements, or one without geometry, use the selection's bounds rectangle.
    const TElement* only = session_.Selection().Count() == 1 ? session_.Selection().GetItem(0) : nullptr;
    if (only && only->GetGeometry())
        frame.SetGeometry(only->GetGeometry()->Clone());
    else
        frame.SetGeometry(session_.Selection().BoundsGeometry().Clone());
    view_.DrawKeyPoints(&frame, gripTemplate_.get(), dmNormal);
}

void TEditOverlay::PaintMarks() {
    if (printPreview_)
        return;
    for (const auto& element : scratch_)
        DrawHeld(*element, dmNormal);
    if (showTempElements_)
        for (const auto& holder : tempElements_)
            if (holder->shown)
                DrawHeld(*holder->shown, dmRubberBand);
    session_.Selection().DrawMarks();
    DrawGrips();
    for (const auto& mark : marks_)
        view_.DrawMark(GetMarkElement(mark->handle), dmNormal);
}

} // namespace zor
