// The event server between a real view, its tools and the host's handlers.

#include "support/GestureDriver.h"
#include "ToolFixture.h"

#include "editing/snap/SnapedRecord.h"
#include "view/CADRuler.h"

#include <QTest>

#include <cmath>

using namespace zor;
using namespace zor::test;

namespace {

using Log = std::vector<std::string>;

// One event: its name, a call that fires it on the view or the service, and the log expected while
// a tool is set.
struct RouteCase {
    const char* event;
    std::function<void(TCADView&, TEditService&)> fire;
    Log expected;
};

// Each view event and the drop, fired as the view fires them.
std::vector<RouteCase> RouteCases() {
    // Builds a firer from a pointer to a view event member. Every mouse event uses the left
    // button, pixel (10,20) and world (3.3,4.4), so tests can tell a snapped point from the raw
    // one.
    const auto mouse = [](TCADView::TMouseEvent TCADView::*event) {
        return [event](TCADView& v, TEditService&) { (v.*event)(&v, mbLeft, 0, 10, 20, 3.3, 4.4, 0); };
    };
    const auto key = [](TCADView::TKeyEvent TCADView::*event) {
        return [event](TCADView& v, TEditService&) {
            // Passed by reference, so a handler may replace the key, as the key check below relies
            // on.
            std::uint16_t k = 65;
            (v.*event)(&v, k, 0);
        };
    };
    // With a tool set, the tool logs with its "t:" prefix before the host. Paint, refresh, change
    // and hint reach only the host. Tool and host log the double click under different names.
    return {
        {"KeyDown", key(&TCADView::OnViewKeyDown), {"t:KeyDown", "host:KeyDown"}},
        {"KeyPress", key(&TCADView::OnViewKeyPress), {"t:KeyPress", "host:KeyPress"}},
        {"KeyUp", key(&TCADView::OnViewKeyUp), {"t:KeyUp", "host:KeyUp"}},
        {"MouseClick", mouse(&TCADView::OnViewMouseClick), {"t:MouseClick", "host:MouseClick"}},
        {"MouseDBClick", mouse(&TCADView::OnViewMouseDBClick), {"t:MouseDblClick", "host:MouseDBClick"}},
        {"MouseDown", mouse(&TCADView::OnViewMouseDown), {"t:MouseDown", "host:MouseDown"}},
        {"MouseEnter", mouse(&TCADView::OnViewMouseEnter), {"t:MouseEnter", "host:MouseEnter"}},
        {"MouseLeave", mouse(&TCADView::OnViewMouseLeave), {"t:MouseLeave", "host:MouseLeave"}},
        {"MouseMove",
         [](TCADView& v, TEditService&) { v.OnViewMouseMove(&v, 0, 10, 20, 3.3, 4.4, 0); },
         {"t:MouseMove", "host:MouseMove"}},
        {"MouseUp", mouse(&TCADView::OnViewMouseUp), {"t:MouseUp", "host:MouseUp"}},
        {"MouseWheel",
         [](TCADView& v, TEditService&) {
             // The wheel handler takes this flag by reference.
             bool handled = false;
             v.OnViewMouseWheel(&v, 0, 0, TPoint{1, 2}, handled);
         },
         {"t:MouseWheel", "host:MouseWheel"}},
        {"AfterPaint", [](TCADView& v, TEditService&) { v.OnViewAfterPaint(&v, 0, 0, 10, 10); }, {"host:AfterPaint"}},
        {"AfterRefresh", [](TCADView& v, TEditService&) { v.OnViewAfterRefresh(&v); }, {"host:AfterRefresh"}},
        {"Changed", [](TCADView& v, TEditService&) { v.OnViewChanged(&v, 0, 0, 0, 1, 1, 0); }, {"host:Changed"}},
        {"Hint", [](TCADView& v, TEditService&) { v.OnViewHint(&v); }, {"host:Hint"}},
        {"Dropped",
         [](TCADView& v, TEditService& s) { s.OnElementsDropped(s, v, 5, 6); },
         {"t:ElementsDropped", "host:Dropped"}},
    };
}

// Keeps only the entries with the "host:" prefix: what the log must hold when no tool is set or
// the server is gone.
Log HostOnly(const Log& expected) {
    Log host;
    for (const std::string& entry : expected)
        if (entry.rfind("host:", 0) == 0)
            host.push_back(entry);
    return host;
}

TEST_F(ToolTest, EveryEventReachesTheToolThenTheHostAndWithoutAToolTheHostAlone) {
    LoggingTool tool(log, "t");
    tool.SetSnapOff(true);
    for (const RouteCase& row : RouteCases()) {
        SCOPED_TRACE(row.event);
        server->SetCurrTool(&tool);
        // Cleared after SetCurrTool, so activation entries are not compared.
        log.clear();
        row.fire(view, *service);
        EXPECT_EQ(log, row.expected);

        // The same event is fired again without a tool, to check that the host still receives it.
        server->SetCurrTool(nullptr);
        log.clear();
        row.fire(view, *service);
        EXPECT_EQ(log, HostOnly(row.expected));
    }
}

TEST_F(ToolTest, TheHostSeesTheSnappedPointAndTheKeyAsTheToolLeftThem) {
    // Millimetre snapping turns the world point (3.3,4.4) into (3,4).
    service->GetSnapService().SetMode(smMillimetre);
    LoggingTool tool(log, "t");
    server->SetCurrTool(&tool);
    for (const RouteCase& row : RouteCases()) {
        // Only mouse events are checked, and the wheel is left out because it carries no world
        // point.
        if (std::string(row.event).rfind("Mouse", 0) != 0 || std::string(row.event) == "MouseWheel")
            continue;
        SCOPED_TRACE(row.event);
        seen = {};
        row.fire(view, *service);
        // Only down, move and up snap; the rest pass the view's point on.
        const bool snaps = std::string(row.event) == "MouseDown" || std::string(row.event) == "MouseMove" ||
                           std::string(row.event) == "MouseUp";
        EXPECT_DOUBLE_EQ(seen.x, snaps ? 3.0 : 3.3);
        EXPECT_DOUBLE_EQ(seen.y, snaps ? 4.0 : 4.4);
    }

    // The tool replaces the key in place; the host then sees the tool's value rather than the one
    // the view sent.
    tool.keyAfter = 0x26;
    std::uint16_t key = 0x25;
    view.OnViewKeyDown(&view, key, 0);
    EXPECT_EQ(seen.key, 0x26);
}

TEST_F(ToolTest, SnappingShowsItsMarkMovesTheRulersAndStaysOffWhenSwitchedOff) {
    service->GetSnapService().SetMode(smMillimetre);
    // Rulers are shown, so their positions can be checked against the snapped point.
    view.ShowRuler(true);
    LoggingTool tool(log, "t");
    server->SetCurrTool(&tool);

    view.OnViewMouseMove(&view, 0, 10, 20, 3.3, 4.4, 0);
    EXPECT_TRUE(service->HasMark(tool.GetSnapMark()));
    EXPECT_EQ(service->MarkCount(), 1);
    // The top ruler follows the snapped X and the left ruler the snapped Y.
    EXPECT_DOUBLE_EQ(view.GetTopRuler().GetPosition(), 3.0);
    EXPECT_DOUBLE_EQ(view.GetLeftRuler().GetPosition(), 4.0);
    // The next snap replaces the mark; the release takes it away.
    view.OnViewMouseMove(&view, 0, 10, 20, 5.2, 6.1, 0);
    EXPECT_EQ(service->MarkCount(), 1);
    view.OnViewMouseUp(&view, mbLeft, 0, 10, 20, 5.2, 6.1, 0);
    EXPECT_EQ(service->MarkCount(), 0);

    // With marks off, snapping still moves the point to 3.0 but places no mark.
    tool.SetMarkOff(true);
    view.OnViewMouseMove(&view, 0, 10, 20, 3.3, 4.4, 0);
    EXPECT_DOUBLE_EQ(seen.x, 3.0);
    EXPECT_EQ(service->MarkCount(), 0);

    // With snapping off, the raw world point reaches the host.
    tool.SetSnapOff(true);
    view.OnViewMouseMove(&view, 0, 10, 20, 3.3, 4.4, 0);
    EXPECT_DOUBLE_EQ(seen.x, 3.3);
    EXPECT_DOUBLE_EQ(seen.y, 4.4);
}

TEST_F(ToolTest, WholeWheelStepsZoomAndTheHostFollowsEveryTime) {
    struct Row {
        int delta;
        int steps; // positive: in
    };
    LoggingTool tool(log, "t");
    server->SetCurrTool(&tool);
    // Each whole 120 of wheel delta is one zoom step. 240 gives two steps in, -120 one step out,
    // and ±119 no step at all.
    for (const Row row : {Row{240, 2}, Row{-120, -1}, Row{119, 0}, Row{-119, 0}}) {
        SCOPED_TRACE(row.delta);
        const double before = view.GetDisplayScale();
        log.clear();
        bool handled = false;
        view.OnViewMouseWheel(&view, 0, row.delta, TPoint{100, 100}, handled);
        // For 240 and a zoom factor f, the expected scale is before·f².
        EXPECT_NEAR(view.GetDisplayScale(), before * std::pow(view.GetZoomFactor(), row.steps), before * 1e-9);
        // Tool and host are both told of every wheel event, even one that leaves the zoom
        // unchanged.
        EXPECT_EQ(Inputs(), (Log{"t:MouseWheel", "host:MouseWheel"}));
    }
}

TEST_F(ToolTest, ADoubleClickTheToolKeepsNeverReachesTheHost) {
    LoggingTool tool(log, "t");
    tool.SetSnapOff(true);
    server->SetCurrTool(&tool);
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        tool.keepDblClick = keep;
        log.clear();
        view.OnViewMouseDBClick(&view, mbLeft, 0, 10, 20, 1, 2, 0);
        // When the tool keeps the double click, the host's handler never runs.
        EXPECT_EQ(log, keep ? Log{"t:MouseDblClick"} : (Log{"t:MouseDblClick", "host:MouseDBClick"}));
    }
}

