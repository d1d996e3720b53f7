/*
 * Turns drop-target and drag-source calls into the optional handler events of TDragDrop, supplying
 * default effects and results and running each handler through Guarded. StartDrag marks the
 * component as dragging while RunDrag runs. Drop uses that mark to skip DropData for the
 * component's own drags.
 */
#include "dragdrop/DragDrop.h"

#include "base/FlagScope.h"

namespace zor::dragdrop {

namespace {

// Runs a handler; what it throws becomes the answer.
template <typename Handler>
HRESULT Guarded(Handler&& handler) {
    try {
        // Output parameters the handler already set are kept when it throws, but the caller gets
        // E_UNEXPECTED.
        handler();
        return com::S_OK;
    } catch (...) {
        return com::E_UNEXPECTED;
    }
}

} // namespace

void TDragDrop::StartDrag(const std::shared_ptr<TDataObject>& data) {
    TFlagScope dragging(dragging_);
    // The effect RunDrag answers is not used here.
    if (data)
        RunDrag(data, DROPEFFECT_COPY);
}

HRESULT TDragDrop::DragEnter(TDataObject& data, KeyState keys, int x, int y, DropEffects& effect) {
    return Guarded([&] {
        bool accept = true;
        if (OnQueryDrop)
            OnQueryDrop(data, accept);
        if (!accept) {
            effect = DROPEFFECT_NONE;
            return;
        }
        // The incoming effect is overwritten with copy whatever the source allowed. A handler
        // starts from deCopy and its choice replaces it.
        effect = DROPEFFECT_COPY;
        if (OnDragEnter) {
            TDragDropEffect chosen = deCopy;
            OnDragEnter(data, keys, x, y, chosen);
            effect = DropEffectFromEffect(chosen);
        }
    });
}

HRESULT TDragDrop::DragOver(KeyState keys, int x, int y, DropEffects& effect) {
    return Guarded([&] {
        effect = DROPEFFECT_COPY;
        if (OnDragOver) {
            TDragDropEffect chosen = deCopy;
            OnDragOver(keys, x, y, chosen);
            effect = DropEffectFromEffect(chosen);
        }
    });
}

HRESULT TDragDrop::DragLeave() {
    return Guarded([&] {
        if (OnDragLeave)
            OnDragLeave();
    });
}

HRESULT TDragDrop::Drop(TDataObject& data, KeyState keys, int x, int y, DropEffects& effect) {
    return Guarded([&] {
        effect = DROPEFFECT_COPY;
        TDragDropEffect chosen = deCopy;
        // DropData runs before OnDrop and may change chosen, which OnDrop then sees.
        if (!dragging_)
            DropData(data, keys, x, y, chosen);
        if (OnDrop)
            OnDrop(data, keys, x, y, chosen);
        effect = DropEffectFromEffect(chosen);
    });
}

HRESULT TDragDrop::QueryContinueDrag(bool escapePressed, KeyState keys) {
    // The default answer: escape cancels, a held left button continues, and a released one drops.
    // The handler may replace it.
    HRESULT result = escapePressed ? DRAGDROP_S_CANCEL : (keys & MK_LBUTTON) ? com::S_OK : DRAGDROP_S_DROP;
    const HRESULT answer = Guarded([&] {
        if (OnQueryContinueDrag)
            OnQueryContinueDrag(escapePressed, keys, result);
    });
    // A throwing handler's E_UNEXPECTED wins over any result it set.
    return com::Failed(answer) ? answer : result;
}

HRESULT TDragDrop::GiveFeedback(DropEffects effect) {
    // S_OK: the source has set the cursor itself.
    HRESULT result = com::S_OK;
    const HRESULT answer = Guarded([&] {
        if (OnGiveFeedback)
            OnGiveFeedback(EffectFromDropEffect(effect), result);
    });
    return com::Failed(answer) ? answer : result;
}

void TDragDrop::DropData(TDataObject&, KeyState, int, int, TDragDropEffect&) {}

DropEffects TDragDrop::RunDrag(const std::shared_ptr<TDataObject>&, DropEffects) {
    return DROPEFFECT_NONE;
}

} // namespace zor::dragdrop
