// The view zoom and move tools, driven by real mouse events, and which tools
// let the view show its context menu.

#include "support/GestureDriver.h"
#include "ToolFixture.h"

#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"
#include "tools/connectors/ConnectionPointTool.h"
#include "tools/connectors/ConnectorLineTool.h"
#include "tools/connectors/CreateConnectorTool.h"
#include "tools/navigation/ViewMoveTool.h"
#include "tools/navigation/ViewZoomTool.h"

#include <QSignalSpy>

#include <cmath>
#include <numbers>

using namespace zor;
using namespace zor::test;

namespace {

class NavigationTest : public ToolTest {
protected:
    // Within a few pixels: clicks land on whole pixels.
    void ExpectNear(const TCADPoint& got, const TCADPoint& want) const {
        // Two pixels in world units, since a click at a whole pixel can land up to a pixel away
        // from the point asked for.
        const double slack = view.PixelsToWorld(2);
        EXPECT_NEAR(got.X, want.X, slack);
        EXPECT_NEAR(got.Y, want.Y, slack);
    }

    GestureDriver drive{view};
};

// A left click zooms in by the view's zoom factor and a right click zooms out by its reciprocal.
// Either way the clicked point becomes the new centre.
TEST_F(NavigationTest, ZoomClickZoomsOneStepAboutThePointOutWithTheRightButton) {
    const struct {
        Qt::MouseButton button;
        double factor;
    } cases[] = {{Qt::LeftButton, view.GetZoomFactor()}, {Qt::RightButton, 1 / view.GetZoomFactor()}};
    TViewZoomTool zoom;
    server->SetCurrTool(&zoom);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        view.SetCenter(MakeCADPoint(0, 0));
        const double scale = view.GetDisplayScale();
        const QPoint at = drive.At(20, -10);
        const TCADPoint clicked = view.WindowToWorld(at.x(), at.y());
        drive.Click(at, c.button);
        // The tolerance is relative to the starting scale, so it holds at any zoom.
        EXPECT_NEAR(view.GetDisplayScale(), scale * c.factor, 1e-9 * scale);
        ExpectNear(view.GetCenter(), clicked);
        EXPECT_FALSE(zoom.IsDragging());
        EXPECT_EQ(view.cursor().hotSpot(), QPoint(7, 7));
    }
}

// The host's change handler switches to the move tool during the zoom. The move tool's cursor must
// survive, so the zoom tool may not set its own cursor after the notice.
TEST_F(NavigationTest, AHostSwitchingToolsOnTheZoomsChangeNoticeKeepsTheNewToolsCursor) {
    TViewZoomTool zoom;
    TViewMoveTool move;
    // The server is rebuilt after the handler is assigned, so it is built with the host's handler
    // already in place.
    server.reset();
    view.OnViewChanged = [&](TCADView*, double, double, double, double, double, double) { server->SetCurrTool(&move); };
    server = std::make_unique<TCADEventServer>(view, *service);
    server->SetCurrTool(&zoom);
    drive.Click(drive.At(5, 5));
    EXPECT_EQ(server->GetCurrentTool(), &move);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
}