// Real Qt input from QTest goes through the same path: the tool is reached before the host.
TEST_F(ToolTest, TheRealViewsInputTakesTheSameWay) {
    LoggingTool tool(log, "t");
    tool.SetSnapOff(true);
    server->SetCurrTool(&tool);
    const QPoint at = view.ClientRect().center();
    QTest::mouseMove(&view, at);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, at);
    QTest::keyClick(&view, Qt::Key_A);
    const auto position = [&](const std::string& entry) {
        // An entry that is missing gives log.size(), which the assertion below rejects.
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    for (const char* event : {"MouseDown", "MouseUp", "KeyDown"}) {
        SCOPED_TRACE(event);
        const auto toolAt = position(std::string("t:") + event);
        const auto hostAt = position(std::string("host:") + event);
        ASSERT_LT(hostAt, static_cast<long>(log.size()));
        EXPECT_LT(toolAt, hostAt);
    }
    // Snapping is off, so the last point seen is the device-to-world mapping of the pressed pixel.
    const TCADPoint world = view.DeviceToWorld(at.x(), at.y());
    EXPECT_NEAR(seen.x, world.X, 1e-9);
    EXPECT_NEAR(seen.y, world.Y, 1e-9);
}

TEST_F(ToolTest, AfterAPaintTheMarksAreDrawnEvenWithoutATool) {
    view.Refresh(true);
    view.PaintNow();
    // A copy without marks, to compare against the paint that follows AddMark.
    const QImage plain = view.FrontBuffer().copy();
    service->AddMark(service->SnapMarkTemplate(), MakeCADPoint(0, 0));
    // A paint copies the back buffer over the front; the marks come back after it.
    view.PaintNow();
    EXPECT_NE(view.FrontBuffer().copy(), plain);
    // The host's AfterPaint handler runs last, after the marks are drawn.
    EXPECT_EQ(log.back(), "host:AfterPaint");
}

