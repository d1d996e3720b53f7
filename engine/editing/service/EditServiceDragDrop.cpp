// The view as drop target and as drag source: the drop target's handlers and
// the drag of the selection.

#include "editing/service/EditService.h"
#include "editing/service/ElementDataObject.h"

#include "dragdrop/DragDropConst.h"
#include "view/CADView.h"
#include "view/ViewCursors.h"

namespace zor {

namespace {

// True when the data object says it can give the format; nothing is read.
bool Offers(const dragdrop::TDataObject& data, const dragdrop::FormatEtc& format) {
    return data.QueryGetData(format) == com::S_OK;
}

} // namespace

// Creates the drop target and wires its events to this service's handlers. The lambdas capture
// this, and the target lives in dropTarget_, which this service holds. SetDragRunner and
// DragSelection dereference dropTarget_, so this must run first.
void TEditService::BindDropTarget() {
    dropTarget_ = std::make_unique<TElementDragDrop>();
    TElementDragDrop& target = *dropTarget_;
    target.OnQueryDrop = [this](dragdrop::TDataObject& data, bool& accept) { accept = DropAccept(data); };
    target.OnDragEnter = [this](dragdrop::TDataObject& data, dragdrop::KeyState, int x, int y,
                                dragdrop::TDragDropEffect& effect) {
        // ReadDropData leaves Format at 0 when neither format could be read, and DragEnter then
        // refuses the drag.
        if (!DragEnter(TElementDragDrop::ReadDropData(data), x, y))
            effect = dragdrop::deNone;
    };
    target.OnDragOver = [this](dragdrop::KeyState, int x, int y, dragdrop::TDragDropEffect&) { DragOver(x, y); };
    target.OnDragLeave = [this] { DragLeave(); };
    target.OnDrop = [this](dragdrop::TDataObject&, dragdrop::KeyState, int x, int y,
                           dragdrop::TDragDropEffect& effect) {
        // The dropped data is handed over with the pointer position; the effect is cleared only
        // when DropElements returns false.
        if (!DropElements(dropTarget_->TakeDropped(), x, y))
            effect = dragdrop::deNone;
    };
    // The view's own drags show the move cursor.
    target.OnGiveFeedback = [this](dragdrop::TDragDropEffect, com::HRESULT&) {
        view_.setCursor(ScreenCursor(crMoveAll));
    };
    target.SetControl(&view_);
}

void TEditService::SetDragRunner(std::shared_ptr<dragdrop::DragRunner> runner) {
    dropTarget_->SetDragRunner(std::move(runner));
}

// Only one drag runs at a time: a call while a drag runs does nothing. The data object renders the
// selection now, so later changes to the selection do not reach the drop.
void TEditService::DragSelection(const TCADPoint& startPoint) {
    const std::vector<TElement*> selected = Selected();
    if (!enabledEdit_ || selected.empty() || dropTarget_->Dragging())
        return;
    dropTarget_->StartDrag(std::make_shared<TElementDataObject>(view_, startPoint, selected));
}

bool TEditService::DropAccept(const dragdrop::TDataObject& data) const {
    return enabledEdit_ &&
           (Offers(data, dragdrop::InitElementsFormatEtc()) || Offers(data, dragdrop::InitTempletFormatEtc()));
}

// Keeps the format of the entering data in dragFormat_; 0 means nothing readable was found.
bool TEditService::DragEnter(const TElementDragDrop::Read& data, int, int) {
    view_.setCursor(ScreenCursor(crMoveAll));
    dragFormat_ = data.Format;
    return data.Format != 0;
}

void TEditService::DragOver(int, int) {
    view_.setCursor(ScreenCursor(crMoveAll));
}

void TEditService::DragLeave() {
    view_.Refresh(false);
}

// The dropped record is not used here. The OnElementsDropped callback, if set, gets the service,
// the view and the window position.
bool TEditService::DropElements(const TElementDragDrop::Read&, int x, int y) {
    if (OnElementsDropped)
        OnElementsDropped(*this, view_, x, y);
    return true;
}

} // namespace zor