// Runs unturned and at 30 degrees. The band's three points are a centre and two half-side vectors,
// so its corners are c ± v1 ± v2. Each corner must map back to within one pixel of the two pixels'
// rows and columns.
TEST_F(NavigationTest, ZoomBandFitsTheRectangleAndStaysAlignedToTheWindowOnATurnedView) {
    for (const double degrees : {0.0, 30.0}) {
        SCOPED_TRACE(degrees);
        view.SetRotation(degrees * std::numbers::pi / 180);
        view.SetCenter(MakeCADPoint(0, 0));
        view.SetDisplayScale(1);
        TViewZoomTool zoom;
        server->SetCurrTool(&zoom);
        const QPoint from = drive.At(-20, -10);
        const QPoint to = from + QPoint(80, 50);
        drive.Move(from);
        drive.Press(from);
        drive.Move(to);
        // The band's corners lie on the window's axes through the two pixels.
        const auto* band = zoom.ShownBand();
        ASSERT_NE(band, nullptr);
        const TCADArrayPoint corners = static_cast<const TSimpleGeometry*>(band->GetGeometry())->GetPointArray();
        ASSERT_EQ(corners.size(), 3u);
        const TCADPoint c = corners[0];
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                const TPoint p = view.WorldToWindow(c.X + sx * corners[1].X + sy * corners[2].X,
                                                    c.Y + sx * corners[1].Y + sy * corners[2].Y);
                EXPECT_TRUE(std::abs(p.X - from.x()) <= 1 || std::abs(p.X - to.x()) <= 1) << p.X;
                EXPECT_TRUE(std::abs(p.Y - from.y()) <= 1 || std::abs(p.Y - to.y()) <= 1) << p.Y;
            }
        }
        const TCADPoint a = view.WindowToWorld(from.x(), from.y());
        const TCADPoint b = view.WindowToWorld(to.x(), to.y());
        const double scale = view.GetDisplayScale();
        drive.Release(to);
        EXPECT_EQ(zoom.ShownBand(), nullptr);
        EXPECT_FALSE(zoom.IsDragging());
        // An 80 × 50 pixel band at scale 1 must more than double the scale.
        EXPECT_GT(view.GetDisplayScale(), scale * 2);
        ExpectNear(view.GetCenter(), MakeCADPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2));
        // The zoom tool lives inside the loop body, so it is made not current before it is
        // destroyed.
        server->SetCurrTool(nullptr);
    }
}

// For both starting settings, the zoom tool turns grid snapping off and switching away restores
// the value from before.
TEST_F(NavigationTest, ZoomToolTurnsGridSnappingOffAndGivesItBackAsItWas) {
    TViewZoomTool zoom;
    TViewMoveTool move;
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before);
        service->SetSnapGrid(before);
        server->SetCurrTool(&zoom);
        EXPECT_FALSE(service->GetSnapGrid());
        server->SetCurrTool(&move);
        EXPECT_EQ(service->GetSnapGrid(), before);
    }
}

// The world point (0, 0) under the press must end up under the release pixel. A later click
// without a drag must not move the view.
TEST_F(NavigationTest, MoveToolShiftsTheViewAtTheReleaseOnly) {
    TViewMoveTool move;
    server->SetCurrTool(&move);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
    const QPoint from = drive.At(0, 0);
    const QPoint to = from + QPoint(60, -25);
    const TCADPoint centre = view.GetCenter();
    drive.Move(from);
    drive.Press(from);
    drive.Move(from + QPoint(30, -10));
    drive.Move(to);
    // No live feedback while dragging.
    EXPECT_EQ(view.GetCenter().X, centre.X);
    EXPECT_EQ(view.GetCenter().Y, centre.Y);
    drive.Release(to);
    ExpectNear(view.WindowToWorld(to.x(), to.y()), MakeCADPoint(0, 0));

    const TCADPoint moved = view.GetCenter();
    drive.Click(drive.At(5, 5));
    EXPECT_EQ(view.GetCenter().X, moved.X);
    EXPECT_EQ(view.GetCenter().Y, moved.Y);
}

// The custom policy makes a right release emit the signal the spy counts. Move is listed last
// again to show the menu returns after tools that suppress it.
TEST_F(NavigationTest, TheContextMenuFollowsARightReleaseOnlyWhereTheToolAllowsIt) {
    TViewZoomTool zoom;
    TViewMoveTool move;
    TConnectionPointTool connectionPoint;
    TConnectorLineTool connectorLine;
    TCreateConnectorTool createConnector;
    const struct {
        TCADTool* tool;
        bool menu;
    } cases[] = {
        {&zoom, false}, {&move, true}, {&connectionPoint, false}, {&connectorLine, true}, {&createConnector, false},
        {&move, true}};
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menus(&view, &QWidget::customContextMenuRequested);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool->GetToolName());
        server->SetCurrTool(c.tool);
        menus.clear();
        drive.Click(drive.At(5, 5), Qt::RightButton);
        EXPECT_EQ(menus.count(), c.menu ? 1 : 0);
    }
}

} // namespace