TEST_F(ToolTest, DestroyingTheServerGivesTheHandlersBack) {
    LoggingTool tool(log, "t");
    tool.SetSnapOff(true);
    server->SetCurrTool(&tool);
    // Destroying the server hands the view's and the service's handlers back: every event below
    // reaches only the host. The tool itself is still reported active.
    server.reset();
    EXPECT_TRUE(tool.IsActive());
    for (const RouteCase& row : RouteCases()) {
        SCOPED_TRACE(row.event);
        log.clear();
        row.fire(view, *service);
        EXPECT_EQ(log, HostOnly(row.expected));
    }
}

TEST_F(ToolTest, SwitchingDeactivatesTheOldToolFirstAndDetachedActivationIsIdempotent) {
    LoggingTool a(log, "a");
    LoggingTool b(log, "b");
    view.AllowPopupMenu = true;
    server->SetCurrTool(&a);
    // Setting a tool turns the view's popup menu off.
    EXPECT_FALSE(view.AllowPopupMenu);
    EXPECT_EQ(a.GetEventServer(), server.get());
    EXPECT_EQ(a.GetEditService(), service.get());
    log.clear();
    server->SetCurrTool(&b);
    EXPECT_EQ(log, (Log{"a:Deactivate", "b:Activate"}));
    // The server no longer holds the old tool when it deactivates it.
    EXPECT_FALSE(a.serverHadToolOnDeactivate);
    EXPECT_EQ(server->GetCurrentTool(), &b);

    // Twice in a row changes nothing more.
    log.clear();
    // Activating a tool that is already active, or deactivating one that is not, logs nothing.
    b.Activate(*service);
    a.Deactivate();
    EXPECT_TRUE(log.empty());
    // The second ClearTool finds no tool, so b is deactivated only once.
    server->ClearTool();
    server->ClearTool();
    EXPECT_EQ(log, Log{"b:Deactivate"});
    EXPECT_EQ(server->GetCurrentTool(), nullptr);
}

} // namespace

TEST_F(ToolTest, GesturesReachTheToolWithTheirButtons) {
    LoggingTool tool(log, "t");
    tool.SetSnapOff(true);
    server->SetCurrTool(&tool);
    GestureDriver drive(view);
    const QPoint from = drive.At(0, 0);
    const QPoint to = drive.At(10, 5);
    log.clear();
    drive.Drag(from, to, Qt::ShiftModifier, 2);
    drive.DoubleClick(to);
    Log toolLog;
    // Only the tool's entries are kept, so host entries cannot change the expected order.
    for (const std::string& entry : log)
        if (entry.rfind("t:", 0) == 0)
            toolLog.push_back(entry);
    // The view gives a click before the release's MouseUp.
    EXPECT_EQ(toolLog, (Log{"t:MouseEnter", "t:MouseDown", "t:MouseMove", "t:MouseMove", "t:MouseClick", "t:MouseUp",
                            "t:MouseMove", "t:MouseDown", "t:MouseClick", "t:MouseUp", "t:MouseDblClick",
                            "t:MouseClick", "t:MouseUp"}));
    // The last point seen is the double click at (10,5), within half a unit because of pixel
    // rounding.
    EXPECT_NEAR(seen.x, 10, 0.5);
    EXPECT_NEAR(seen.y, 5, 0.5);
}
