/*
 * Builds a test base that adds an event server and logging host handlers to the view and edit
 * service from ServiceTest, and a LoggingTool that appends its own entries to the same log after
 * the base TCADTool has handled each operation. Host mouse handlers also store the last world
 * point, and key handlers the last key, in seen, which tests compare with what a tool passed on.
 * Tests read the log in order, or through Inputs() without repaint notices, to check which of tool
 * and host saw an event and when. The host is installed before the server is made, and TearDown
 * frees only the server.
 */
#pragma once

// A real view with its edit service and event server, host handlers that log
// what reaches them, and a tool that logs its operations.

#include "support/ServiceFixture.h"

#include "tools/CADEventServer.h"
#include "tools/CADTool.h"

#include <functional>
#include <string>
#include <vector>

namespace zor::test {

// Logs each operation after the base has run it.
class LoggingTool : public TCADTool {
public:
    // Keeps a reference to the shared log, which must outlive the tool.
    LoggingTool(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}

    std::string GetToolName() const override { return name_; }
    // After noting, the key is replaced by keyAfter, 0 unless a test sets it, so a test controls
    // the key left once the tool has had it.
    void KeyDown(TCADView* s, std::uint16_t& key, TShiftState shift) override {
        TCADTool::KeyDown(s, key, shift);
        Note("KeyDown");
        key = keyAfter;
    }
    void KeyPress(TCADView* s, std::uint16_t& key, TShiftState shift) override {
        TCADTool::KeyPress(s, key, shift);
        Note("KeyPress");
    }
    void KeyUp(TCADView* s, std::uint16_t& key, TShiftState shift) override {
        TCADTool::KeyUp(s, key, shift);
        Note("KeyUp");
    }
    void MouseClick(TPointerEvent& event) override {
        TCADTool::MouseClick(event);
        Note("MouseClick");
    }
    void MouseDblClick(TPointerEvent& event) override {
        TCADTool::MouseDblClick(event);
        Note("MouseDblClick");
    }
    void MouseDown(TPointerEvent& event) override {
        TCADTool::MouseDown(event);
        Note("MouseDown");
    }
    void MouseEnter(TPointerEvent& event) override {
        TCADTool::MouseEnter(event);
        Note("MouseEnter");
    }
    void MouseLeave(TPointerEvent& event) override {
        TCADTool::MouseLeave(event);
        Note("MouseLeave");
    }
    void MouseMove(TPointerEvent& event) override {
        TCADTool::MouseMove(event);
        Note("MouseMove");
    }
    // The hook runs after the entry, so anything it does is logged later.
    void MouseUp(TPointerEvent& event) override {
        TCADTool::MouseUp(event);
        Note("MouseUp");
        if (onMouseUp)
            onMouseUp();
    }
    void MouseWheel(TCADView* s, TShiftState sh, int delta, const TPoint& pos, bool& handled) override {
        TCADTool::MouseWheel(s, sh, delta, pos, handled);
        Note("MouseWheel");
    }
    void ElementsDropped(TEditService& sender, TCADView& view, int x, int y) override {
        TCADTool::ElementsDropped(sender, view, x, y);
        Note("ElementsDropped");
    }
    // Reports keepDblClick, false unless a test sets it.
    bool HandlesDblClick() const override { return keepDblClick; }
    // A repeated activation returns at once, so each activation is logged once.
    void Activate(TEditService& service) override {
        if (IsActive())
            return;
        TCADTool::Activate(service);
        Note("Activate");
        if (onActivate)
            onActivate();
    }
    // Likewise a no-op when the tool is not active.
    void Deactivate() override {
        if (!IsActive())
            return;
        TCADTool::Deactivate();
        // Taken after the base has deactivated: whether the server still named some current tool
        // at that moment.
        serverHadToolOnDeactivate = GetEventServer() && GetEventServer()->GetCurrentTool() != nullptr;
        Note("Deactivate");
        if (onDeactivate)
            onDeactivate();
    }

