// The paint box's notifications as the view's events.

#include "view/CADView.h"

#include "view/render/CADViewPort.h"

namespace zor {

// Only when a handler is set are the pixel coordinates mapped to the world, and the handler gets
// both the pixel and the world position.
void TCADView::MouseEvent(const TMouseEvent& event, TMouseButton button, const TMouseRecord& mouse) {
    if (!event)
        return;
    const TCADPoint world = DeviceToWorld(mouse.X, mouse.Y);
    event(this, button, mouse.Shift, mouse.X, mouse.Y, world.X, world.Y, world.Z);
}

// The handler gets the key and the shift state, not the record itself.
void TCADView::KeyEvent(const TKeyEvent& event, TKeyRecord& key) {
    if (event)
        event(this, key.Key, key.Shift);
}

void TCADView::ConnectNotifications() {
    // The clip becomes left, top, right, bottom, with right and bottom just past the edge: a clip
    // at (10, 20) sized 30 by 40 gives 10, 20, 40, 60.
    AfterPaint = [this](const QRect& clip) {
        if (OnViewAfterPaint)
            OnViewAfterPaint(this, clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height());
    };
    // The handler is captured by reference to the view's member, so a handler set after this call
    // is the one that gets called.
    const auto mouse = [this](const TMouseEvent& event, TMouseButton button) {
        return [this, &event, button](const TMouseRecord& m) { MouseEvent(event, button, m); };
    };
    // Click, enter and leave carry no button of their own and report the left one.
    MouseClick = mouse(OnViewMouseClick, mbLeft);
    MouseEnter = mouse(OnViewMouseEnter, mbLeft);
    MouseLeave = mouse(OnViewMouseLeave, mbLeft);
    MouseMove = [this](const TMouseRecord& m) {
        if (!OnViewMouseMove)
            return;
        const TCADPoint world = DeviceToWorld(m.X, m.Y);
        OnViewMouseMove(this, m.Shift, m.X, m.Y, world.X, world.Y, world.Z);
    };
    MouseHover = [this](const QPoint&) {
        if (OnViewHint)
            OnViewHint(this);
    };
    RightButtonDown = mouse(OnViewMouseDown, mbRight);
    LeftButtonDown = mouse(OnViewMouseDown, mbLeft);
    RightButtonUp = mouse(OnViewMouseUp, mbRight);
    LeftButtonUp = mouse(OnViewMouseUp, mbLeft);
    RightButtonDblClick = mouse(OnViewMouseDBClick, mbRight);
    LeftButtonDblClick = mouse(OnViewMouseDBClick, mbLeft);
    // Whatever the handler writes to the handled flag is not read here.
    MouseWheel = [this](TShiftState shift, int x, int y, int wheelDelta) {
        if (!OnViewMouseWheel)
            return;
        bool handled = false;
        OnViewMouseWheel(this, shift, wheelDelta, TPoint{x, y}, handled);
    };
    KeyDown = [this](TKeyRecord& key) { KeyEvent(OnViewKeyDown, key); };
    KeyUp = [this](TKeyRecord& key) { KeyEvent(OnViewKeyUp, key); };
    KeyPress = [this](TKeyRecord& key) { KeyEvent(OnViewKeyPress, key); };
    // A moved scroll bar comes back as a new view centre.
    HorzScrollBar().OnScroll = [this](int position) { HorzScrolled(position); };
    VertScrollBar().OnScroll = [this](int position) { VertScrolled(position); };
}

} // namespace zor
