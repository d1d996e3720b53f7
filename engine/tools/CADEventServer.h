#pragma once

#include "tools/PointerEvent.h"
#include "view/CADView.h"

#include <functional>

namespace zor {

class TCADTool;
class TEditService;

// Stands between a view and the handlers its host installed there: every view
// event goes to the current tool first and then to the host's handler, which
// receives the world point as the tool left it (snapped). After a window paint
// the edit service's marks are drawn before the host's after-paint handler
// runs. The drops the edit service reports take the same way.
//
// Tools are not owned. The server takes over the view's handlers and the edit
// service's drop handler when it is made and gives them back when it goes,
// without deactivating the current tool. Both must outlive it.
class TCADEventServer {
public:
    TCADEventServer(TCADView& view, TEditService& editService);
    ~TCADEventServer();
    TCADEventServer(const TCADEventServer&) = delete;
    TCADEventServer& operator=(const TCADEventServer&) = delete;

    TCADTool* GetCurrentTool() const { return currentTool_; }
    // Deactivates the current tool, then makes the tool (none: no tool)
    // current and activates it.
    void SetCurrTool(TCADTool* tool);
    // The current tool is detached before its Deactivate runs, so a switch
    // that Deactivate causes finds no tool to deactivate twice; a tool made
    // current from inside Deactivate goes as well.
    void ClearTool();

private:
    // The view's fifteen event handlers.
    struct THandlers {
        TCADView::TMouseEvent mouseEnter;
        TCADView::TMouseEvent mouseLeave;
        TCADView::TKeyEvent keyUp;
        TCADView::TKeyEvent keyDown;
        TCADView::TKeyEvent keyPress;
        TCADView::TMouseEvent mouseUp;
        TCADView::TMouseMoveEvent mouseMove;
        TCADView::TMouseEvent mouseDown;
        TCADView::TMouseEvent mouseDBClick;
        TCADView::TMouseEvent mouseClick;
        TCADView::TMouseWheelEvent mouseWheel;
        TCADView::TAfterPaint afterPaint;
        TCADView::TNotifyEvent afterRefresh;
        TCADView::TViewChanged changed;
        TCADView::TNotifyEvent hint;
    };
    using TDropEvent = std::function<void(TEditService& sender, TCADView& view, int x, int y)>;
    // A tool's mouse operation, as the server calls it.
    using TToolMouse = void (TCADTool::*)(TPointerEvent&);
    using TToolKey = void (TCADTool::*)(TCADView*, std::uint16_t&, TShiftState);

    void HookView();
    void UnhookView();
    TCADView::TMouseEvent RouteMouse(TToolMouse toolEvent, TPointerKind kind, const TCADView::TMouseEvent& host);
    TCADView::TKeyEvent RouteKey(TToolKey toolEvent, const TCADView::TKeyEvent& host);
    void DblClick(TCADView* sender, TMouseButton button, TShiftState shift, int x, int y, double worldX, double worldY,
                  double worldZ);
    void MouseMove(TCADView* sender, TShiftState shift, int x, int y, double worldX, double worldY, double worldZ);
    void MouseWheel(TCADView* sender, TShiftState shift, int wheelDelta, const TPoint& mousePos, bool& handled);
    void AfterPaint(TCADView* sender, double xLow, double yLow, double xHigh, double yHigh);
    void ElementsDropped(TEditService& sender, TCADView& view, int x, int y);

    TCADView& view_;
    TEditService& editService_;
    TCADTool* currentTool_ = nullptr;
    THandlers saved_;
    TDropEvent savedDrop_;
};

} // namespace zor
