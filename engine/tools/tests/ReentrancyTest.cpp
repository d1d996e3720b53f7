// Hosts switch tools from inside a tool's handlers: the drawing window returns
// to its select tool after every add.

#include "support/GestureDriver.h"
#include "ToolFixture.h"

#include "model/document/AnnounceListener.h"
#include "tools/select/SelectTool.h"

using namespace zor;
using namespace zor::test;

namespace {

using Log = std::vector<std::string>;

// Adds a box on release, as a drawing tool does, and keeps working with its
// own state after the add.
class BoxTool : public LoggingTool {
public:
    BoxTool(Log& log) : LoggingTool(log, "box") {}

    void MouseDown(TPointerEvent& event) override {
        LoggingTool::MouseDown(event);
        pending_ = Box(event.World.X, event.World.Y, event.World.X + 10, event.World.Y + 10);
        holder_ = &GetEditService()->NewTempElement();
        GetEditService()->UpdateTempElement(pending_.get(), *holder_);
    }
    void MouseUp(TPointerEvent& event) override {
        LoggingTool::MouseUp(event);
        if (!pending_)
            return;
        // The add may switch tools, which deactivates this one and resets
        // what it owns; the pointers are read again afterwards.
        added = GetEditService()->AddElement(std::move(pending_), "add", false);
        if (holder_)
            GetEditService()->UpdateTempElement(nullptr, *holder_);
        pending_.reset();
    }
    void Deactivate() override {
        const bool wasActive = IsActive();
        LoggingTool::Deactivate();
        if (!wasActive || !holder_)
            return;
        GetEditService()->UpdateTempElement(nullptr, *holder_);
        GetEditService()->RemoveTempElement(*holder_);
        holder_ = nullptr;
        pending_.reset();
    }

    TElement* added = nullptr;

private:
    std::unique_ptr<TElement> pending_;
    TEditTempElement* holder_ = nullptr;
};

TEST_F(ToolTest, AHostSwitchingToolsInsideTheAddNoticeOfAToolsReleaseIsSafe) {
    BoxTool box(log);
    LoggingTool select(log, "select");
    TAnnounceListener announced(service->Document().Notices(), [&](TElement&) { server->SetCurrTool(&select); });
    server->SetCurrTool(&box);
    log.clear();

    view.OnViewMouseDown(&view, mbLeft, 0, 10, 20, 1, 2, 0);
    view.OnViewMouseUp(&view, mbLeft, 0, 10, 20, 1, 2, 0);

    ASSERT_NE(box.added, nullptr);
    EXPECT_EQ(Listed(box.added), 1);
    EXPECT_EQ(server->GetCurrentTool(), &select);
    EXPECT_FALSE(box.IsActive());
    EXPECT_TRUE(select.IsActive());
    // The host still sees the release, after the switch.
    EXPECT_EQ(Inputs(), (Log{"box:MouseDown", "host:MouseDown", "box:MouseUp", "box:Deactivate", "select:Activate",
                             "host:MouseUp"}));
    // The next press goes to the new tool.
    view.OnViewMouseDown(&view, mbLeft, 0, 10, 20, 1, 2, 0);
    EXPECT_EQ(Inputs().end()[-2], "select:MouseDown");
}

TEST_F(ToolTest, AHostSwitchingToolsFromTheHostsReleaseHandlerIsSafe) {
    BoxTool box(log);
    LoggingTool select(log, "select");
    server.reset();
    view.OnViewMouseUp = [&](TCADView*, TMouseButton, TShiftState, int, int, double, double, double) {
        server->SetCurrTool(&select);
    };
    server = std::make_unique<TCADEventServer>(view, *service);
    server->SetCurrTool(&box);
    view.OnViewMouseDown(&view, mbLeft, 0, 10, 20, 1, 2, 0);
    view.OnViewMouseUp(&view, mbLeft, 0, 10, 20, 1, 2, 0);
    EXPECT_EQ(server->GetCurrentTool(), &select);
    EXPECT_NE(box.added, nullptr);
}

TEST_F(ToolTest, SwitchesNestedInActivateOrDeactivateLeaveOneActiveTool) {
    LoggingTool a(log, "a");
    LoggingTool b(log, "b");
    LoggingTool c(log, "c");

    // The old tool's Deactivate switches to c; the switch asked for (b) wins.
    server->SetCurrTool(&a);
    a.onDeactivate = [&] { server->SetCurrTool(&c); };
    server->SetCurrTool(&b);
    EXPECT_EQ(server->GetCurrentTool(), &b);
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(c.IsActive());
    a.onDeactivate = nullptr;

    // The new tool's Activate switches on to c.
    a.onActivate = [&] { server->SetCurrTool(&c); };
    server->SetCurrTool(&a);
    EXPECT_EQ(server->GetCurrentTool(), &c);
    EXPECT_TRUE(c.IsActive());
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
}

TEST_F(ToolTest, AHostSwitchingToTheRealSelectToolInsideTheAddNoticeIsSafe) {
    BoxTool box(log);
    TSelectTool select;
    TAnnounceListener announced(service->Document().Notices(), [&](TElement&) { server->SetCurrTool(&select); });
    server->SetCurrTool(&box);
    GestureDriver driver(view);
    driver.Drag(driver.At(0, 0), driver.At(20, 10));
    ASSERT_NE(box.added, nullptr);
    EXPECT_EQ(server->GetCurrentTool(), &select);
    EXPECT_TRUE(select.IsActive());
    // The select tool works at once: a band around the new box picks it.
    driver.Drag(driver.At(-10, 20), driver.At(30, -10));
    EXPECT_TRUE(service->Selection().Contains(box.added));
    server->SetCurrTool(nullptr);
}

} // namespace
