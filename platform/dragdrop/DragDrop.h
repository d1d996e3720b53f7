#pragma once

#include "dragdrop/DataObject.h"
#include "dragdrop/DragDropCodes.h"
#include "dragdrop/DragDropEffect.h"

#include <functional>
#include <memory>

namespace zor::dragdrop {

// Makes one window a drop target and starts drags from it, in terms of
// events. This part knows no window system: the drop target's entry points
// are called by whatever delivers the drag (a widget adapter, or a test), and
// the drag loop itself is RunDrag's.
//
// Every entry point catches every exception from a handler and answers
// E_UNEXPECTED, so nothing escapes into the event dispatch and the next drag
// starts clean.
class TDragDrop {
public:
    using TQueryDropEvent = std::function<void(TDataObject& data, bool& accept)>;
    using TDragEnterEvent =
        std::function<void(TDataObject& data, KeyState keys, int x, int y, TDragDropEffect& effect)>;
    using TDragOverEvent = std::function<void(KeyState keys, int x, int y, TDragDropEffect& effect)>;
    using TDragLeaveEvent = std::function<void()>;
    using TDropEvent = TDragEnterEvent;
    using TQueryContinueDragEvent = std::function<void(bool escapePressed, KeyState keys, HRESULT& result)>;
    using TGiveFeedbackEvent = std::function<void(TDragDropEffect effect, HRESULT& result)>;

    TDragDrop() = default;
    virtual ~TDragDrop() = default;
    TDragDrop(const TDragDrop&) = delete;
    TDragDrop& operator=(const TDragDrop&) = delete;

    // Asked when a drag enters; accept starts true.
    TQueryDropEvent OnQueryDrop;
    TDragEnterEvent OnDragEnter;
    TDragOverEvent OnDragOver;
    TDragLeaveEvent OnDragLeave;
    TDropEvent OnDrop;
    // Asked by the drag source during this component's own drags.
    TQueryContinueDragEvent OnQueryContinueDrag;
    TGiveFeedbackEvent OnGiveFeedback;

    // True while StartDrag runs.
    bool Dragging() const { return dragging_; }

    // Drags data, offering copy only, until the drop or the cancel. Dragging
    // is reset also when the drag throws. Without data nothing is dragged.
    void StartDrag(const std::shared_ptr<TDataObject>& data);

    // The drop target. x and y are client pixels of the window. The effect
    // goes in as what the source allows and comes back as what the target does.
    HRESULT DragEnter(TDataObject& data, KeyState keys, int x, int y, DropEffects& effect);
    HRESULT DragOver(KeyState keys, int x, int y, DropEffects& effect);
    HRESULT DragLeave();
    // Reads the data (DropData) only for drags that did not start here; a drop
    // of this component's own drag reaches OnDrop alone.
    HRESULT Drop(TDataObject& data, KeyState keys, int x, int y, DropEffects& effect);

    // The drag source, during this component's own drags.
    HRESULT QueryContinueDrag(bool escapePressed, KeyState keys);
    HRESULT GiveFeedback(DropEffects effect);

protected:
    // Reads dropped data; nothing here.
    virtual void DropData(TDataObject& data, KeyState keys, int x, int y, TDragDropEffect& effect);
    // Runs the drag loop and answers the effect of the drop, none when there
    // was no drop. Nothing here: there is no window system to drag in.
    virtual DropEffects RunDrag(const std::shared_ptr<TDataObject>& data, DropEffects allowed);

private:
    bool dragging_ = false;
};

} // namespace zor::dragdrop
