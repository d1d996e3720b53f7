/*
 * Routes each pointer, key, wheel and drop event of one view to the current tool first, then to
 * the handler that was installed before, so that handler sees any world point the tool changed.
 * The constructor swaps in routing lambdas and keeps the previous handlers in saved_ and
 * savedDrop_; the destructor puts them back. The routers read currentTool_ at each call, so a tool
 * switch takes effect on the next event without rehooking. ClearTool deactivates whatever is
 * current until nothing is, and SetCurrTool then attaches and activates the new tool.
 */
#include "tools/CADEventServer.h"

#include "editing/service/EditService.h"
#include "tools/CADTool.h"

#include <utility>

namespace zor {

TCADEventServer::TCADEventServer(TCADView& view, TEditService& editService) : view_(view), editService_(editService) {
    // Moved out before the new handler is assigned, so ElementsDropped can still forward to it.
    savedDrop_ = std::move(editService.OnElementsDropped);
    editService.OnElementsDropped = [this](TEditService& sender, TCADView& target, int x, int y) {
        ElementsDropped(sender, target, x, y);
    };
    HookView();
}

TCADEventServer::~TCADEventServer() {
    UnhookView();
    // The current tool is neither deactivated nor detached here.
    editService_.OnElementsDropped = std::move(savedDrop_);
}

void TCADEventServer::SetCurrTool(TCADTool* tool) {
    ClearTool();
    if (!tool)
        return;
    // Made current before Activate runs, so events raised during activation already reach it, and
    // a switch from inside Activate deactivates it.
    currentTool_ = tool;
    tool->SetEventServer(this);
    tool->Activate(editService_);
}

void TCADEventServer::ClearTool() {
    // A host may switch tools from inside Deactivate; whatever it made
    // current goes too, so the caller's choice is the one that stays.
    while (TCADTool* tool = std::exchange(currentTool_, nullptr))
        tool->Deactivate();
}

void TCADEventServer::HookView() {
    TCADView& v = view_;
    // All fifteen originals are copied before any is overwritten; the routers below hold
    // references into saved_, so they call whatever it holds when an event arrives.
    saved_ = THandlers{v.OnViewMouseEnter,   v.OnViewMouseLeave, v.OnViewKeyUp,      v.OnViewKeyDown,
                       v.OnViewKeyPress,     v.OnViewMouseUp,    v.OnViewMouseMove,  v.OnViewMouseDown,
                       v.OnViewMouseDBClick, v.OnViewMouseClick, v.OnViewMouseWheel, v.OnViewAfterPaint,
                       v.OnViewAfterRefresh, v.OnViewChanged,    v.OnViewHint};
    v.OnViewMouseEnter = RouteMouse(&TCADTool::MouseEnter, TPointerKind::Enter, saved_.mouseEnter);
    v.OnViewMouseLeave = RouteMouse(&TCADTool::MouseLeave, TPointerKind::Leave, saved_.mouseLeave);
    v.OnViewKeyUp = RouteKey(&TCADTool::KeyUp, saved_.keyUp);
    v.OnViewKeyDown = RouteKey(&TCADTool::KeyDown, saved_.keyDown);
    v.OnViewKeyPress = RouteKey(&TCADTool::KeyPress, saved_.keyPress);
    v.OnViewMouseUp = RouteMouse(&TCADTool::MouseUp, TPointerKind::Up, saved_.mouseUp);
    v.OnViewMouseMove = [this](TCADView* sender, TShiftState shift, int x, int y, double wx, double wy, double wz) {
        MouseMove(sender, shift, x, y, wx, wy, wz);
    };
    v.OnViewMouseDown = RouteMouse(&TCADTool::MouseDown, TPointerKind::Down, saved_.mouseDown);
    v.OnViewMouseDBClick = [this](TCADView* sender, TMouseButton button, TShiftState shift, int x, int y, double wx,
                                  double wy, double wz) { DblClick(sender, button, shift, x, y, wx, wy, wz); };
    v.OnViewMouseClick = RouteMouse(&TCADTool::MouseClick, TPointerKind::Click, saved_.mouseClick);
    v.OnViewMouseWheel = [this](TCADView* sender, TShiftState shift, int delta, const TPoint& pos, bool& handled) {
        MouseWheel(sender, shift, delta, pos, handled);
    };
    v.OnViewAfterPaint = [this](TCADView* sender, double xLow, double yLow, double xHigh, double yHigh) {
        AfterPaint(sender, xLow, yLow, xHigh, yHigh);
    };
    // These concern no tool.
    v.OnViewAfterRefresh = saved_.afterRefresh;
    v.OnViewChanged = saved_.changed;
    v.OnViewHint = saved_.hint;
}

void TCADEventServer::UnhookView() {
    TCADView& v = view_;
    // Once these run, no router of this server is left on the view, so the references the routers
    // held into saved_ are no longer used.
    v.OnViewMouseEnter = std::move(saved_.mouseEnter);
    v.OnViewMouseLeave = std::move(saved_.mouseLeave);
    v.OnViewKeyUp = std::move(saved_.keyUp);
    v.OnViewKeyDown = std::move(saved_.keyDown);
    v.OnViewKeyPress = std::move(saved_.keyPress);
    v.OnViewMouseUp = std::move(saved_.mouseUp);
    v.OnViewMouseMove = std::move(saved_.mouseMove);
    v.OnViewMouseDown = std::move(saved_.mouseDown);
    v.OnViewMouseDBClick = std::move(saved_.mouseDBClick);
    v.OnViewMouseClick = std::move(saved_.mouseClick);
    v.OnViewMouseWheel = std::move(saved_.mouseWheel);
    v.OnViewAfterPaint = std::move(saved_.afterPaint);
    v.OnViewAfterRefresh = std::move(saved_.afterRefresh);
    v.OnViewChanged = std::move(saved_.changed);
    v.OnViewHint = std::move(saved_.hint);
}

// The host receives the world point as the tool left it.
TCADView::TMouseEvent TCADEventServer::RouteMouse(TToolMouse toolEvent, TPointerKind kind,
                                                  const TCADView::TMouseEvent& host) {
    return [this, toolEvent, kind, &host](TCADView* sender, TMouseButton button, TShiftState shift, int x, int y,
                                          double worldX, double worldY, double worldZ) {
        TPointerEvent event{sender, kind, button, shift, {x, y}, {worldX, worldY, worldZ}};
        // currentTool_ is read once, so a tool switch made inside the tool's handler still lets
        // this event reach the host.
        if (TCADTool* tool = currentTool_)
            (tool->*toolEvent)(event);
        // The host gets the pixels as sent and the world point as the tool left it: a tool
        // snapping (10.4, 5.1) to (10, 5) passes 10, 5.
        if (host)
            host(sender, button, shift, x, y, event.World.X, event.World.Y, event.World.Z);
    };
}

// The tool and the host share the key, so a key the tool changes reaches the host changed.
TCADView::TKeyEvent TCADEventServer::RouteKey(TToolKey toolEvent, const TCADView::TKeyEvent& host) {
    return [this, toolEvent, &host](TCADView* sender, std::uint16_t& key, TShiftState shift) {
        // Without a tool the host still gets the key as the view sent it.
        if (TCADTool* tool = currentTool_)
            (tool->*toolEvent)(sender, key, shift);
        if (host)
            host(sender, key, shift);
    };
}

void TCADEventServer::DblClick(TCADView* sender, TMouseButton button, TShiftState shift, int x, int y, double worldX,
                               double worldY, double worldZ) {
    // Asked before the tool's own handling, which may end the figure that
    // makes the tool keep the double click.
    TPointerEvent event{sender, TPointerKind::DblClick, button, shift, {x, y}, {worldX, worldY, worldZ}};
    // Without a tool, handled stays false and the host always gets the double click.
    bool handled = false;
    if (TCADTool* tool = currentTool_) {
        handled = tool->HandlesDblClick();
        tool->MouseDblClick(event);
    }
    if (!handled && saved_.mouseDBClick)
        saved_.mouseDBClick(sender, button, shift, x, y, event.World.X, event.World.Y, event.World.Z);
}

void TCADEventServer::MouseMove(TCADView* sender, TShiftState shift, int x, int y, double worldX, double worldY,
                                double worldZ) {
    // mbLeft is fixed here; a move reports its buttons in shift only.
    TPointerEvent event{sender, TPointerKind::Move, mbLeft, shift, {x, y}, {worldX, worldY, worldZ}};
    if (TCADTool* tool = currentTool_)
        tool->MouseMove(event);
    if (saved_.mouseMove)
        saved_.mouseMove(sender, shift, x, y, event.World.X, event.World.Y, event.World.Z);
}

void TCADEventServer::MouseWheel(TCADView* sender, TShiftState shift, int wheelDelta, const TPoint& mousePos,
                                 bool& handled) {
    // Tool and host share this copy and the handled flag; the host runs even when the tool set
    // handled.
    TPoint pos = mousePos;
    if (TCADTool* tool = currentTool_)
        tool->MouseWheel(sender, shift, wheelDelta, pos, handled);
    if (saved_.mouseWheel)
        saved_.mouseWheel(sender, shift, wheelDelta, pos, handled);
}

void TCADEventServer::AfterPaint(TCADView* sender, double xLow, double yLow, double xHigh, double yHigh) {
    // Marks are painted first, so whatever the host draws after painting lands over them.
    editService_.PaintMarks();
    if (saved_.afterPaint)
        saved_.afterPaint(sender, xLow, yLow, xHigh, yHigh);
}

void TCADEventServer::ElementsDropped(TEditService& sender, TCADView& view, int x, int y) {
    // Same order as view events: the tool, then the drop handler saved at construction.
    if (TCADTool* tool = currentTool_)
        tool->ElementsDropped(sender, view, x, y);
    if (savedDrop_)
        savedDrop_(sender, view, x, y);
}

} // namespace zor