    std::uint16_t keyAfter = 0;
    bool keepDblClick = false;
    bool serverHadToolOnDeactivate = false;
    // Optional hooks, skipped while empty.
    std::function<void()> onMouseUp;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;

private:
    // Entries read "name:Operation", e.g. "select:MouseDown".
    void Note(const std::string& what) { log_.push_back(name_ + ":" + what); }

    std::vector<std::string>& log_;
    std::string name_;
};

class ToolTest : public ServiceTest {
protected:
    // What the host saw last: the world point of a mouse event, a key.
    struct HostSeen {
        // Zero until the host first sees an event.
        double x = 0;
        double y = 0;
        std::uint16_t key = 0;
    };

    // The host handlers are put on the view first, then the server is created over the view and
    // service.
    void SetUp() override {
        ServiceTest::SetUp();
        InstallHost();
        server = std::make_unique<TCADEventServer>(view, *service);
    }

    // Only the server is released here, ahead of the service and view it was made with.
    void TearDown() override { server.reset(); }

    void InstallHost() {
        // Mouse handlers ignore button, shift and pixel position, keeping only the world point.
        const auto mouse = [this](const std::string& name) {
            return [this, name](TCADView*, TMouseButton, TShiftState, int, int, double wx, double wy, double) {
                Host(name, wx, wy);
            };
        };
        const auto key = [this](const std::string& name) {
            // Key handlers record the key value as it reaches the host.
            return [this, name](TCADView*, std::uint16_t& k, TShiftState) {
                seen.key = k;
                log.push_back("host:" + name);
            };
        };
        view.OnViewMouseEnter = mouse("MouseEnter");
        view.OnViewMouseLeave = mouse("MouseLeave");
        view.OnViewMouseUp = mouse("MouseUp");
        view.OnViewMouseDown = mouse("MouseDown");
        view.OnViewMouseDBClick = mouse("MouseDBClick");
        view.OnViewMouseClick = mouse("MouseClick");
        view.OnViewKeyUp = key("KeyUp");
        view.OnViewKeyDown = key("KeyDown");
        view.OnViewKeyPress = key("KeyPress");
        view.OnViewMouseMove = [this](TCADView*, TShiftState, int, int, double wx, double wy, double) {
            Host("MouseMove", wx, wy);
        };
        // Wheel, paint, refresh, view-change and hint notices log only their names.
        view.OnViewMouseWheel = [this](TCADView*, TShiftState, int, const TPoint&, bool&) {
            log.push_back("host:MouseWheel");
        };
        view.OnViewAfterPaint = [this](TCADView*, double, double, double, double) { log.push_back("host:AfterPaint"); };
        view.OnViewAfterRefresh = [this](TCADView*) { log.push_back("host:AfterRefresh"); };
        view.OnViewChanged = [this](TCADView*, double, double, double, double, double, double) {
            log.push_back("host:Changed");
        };
        view.OnViewHint = [this](TCADView*) { log.push_back("host:Hint"); };
        // Drops come through the service, not the view.
        service->OnElementsDropped = [this](TEditService&, TCADView&, int, int) { log.push_back("host:Dropped"); };
    }

    // Every mouse notice the host gets overwrites seen.
    void Host(const std::string& name, double wx, double wy) {
        seen.x = wx;
        seen.y = wy;
        log.push_back("host:" + name);
    }

    // The log without the repaint notices that navigation and adds cause.
    std::vector<std::string> Inputs() const {
        // Only host:AfterRefresh and host:Changed are dropped; every other entry keeps its place
        // in order.
        std::vector<std::string> inputs;
        for (const std::string& entry : log)
            if (entry != "host:AfterRefresh" && entry != "host:Changed")
                inputs.push_back(entry);
        return inputs;
    }

    // One log for host and logging tools alike, so their relative order can be checked.
    std::vector<std::string> log;
    HostSeen seen;
    // Goes before the service and the view.
    std::unique_ptr<TCADEventServer> server;
};

} // namespace zor::test
