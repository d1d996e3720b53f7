// The drop target's handlers with the previews and connection marks that
// follow the pointer, and the drag of the selection.

#include "editing/service/ElementDragDrop.h"

#include "editing/service/EditService.h"
#include "editing/service/ElementDataObject.h"

#include "dragdrop/DragDropConst.h"
#include "io/MemoryStream.h"
#include "model/document/CADViewData.h"
#include "model/elements/ElementTrees.h"
#include "model/geometry/CADGeometries.h"
#include "view/CADView.h"
#include "view/ViewCursors.h"

#include <optional>

namespace zor {

namespace {

// Capture aperture given to every CaptureConnector and CaptureConnectionPoint call, so all marks
// of a drag use one tolerance.
constexpr int kDragAperture = 3;

// Only S_OK counts as offered; any other result of QueryGetData, S_FALSE included, means the
// format is absent.
bool Offers(const dragdrop::TDataObject& data, const dragdrop::FormatEtc& format) {
    return data.QueryGetData(format) == com::S_OK;
}

TCADPoint Plus(const TCADPoint& a, const TCADPoint& b) {
    return MakeCADPoint(a.X + b.X, a.Y + b.Y);
}

TCADPoint Minus(const TCADPoint& a, const TCADPoint& b) {
    return MakeCADPoint(a.X - b.X, a.Y - b.Y);
}

// Where a connection point of element lies in the drawing, moved by offset.
TCADPoint ConnectionPoint(const TElement& element, int index, const TCADPoint& offset) {
    TCADPoint stored;
    element.GetConnectionPoints().GetPoint(index, stored);
    // The stored point is taken relative to the element's centre: stored (2, 0), centre (10, 5)
    // and offset (1, 1) give (13, 6).
    return Plus(Plus(stored, element.GetCenter()), offset);
}

// Walks from element up through its parents; true if it or any ancestor is selected, false for a
// null element.
bool SelectedOrInside(const TSelectedObjects& selection, const TElement* element) {
    for (; element; element = element->GetParent())
        if (selection.Contains(element))
            return true;
    return false;
}

} // namespace

TElementDragDrop::TElementDragDrop(TEditService& service)
    : service_(service), view_(service.View()), document_(service.Document()), overlay_(service.Overlay()) {
    OnQueryDrop = [this](dragdrop::TDataObject& data, bool& accept) { accept = DropAccept(data); };
    OnDragEnter = [this](dragdrop::TDataObject& data, dragdrop::KeyState, int x, int y,
                         dragdrop::TDragDropEffect& effect) {
        // The data is read here, once; a failed read sets deNone so the source shows no drop.
        if (!DragEntered(ReadDropData(data), x, y))
            effect = dragdrop::deNone;
    };
    OnDragOver = [this](dragdrop::KeyState, int x, int y, dragdrop::TDragDropEffect&) { DraggedOver(x, y); };
    OnDragLeave = [this] { DragLeft(); };
    // A drag that started here drops nothing: its tool moves the selection.
    OnDrop = [this](dragdrop::TDataObject&, dragdrop::KeyState, int x, int y, dragdrop::TDragDropEffect& effect) {
        // std::exchange hands the entered data to the drop and empties entered_, so it cannot be
        // placed twice; an own drag passes an empty Read, which only ends the preview and reports
        // the drop.
        if (!DropElements(Dragging() ? Read{} : std::exchange(entered_, {}), x, y))
            effect = dragdrop::deNone;
    };
    // The view's own drags show the move cursor.
    OnGiveFeedback = [this](dragdrop::TDragDropEffect, com::HRESULT&) {
        view_.setCursor(ViewCursor(crMoveAll));
    };
    SetControl(&view_);
}

TElementDragDrop::~TElementDragDrop() = default;

void TElementDragDrop::DragSelection(const TCADPoint& startPoint) {
    // A copy of the selection's items goes to the data object; nothing starts while editing is
    // disabled, nothing is selected or a drag is running.
    const std::vector<TElement*> selected = service_.Selection().Items();
    if (!service_.GetEnabledEdit() || selected.empty() || Dragging())
        return;
    StartDrag(std::make_shared<TElementDataObject>(view_, startPoint, selected));
}

bool TElementDragDrop::DropAccept(const dragdrop::TDataObject& data) const {
    // Accepts only while editing is enabled and the data offers the elements or the templet
    // format.
    return service_.GetEnabledEdit() &&
           (Offers(data, dragdrop::InitElementsFormatEtc()) || Offers(data, dragdrop::InitTempletFormatEtc()));
}

bool TElementDragDrop::DragEntered(Read read, int x, int y) {
    view_.setCursor(ViewCursor(crMoveAll));
    // Clears what a previous drag left, so the tree and preview vectors start empty and stay
    // index-aligned.
    EndDragPreview();
    // Kept for the drop, damaged or not: the drop reads the same bytes.
    entered_ = std::move(read);
    const Read& data = entered_;
    dragFormat_ = data.Format;
    try {
        io::MemoryStream stream(data.Record);
        TElements list(&document_);
        // Any other format loads nothing, which leaves draggedTrees_ empty and refuses the drag
        // below.
        if (data.Format == dragdrop::CFElements())
            LoadElementsFromStream(stream, &document_, list, true);
        else if (data.Format == dragdrop::CFTempletElement())
            LoadTempletFromStream(stream, &document_, &list, true).release();
        for (TElement* element : list.Items())
            if (!element->GetParent())
                draggedTrees_.emplace_back(element);
        draggedAll_ = list.Items();
        // Snapping looks at the members' connection points itself.
        for (TElement* element : draggedAll_)
            if (!element->GetParent() || element->GetParent()->GetParent())
                draggedSnapped_.push_back(element);
    } catch (const std::exception&) {
        dragFormat_ = 0;
    }
    // No tree read, from damage, an empty record or another format: the format resets to 0 and the
    // drag is refused.
    if (draggedTrees_.empty()) {
        dragFormat_ = 0;
        return false;
    }
    dragStart_ = lastDragPoint_ = view_.WindowToWorld(x, y);
    const std::vector<TElement*> trees = TEditSession::Pointers(draggedTrees_);
    // Puts the trees' joint centre on the pointer plus the offset: centre (5, 5), pointer (20,
    // 10), offset (1, 0) move them by (16, 5).
    TEditSession::MoveTrees(trees, Plus(Minus(dragStart_, TEditSession::JointCentre(trees)), data.Offset));
    // One preview per tree, at the same index; DraggedOver pairs dragPreviews_[i] with trees[i].
    for (std::size_t i = 0; i < trees.size(); ++i)
        dragPreviews_.push_back(&overlay_.NewTempElement());
    return true;
}

void TElementDragDrop::DraggedOver(int x, int y) {
    // The last move's marks go every time; they are rebuilt below for the current position only.
    RemoveDragMarks();
    view_.setCursor(ViewCursor(crMoveAll));
    if (draggedTrees_.empty())
        return;
    const TCADPoint p = view_.WindowToWorld(x, y);
    TCADPoint step = Minus(p, lastDragPoint_);
    service_.SnapElements(draggedSnapped_, step);
    // SnapElements adjusts step in place, and the last point advances by the snapped step, not to
    // p: last (0, 0), p (3.2, 0), snapped (3, 0) leave it at (3, 0).
    lastDragPoint_ = Plus(lastDragPoint_, step);
    // Marks are made only while exactly one element is selected.
    const TElement* selected = service_.Selection().Count() == 1 ? service_.Selection().GetItem(0) : nullptr;
    // The way from the drag's start serves a two-port symbol's marks alone.
    std::optional<TCADPoint> total;
    if (selected && IsTwoPort(*selected)) {
        total = Minus(p, dragStart_);
        // The way from the start is snapped on its own, so the symbol's ends are tested where the
        // whole drag would put them.
        service_.SnapElements(draggedSnapped_, *total);
    }
    // Moved first, so the marks show where the preview is drawn.
    const std::vector<TElement*> trees = TEditSession::Pointers(draggedTrees_);
    TEditSession::MoveTrees(trees, step);
    // Connector-end marks when both ends meet connectors; otherwise the dragged connection points,
    // at zero offset because the trees already moved.
    if (selected && !(total && MarkConnectorEnds(*selected, *total)))
        MarkConnectionPoints(draggedAll_, {});
    for (std::size_t i = 0; i < trees.size(); ++i) {
        // A preview already shown is shifted by the step; one not yet shown is filled from its
        // tree.
        if (dragPreviews_[i]->shown)
            overlay_.MoveTempElement(*dragPreviews_[i], step);
        else
            overlay_.UpdateTempElement(trees[i], *dragPreviews_[i]);
    }
}

// A two-port symbol dropped onto connectors splits them.
bool TElementDragDrop::IsTwoPort(const TElement& element) {
    // Kind etElement, exactly two connection points and no connectors of its own.
    return element.GetKind() == etElement && element.GetConnectionPoints().GetCount() == 2 &&
           element.GetConnectors().Count() == 0;
}

// Marks both ends of the two-port symbol moved by total when each meets a
// connector; false, and no marks, otherwise.
bool TElementDragDrop::MarkConnectorEnds(const TElement& symbol, const TCADPoint& total) {
    const TCADPoint ends[2] = {ConnectionPoint(symbol, 0, total), ConnectionPoint(symbol, 1, total)};
    TCapturedElement first, second;
    // The second end is tested only when the first meets a connector; on failure no mark has been
    // added.
    if (!service_.CaptureConnector(ends[0], kDragAperture, first) || !service_.CaptureConnector(ends[1], kDragAperture, second))
        return false;
    for (const TCADPoint& end : ends)
        dragConnectionMarks_.push_back(overlay_.AddMark(overlay_.ConnectionMarkTemplate(), end));
    return true;
}

void TElementDragDrop::MarkConnectionPoints(const std::vector<TElement*>& elements, const TCADPoint& offset) {
    RemoveDragMarks();
    // The selection filter below applies to the elements format only; a templet drag marks
    // selected elements too.
    const bool elementsFormat = dragFormat_ == dragdrop::CFElements();
    for (const TElement* element : elements)
        for (int i = 0; i < element->GetConnectionPoints().GetCount(); ++i) {
            TCapturedElement record;
            if (!service_.CaptureConnectionPoint(ConnectionPoint(*element, i, offset), kDragAperture, record))
                continue;
            // A drag of the selection does not meet itself.
            if (elementsFormat && SelectedOrInside(service_.Selection(), record.Element))
                continue;
            dragConnectionMarks_.push_back(overlay_.AddMark(overlay_.ConnectionMarkTemplate(), record.Point));
        }
}

void TElementDragDrop::DragLeft() {
    // Repaints, removes the previews and empties entered_, so no data outlives a drag that left.
    view_.Refresh(false);
    EndDragPreview();
    entered_ = {};
}

bool TElementDragDrop::DropElements(const Read& data, int x, int y) {
    // The trees read at entry are freed first; the drop reads the record bytes again.
    EndDragPreview();
    bool read = true;
    if (!data.Record.empty()) {
        const TCADPoint w = Plus(view_.WindowToWorld(x, y), data.Offset);
        try {
            if (data.Format == dragdrop::CFElements())
                DropElementList(data.Record, w);
            else if (data.Format == dragdrop::CFTempletElement())
                Drop(data.Record, w);
        } catch (const std::exception&) {
            // A read error resets the format and makes the drop report deNone.
            dragFormat_ = 0;
            read = false;
        }
    }
    if (service_.OnElementsDropped)
        service_.OnElementsDropped(service_, view_, x, y);
    return read;
}

// The list lands snapped with the centre of its extent on w, grouped when it
// holds several trees.
void TElementDragDrop::DropElementList(std::span<const std::uint8_t> record, const TCADPoint& w) {
    // Nothing is placed when editing is disabled or no tree is read.
    std::vector<std::unique_ptr<TElement>> trees = service_.ReadElements(record);
    if (!service_.GetEnabledEdit() || trees.empty())
        return;
    const std::vector<TElement*> pointers = TEditSession::Pointers(trees);
    const TCADPoint offset = Minus(w, TEditSession::JointCentre(pointers));
    TCADPoint snapped = offset;
    service_.SnapElements(pointers, snapped);
    // The snap correction is added to w: w (10, 10), offset (4, 4) snapped to (5, 4) loads at (11,
    // 10).
    service_.LoadElements(std::move(trees), Plus(w, Minus(snapped, offset)));
    if (service_.Selection().Count() > 1)
        service_.Combination();
    view_.setFocus();
}

void TElementDragDrop::RemoveDragMarks() {
    for (TMarkHandle mark : dragConnectionMarks_)
        overlay_.RemoveMark(mark);
    dragConnectionMarks_.clear();
}

// Never fails: a preview that could not be erased must not block the next drag.
void TElementDragDrop::EndDragPreview() noexcept {
    try {
        RemoveDragMarks();
        for (TEditTempElement* holder : dragPreviews_) {
            overlay_.UpdateTempElement(nullptr, *holder);
            overlay_.RemoveTempElement(*holder);
        }
    } catch (...) {
    }
    // Cleared outside the try so a failed erase leaves no state; the owning trees go last, after
    // the raw pointers into them.
    dragPreviews_.clear();
    draggedAll_.clear();
    draggedSnapped_.clear();
    draggedTrees_.clear();
}

} // namespace zor
