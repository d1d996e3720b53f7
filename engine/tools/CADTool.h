#pragma once

#include "editing/service/MarkPoint.h"
#include "model/math/CADTypes.h"
#include "tools/PointerEvent.h"
#include "view/InputRecords.h"

#include <cstdint>
#include <string>

namespace zor {

class TCADEventServer;
class TCADView;
class TEditService;

// One way of working with the mouse and keys on a view. The event server hands
// every view event to the current tool before the host sees it; a mouse
// operation may change the world point, and the host receives what the tool
// left there. The base snaps the pointer (showing a snap mark), moves the
// rulers' markers and zooms by the wheel; tools override what they need.
//
// Tools live as long as their owner keeps them and keep their state between
// activations. Nothing but GetToolName may be called before the first
// Activate. A host may switch tools from inside a tool's handler, so Activate
// and Deactivate come nested and repeated: Activate on an active tool and
// Deactivate on an inactive one change nothing, and overrides keep to that by
// looking at IsActive before they call the base.
class TCADTool {
public:
    TCADTool() = default;
    virtual ~TCADTool() = default;
    TCADTool(const TCADTool&) = delete;
    TCADTool& operator=(const TCADTool&) = delete;

    // The name a host selects the tool by: "T" and the tool's name.
    virtual std::string GetToolName() const = 0;
    virtual void KeyDown(TCADView* sender, std::uint16_t& key, TShiftState shift);
    virtual void KeyPress(TCADView* sender, std::uint16_t& key, TShiftState shift);
    virtual void KeyUp(TCADView* sender, std::uint16_t& key, TShiftState shift);
    virtual void MouseClick(TPointerEvent& event);
    virtual void MouseDblClick(TPointerEvent& event);
    virtual void MouseDown(TPointerEvent& event);
    virtual void MouseEnter(TPointerEvent& event);
    virtual void MouseLeave(TPointerEvent& event);
    virtual void MouseMove(TPointerEvent& event);
    virtual void MouseUp(TPointerEvent& event);
    // Whole steps of 120 zoom the view, in for positive deltas.
    virtual void MouseWheel(TCADView* sender, TShiftState shift, int wheelDelta, const TPoint& mousePos, bool& handled);
    // The end of every drop on the view; X, Y window pixels of the drop.
    virtual void ElementsDropped(TEditService& sender, TCADView& view, int x, int y);
    // True keeps the double click from the host.
    virtual bool HandlesDblClick() const;
    virtual void Activate(TEditService& editService);
    virtual void Deactivate();
    // Runs once each time a host selects the tool by name.
    virtual void Execute();

    // Moves the point onto what snapping catches and shows the snap mark
    // there; nothing while SnapOff.
    void SnapPoint(double& worldX, double& worldY);
    // Takes the snap mark off the view.
    void RemoveSnapMark();

    TCADEventServer* GetEventServer() const { return eventServer_; }
    void SetEventServer(TCADEventServer* server) { eventServer_ = server; }
    // None before the first Activate.
    TEditService* GetEditService() const { return editService_; }
    bool IsActive() const { return active_; }
    TMarkHandle GetSnapMark() const { return snapMark_; }
    bool GetSnapOff() const { return snapOff_; }
    void SetSnapOff(bool value) { snapOff_ = value; }
    bool GetMarkOff() const { return markOff_; }
    void SetMarkOff(bool value) { markOff_ = value; }

private:
    TCADEventServer* eventServer_ = nullptr;
    TMarkHandle snapMark_ = kNoMark;
    TEditService* editService_ = nullptr;
    bool snapOff_ = false;
    bool markOff_ = false;
    bool active_ = false;
};

} // namespace zor
