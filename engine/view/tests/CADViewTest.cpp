// The view's navigation, scroll bars, rulers' area and view-changed notices,
// and its events, on a shown view with a 600 x 400 client area.

#include "ViewFixture.h"

#include "view/CtrlScrollBar.h"
#include "view/ViewCursors.h"
#include "view/VirtualKeys.h"
#include "view/render/CADViewPort.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// Tolerance for display scales; pixel positions are checked to 1e-6, and world centres to one
// pixel of slack.
constexpr double kTolerance = 1e-9;

// Fixture for the view tests: a view shown with a 600 x 400 client area, an empty drawing attached
// and a counter of finished refreshes. Each test gets a new fixture, so refreshes and notices
// start at zero.
class ViewTest : public testing::Test {
protected:
    void SetUp() override {
        ShowView(view, 600, 400);
        // Without a document a refresh ends before its notice.
        view.SetViewData(&empty.document);
        // Each completed refresh adds one, so tests compare the count with 0 or 1 to tell whether
        // a call repainted.
        view.OnViewAfterRefresh = [this](TCADView*) { ++refreshes; };
    }

    // Only tests that want notices install this handler, because a view without an OnViewChanged
    // handler stores nothing. Each notice is kept as x, y, z, width, height and angle, in that
    // order.
    void Notices() {
        view.OnViewChanged = [this](TCADView*, double x, double y, double z, double w, double h, double angle) {
            notices.push_back({x, y, z, w, h, angle});
        };
    }

    Drawing empty;
    TCADView view;
    int refreshes = 0;
    std::vector<std::vector<double>> notices;
};

// Window pixel of a world point, unrounded.
QPointF Pixel(const TCADView& view, double x, double y) {
    // The viewport's mapping is used unrounded, so a fractional centre such as 148.5 can be
    // compared to 1e-6 rather than to a whole pixel.
    const TCADPoint d = view.GetViewPort().WorldToDevice(x, y, 0);
    return {d.X, d.Y};
}

// The rulers take an 18-pixel band, leaving 582 x 382 pixels; 2 of the 582 stay free, giving 580.
// Without rulers the area is 600 x 400, with 598 usable across. At scale 1 a world unit is 4
// pixels, hence the division by 4. The page's centre (105, 148.5) lands mid-area: 18 + 582 / 2 =
// 309 and 18 + 382 / 2 = 209.
TEST_F(ViewTest, FitToFramesThePageInTheAreaBesideTheRulers) {
    struct Case {
        const char* name;
        bool rulers;
        int area;
        double scale;
        QPointF centre; // the window pixel of the fitted rectangle's centre
    };
    // The page grows by 5 mm on every side: 220 x 307 mm; the fitted width
    // leaves 2 pixels free.
    const Case cases[] = {
        {"page with rulers", true, 1, std::min(382 / 307.0, 580 / 220.0) / 4, {309, 209}},
        {"page without rulers", false, 1, std::min(400 / 307.0, 598 / 220.0) / 4, {300, 200}},
        {"page width", true, 2, std::min(382 / 10.0, 580 / 220.0) / 4, {309, 209}},
    };
    // The cases share one view and run in order, so the third case shows the rulers again after
    // the second hid them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.ShowRuler(c.rulers);
        view.FitTo(c.area);
        EXPECT_NEAR(view.GetDisplayScale(), c.scale, kTolerance);
        const QPointF centre = Pixel(view, 105, 148.5);
        EXPECT_NEAR(centre.x(), c.centre.x(), 1e-6);
        EXPECT_NEAR(centre.y(), c.centre.y(), 1e-6);
    }
    // Height governs the page fit: 382 / 307 is about 1.244 against 2.636 for the width, so the
    // scale is about 0.311.
    EXPECT_NEAR(std::min(382 / 307.0, 580 / 220.0) / 4, 0.311, 0.001);
}

TEST_F(ViewTest, FitToTheDrawingTakesInElementsOffThePage) {
    TLayer* layer = empty.AddLayer("0");
    empty.Add(Element(Shape<TPolyLineGeometry>({{300, 0, 0}, {100, 50, 0}}), nullptr), layer);

    // Area 0 takes in the page and the elements together. Their union is 400 wide, or 410 with the
    // margins, and its centre x is 200, which lands on the same pixel column, 309.
    view.FitTo(0);
    // Page and line: (0, 297) to (400, 0), then 5 mm to spare.
    EXPECT_NEAR(view.GetDisplayScale(), std::min(382 / 307.0, 580 / 410.0) / 4, kTolerance);
    const QPointF centre = Pixel(view, 200, 148.5);
    EXPECT_NEAR(centre.x(), 309, 1e-6);
    EXPECT_NEAR(centre.y(), 209, 1e-6);

    // Area 1 goes back to the page alone and ignores what lies off it, giving the page fit of the
    // first test.
    view.FitTo(1);
    EXPECT_NEAR(view.GetDisplayScale(), std::min(382 / 307.0, 580 / 220.0) / 4, kTolerance);
}

// The cases share one view and run in order, each starting from the scale and centre the one
// before left. Zoom steps use a factor of 2 until SetZoomFactor changes it, so zoom in takes scale
// 1 to 2, zoom out takes it back to 1, and factor 4 takes 1 to 4.
TEST_F(ViewTest, NavigationKeepsOrMovesTheCentreAndRepaints) {
    struct Case {
        const char* name;
        std::function<void(TCADView&)> act;
        double scale;     // expected display scale afterwards
        TCADPoint centre; // expected world centre afterwards
        bool repaints;
    };
    const double start = 1;
    // Pan moves the centre from (40, 60) by (10, -5) to (50, 55). SetDisplayScale(50) is refused
    // and the scale stays 0.5, but the call still repaints. ZoomWindow accepts its corners in
    // either order. An empty rectangle changes nothing and does not repaint. In the 200 x 40
    // rectangle the width governs, since 580 / 200 is less than 382 / 40. Rotation keeps both
    // scale and centre.
    const Case cases[] = {
        {"set centre", [](TCADView& v) { v.SetCenter(MakeCADPoint(40, 60)); }, start, {40, 60, 0}, true},
        {"pan", [](TCADView& v) { v.Pan(10, -5); }, start, {50, 55, 0}, true},
        {"zoom in", [](TCADView& v) { v.Zoom(false); }, 2 * start, {50, 55, 0}, true},
        {"zoom out", [](TCADView& v) { v.Zoom(true); }, start, {50, 55, 0}, true},
        {"zoom factor 4",
         [](TCADView& v) {
             // The factor stays 4 for the rest of this view's life, but no later case zooms by
             // step.
             v.SetZoomFactor(4);
             v.Zoom(false);
         },
         4 * start,
         {50, 55, 0},
         true},
        {"display scale", [](TCADView& v) { v.SetDisplayScale(0.5); }, 0.5, {50, 55, 0}, true},
        {"unusable scale rolled back", [](TCADView& v) { v.SetDisplayScale(50); }, 0.5, {50, 55, 0}, true},
        {"zoom window",
         [](TCADView& v) { v.ZoomWindow(MakeCADPoint(100, 100), MakeCADPoint(0, 0)); },
         std::min(382 / 100.0, 580 / 100.0) / 4,
         {50, 50, 0},
         true},
        {"empty rectangle",
         [](TCADView& v) { v.ZoomToRect(TCADRect{}); },
         std::min(382 / 100.0, 580 / 100.0) / 4,
         {50, 50, 0},
         false},
        {"zoom to rectangle",
         [](TCADView& v) { v.ZoomToRect(MakeCADRect(0, 40, 200, 0)); },
         std::min(382 / 40.0, 580 / 200.0) / 4,
         {100, 20, 0},
         true},
        {"rotation",
         [](TCADView& v) { v.SetRotation(std::numbers::pi / 2); },
         std::min(382 / 40.0, 580 / 200.0) / 4,
         {100, 20, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so that each case counts only its own repaint.
        refreshes = 0;
        c.act(view);
        EXPECT_NEAR(view.GetDisplayScale(), c.scale, kTolerance);
        // Within the rounding of the window's middle pixel.
        const double slack = view.PixelsToWorld(1);
        EXPECT_NEAR(view.GetCenter().X, c.centre.X, slack);
        EXPECT_NEAR(view.GetCenter().Y, c.centre.Y, slack);
        EXPECT_EQ(refreshes, c.repaints ? 1 : 0);
    }
    EXPECT_DOUBLE_EQ(view.GetRotation(), std::numbers::pi / 2);
    // The display zoom is the reciprocal of four times the scale; for example, a scale of 0.5
    // gives a zoom of 0.5.
    EXPECT_NEAR(view.GetDisplayZoom(), 1 / (4 * view.GetDisplayScale()), kTolerance);
}

TEST_F(ViewTest, PixelsAndWorldMapBothWays) {
    view.SetCenter(MakeCADPoint(0, 0));
    // At scale 1, with centre (0, 0) on pixel (309, 209), world y grows upwards: (10, 5) lies 40
    // pixels right and 20 pixels up.
    const TPoint p = view.WorldToWindow(10, 5);
    EXPECT_EQ(p.X, 309 + 40);
    EXPECT_EQ(p.Y, 209 - 20);
    const TCADPoint w = view.WindowToWorld(p.X, p.Y);
    EXPECT_NEAR(w.X, 10, kTolerance);
    EXPECT_NEAR(w.Y, 5, kTolerance);
    // DeviceToWorld takes fractional pixels: half a pixel right of the centre is 0.5 / 4 = 0.125
    // world units.
    const TCADPoint d = view.DeviceToWorld(309.5, 209);
    EXPECT_NEAR(d.X, 0.125, kTolerance);
    EXPECT_EQ(view.WorldToPixels(10), 40);
    EXPECT_DOUBLE_EQ(view.PixelsToWorld(8), 2);
}

TEST_F(ViewTest, ScrollBarsFollowTheCentreAndMoveIt) {
    view.SetCenter(MakeCADPoint(100, 50));
    TCtrlScrollBar& horz = view.HorzScrollBar();
    TCtrlScrollBar& vert = view.VertScrollBar();
    // The horizontal bar's position is the centre's x in world units.
    EXPECT_EQ(horz.GetPosition(), 100);
    // The vertical bar runs downwards from the page's top.
    EXPECT_EQ(vert.GetPosition(), 297 - 50);

    // The view passes its display scale on to both bars, and they divide their line and page steps
    // by it.
    view.SetDisplayScale(2);
    EXPECT_EQ(horz.GetScale(), 2);
    EXPECT_EQ(vert.GetScale(), 2);

    // A thumb move recentres the view on the new position, keeps the other axis and leaves no
    // scroll in progress.
    horz.ScrollMessage(SB_THUMBPOSITION, 150);
    EXPECT_NEAR(view.GetCenter().X, 150, view.PixelsToWorld(1));
    EXPECT_NEAR(view.GetCenter().Y, 50, view.PixelsToWorld(1));
    EXPECT_EQ(horz.GetPosition(), 150);
    EXPECT_FALSE(view.IsScrolling());

    // On the vertical bar, position 97 means world y 297 - 97 = 200.
    vert.ScrollMessage(SB_THUMBPOSITION, 97);
    EXPECT_NEAR(view.GetCenter().Y, 200, view.PixelsToWorld(1));
    EXPECT_EQ(vert.GetPosition(), 97);

    // A line step is 64 world units at scale 1, here 32.
    horz.ScrollMessage(SB_LINEDOWN, 0);
    // 150 + 64 / 2 = 182.
    EXPECT_NEAR(view.GetCenter().X, 182, view.PixelsToWorld(1));
}

// For each direction the cases run in order on one view. Each page here is a third of the size:
// 420 gives 140, 297 gives 99, and the default 210 gives 70. A size of 3000 would give 1000, wider
// than the range -50 .. 610 left by the 420 case, so the page is cut to 660 - 50 = 610. Setting
// the same size again, in the last case, changes nothing and does not refresh.
TEST_F(ViewTest, PageSizeSetsTheScrollRange) {
    struct Case {
        double size;
        int page, min, max;
        int refreshes;
    };
    // From the default page's range: a page of 1000 exceeds the range of
    // the one before (-50 .. 610) and leaves 50 units of travel.
    const Case cases[] = {
        {420, 140, -50, 610, 1},
        {3000, 610, -50, 3660, 1},
        {297, 99, -50, 446, 1},
        {297, 99, -50, 446, 0},
    };
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "width" : "height");
        // A separate view per direction that is never shown, so its bars still hold the ranges set
        // when it was created.
        TCADView fresh;
        fresh.SetViewData(&empty.document);
        int count = 0;
        fresh.OnViewAfterRefresh = [&count](TCADView*) { ++count; };
        TCtrlScrollBar& bar = horizontal ? fresh.HorzScrollBar() : fresh.VertScrollBar();
        // The default A4 page's range, set at creation.
        EXPECT_EQ(bar.GetPage(), horizontal ? 70 : 99);
        EXPECT_EQ(bar.GetMin(), -50);
        EXPECT_EQ(bar.GetMax(), horizontal ? 330 : 446);
        for (const Case& c : cases) {
            count = 0;
            if (horizontal)
                fresh.SetPageWidth(c.size);
            else
                fresh.SetPageHeight(c.size);
            EXPECT_EQ(bar.GetPage(), c.page);
            EXPECT_EQ(bar.GetMin(), c.min);
            EXPECT_EQ(bar.GetMax(), c.max);
            EXPECT_EQ(count, c.refreshes);
        }
        // The size read back is the last one set.
        EXPECT_EQ(horizontal ? fresh.GetPageWidth() : fresh.GetPageHeight(), 297);
    }
}

TEST_F(ViewTest, DefaultPageScrollsWithinItsRange) {
    // The view of the fixture never had its page size set: its thumbs show
    // the centre inside the range, not at the bars' ends.
    view.SetCenter(MakeCADPoint(105, 148));
    for (TCtrlScrollBar* bar : {&view.HorzScrollBar(), &view.VertScrollBar()}) {
        SCOPED_TRACE(bar->GetKind());
        const QScrollBar& shown = bar->Bar();
        // Kind 0 is horizontal and shows the centre's x. The vertical bar shows the centre's
        // distance below the page's top: 297 - 148 = 149.
        EXPECT_EQ(shown.value(), bar->GetKind() == 0 ? 105 : 297 - 148);
        // Strictly inside the shown range, so the value is not clamped to either end.
        EXPECT_GT(shown.value(), shown.minimum());
        EXPECT_LT(shown.value(), shown.maximum());
    }
}

TEST_F(ViewTest, ViewChangedReportsEachNewView) {
    Notices();
    view.SetCenter(MakeCADPoint(20, 30));
    ASSERT_EQ(notices.size(), 1u);
    // The reported centre is the world point under the widget's middle pixel, and it is compared
    // exactly.
    const TCADPoint middle = view.DeviceToWorld(view.width() / 2.0, view.height() / 2.0);
    EXPECT_EQ(notices[0][0], middle.X);
    EXPECT_EQ(notices[0][1], middle.Y);
    EXPECT_EQ(notices[0][2], 0);
    // Width and height span the whole 600 x 400 widget in world units, at 4 pixels a unit, not
    // just the area beside the rulers.
    EXPECT_NEAR(notices[0][3], 600 / 4.0, kTolerance);
    EXPECT_NEAR(notices[0][4], 400 / 4.0, kTolerance);
    EXPECT_EQ(notices[0][5], 0);

    // The same view again is not reported; a repaint alone reports nothing.
    view.SetCenter(MakeCADPoint(20, 30));
    view.SetBackgroundColor(view.GetBackgroundColor());
    EXPECT_EQ(notices.size(), 1u);

    view.SetDisplayScale(2);
    ASSERT_EQ(notices.size(), 2u);
    // Scale 2 puts 8 pixels in a world unit: 600 / 8 = 75.
    EXPECT_NEAR(notices[1][3], 600 / 8.0, kTolerance);

    view.SetRotation(0.5);
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2][5], 0.5);

    // Scrolling reports too.
    view.HorzScrollBar().ScrollMessage(SB_THUMBPOSITION, 0);
    EXPECT_EQ(notices.size(), 4u);
}

TEST_F(ViewTest, ViewChangedRemembersOnlyWhatWasReported) {
    // Without a handler nothing is stored, so the first handler hears of the
    // current view at the next update.
    view.SetCenter(MakeCADPoint(20, 30));
    Notices();
    // The update reports the current view, which this handler has not yet heard of.
    view.UpdateRulersAndScrollBars();
    EXPECT_EQ(notices.size(), 1u);

    // A handler that fails is ignored, and its view counts as reported.
    int calls = 0;
    // A handler that throws on every call, counting how often it is reached.
    view.OnViewChanged = [&calls](TCADView*, double, double, double, double, double, double) {
        ++calls;
        throw std::runtime_error("host failed");
    };
    // The view catches the exception. The second, identical call sends nothing, so the failed
    // notice still counts as reported.
    EXPECT_NO_THROW(view.SetCenter(MakeCADPoint(-20, 30)));
    EXPECT_NO_THROW(view.SetCenter(MakeCADPoint(-20, 30)));
    EXPECT_EQ(calls, 1);
}

TEST_F(ViewTest, UpdatesHeldUntilTheLastEndUpdate) {
    // The calls nest, and the view repaints only when the count returns to zero.
    view.BeginUpdate();
    view.BeginUpdate();
    view.SetBackgroundColor(gdi::Rgb(255, 0, 0));
    EXPECT_EQ(refreshes, 0);
    // While updates are held, neither the counter nor the back buffer changes.
    EXPECT_NE(view.BackBuffer().pixelColor(1, 1), QColor(255, 0, 0));
    view.EndUpdate();
    EXPECT_EQ(refreshes, 0);
    view.EndUpdate();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(view.BackBuffer().pixelColor(1, 1), QColor(255, 0, 0));
    // Unbalanced calls do not hold the view for ever.
    view.EndUpdate();
    EXPECT_EQ(view.GetUpdateCount(), 0);

    // The same colour again still repaints.
    view.SetBackgroundColor(gdi::Rgb(255, 0, 0));
    // One refresh from the last balanced EndUpdate, one from the extra EndUpdate and one from this
    // call.
    EXPECT_EQ(refreshes, 3);
}

// Each case first sets the current value, which must not repaint, then a new one, which must
// repaint exactly once.
TEST_F(ViewTest, PropertiesThatRepaintOnlyWhenChanged) {
    struct Case {
        const char* name;
        std::function<void()> same;
        std::function<void()> other;
    };
    const Case cases[] = {
        {"grid size", [&] { view.SetGridSize(view.GetGridSize()); }, [&] { view.SetGridSize(5); }},
        {"display grid", [&] { view.SetDisplayGrid(view.GetDisplayGrid()); },
         [&] { view.SetDisplayGrid(!view.GetDisplayGrid()); }},
        {"page frame", [&] { view.SetPrintPageFrame(view.GetPrintPageFrame()); },
         [&] { view.SetPrintPageFrame(!view.GetPrintPageFrame()); }},
        {"origin", [&] { view.SetOriginPoint(view.GetOriginPoint()); },
         [&] { view.SetOriginPoint(MakeCADPoint(10, 10)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refreshes = 0;
        c.same();
        EXPECT_EQ(refreshes, 0);
        c.other();
        EXPECT_EQ(refreshes, 1);
    }
    EXPECT_EQ(view.GetGridSize(), 5);
    refreshes = 0;
    // The span line type repaints on every call, even with the same value: two calls give two
    // refreshes.
    view.SetSpanLineType(sltCross);
    view.SetSpanLineType(sltCross);
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ViewTest, RulersShowAndHideWithTheDrawingArea) {
    EXPECT_TRUE(view.GetRulerPanel().isVisible());
    // The rulers are 18 pixels thick. The panel spans the top and holds the top ruler beside the
    // corner, the left ruler runs down below it, and the viewport's window starts at (18, 18).
    EXPECT_EQ(view.GetRulerPanel().geometry(), QRect(0, 0, 600, 18));
    EXPECT_EQ(view.GetTopRuler().geometry(), QRect(18, 0, 582, 18));
    EXPECT_EQ(view.GetLeftRuler().geometry(), QRect(0, 18, 18, 382));
    EXPECT_EQ(view.GetViewPort().GetWindowRect(), (gdi::Rect{18, 18, 600, 400}));

    // With the rulers hidden, the viewport gets the whole client area.
    view.ShowRuler(false);
    EXPECT_FALSE(view.GetRulerPanel().isVisible());
    EXPECT_FALSE(view.GetLeftRuler().isVisible());
    EXPECT_EQ(view.GetViewPort().GetWindowRect(), (gdi::Rect{0, 0, 600, 400}));
}

// Each listed cursor number must give a 32 x 32 bitmap cursor with the listed hot spot.
TEST_F(ViewTest, CursorsAreInTheViewsTable) {
    const struct {
        int number;
        QPoint hotSpot;
    } cursors[] = {{crZoomIn, {7, 7}}, {crZoomOut, {7, 7}}, {crMoveAll, {9, 9}}, {crConPoint, {7, 4}}};
    for (const auto& c : cursors) {
        SCOPED_TRACE(c.number);
        const QCursor cursor = ViewCursor(c.number);
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.hotSpot(), c.hotSpot);
        // Black at the shape, a white rim, transparent elsewhere.
        const QImage shape = cursor.bitmap().toImage();
        const QImage mask = cursor.mask().toImage();
        ASSERT_EQ(shape.size(), QSize(32, 32));
        int black = 0, white = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // A mask bit of 1 makes a pixel opaque; an opaque pixel with a shape bit of 1 is
                // black, and one without it is white.
                const bool opaque = mask.pixelIndex(x, y) == 1;
                const bool ink = shape.pixelIndex(x, y) == 1;
                black += opaque && ink;
                white += opaque && !ink;
            }
        }
        // More than 20 of each rules out an empty picture or one of a single colour.
        EXPECT_GT(black, 20);
        EXPECT_GT(white, 20);
        // The hot spot is on the shape; the far corner is clear.
        EXPECT_EQ(mask.pixelIndex(c.hotSpot.x(), c.hotSpot.y()), 1);
        EXPECT_EQ(shape.pixelIndex(c.hotSpot.x(), c.hotSpot.y()), 1);
        EXPECT_EQ(mask.pixelIndex(31, 31), 0);
    }
    // A number that is not in the table falls back to the arrow cursor.
    EXPECT_EQ(ViewCursor(99).shape(), Qt::ArrowCursor);
    // Zoom in and out differ by the upright of the plus.
    EXPECT_NE(ViewCursor(crZoomIn).bitmap().toImage(), ViewCursor(crZoomOut).bitmap().toImage());
}

// ---- events

class ViewEventTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The view must be the active window and hold the focus for key clicks to reach it;
        // processEvents lets both take effect before any event is sent.
        QApplication::setActiveWindow(&view);
        view.setFocus();
        QApplication::processEvents();
        // Each mouse handler checks that its world point equals DeviceToWorld of its pixel
        // exactly, then logs the name, the button number and the pixel.
        const auto mouse = [this](const char* name) {
            return [this, name](TCADView* sender, TMouseButton button, TShiftState, int x, int y, double wx, double wy,
                                double) {
                EXPECT_EQ(sender, &view);
                const TCADPoint w = view.DeviceToWorld(x, y);
                EXPECT_EQ(wx, w.X);
                EXPECT_EQ(wy, w.Y);
                log.push_back(std::string(name) + " " + std::to_string(button) + " " + std::to_string(x) + "," +
                              std::to_string(y));
            };
        };
        const auto key = [this](const char* name) {
            return [this, name](TCADView*, std::uint16_t& k, TShiftState) {
                log.push_back(std::string(name) + " " + std::to_string(k));
            };
        };
        view.OnViewMouseEnter = mouse("Enter");
        view.OnViewMouseLeave = mouse("Leave");
        view.OnViewMouseDown = mouse("Down");
        view.OnViewMouseUp = mouse("Up");
        view.OnViewMouseClick = mouse("Click");
        view.OnViewMouseDBClick = mouse("Dbl");
        // Moves log only the pixel, after checking the world x.
        view.OnViewMouseMove = [this](TCADView*, TShiftState, int x, int y, double wx, double, double) {
            EXPECT_EQ(wx, view.DeviceToWorld(x, y).X);
            log.push_back("Move " + std::to_string(x) + "," + std::to_string(y));
        };
        view.OnViewKeyDown = key("KeyDown");
        view.OnViewKeyUp = key("KeyUp");
        view.OnViewKeyPress = key("KeyPress");
        // Logs the delta and whether the handled flag arrived already set.
        view.OnViewMouseWheel = [this](TCADView*, TShiftState, int delta, const TPoint&, bool& handled) {
            log.push_back("Wheel " + std::to_string(delta) + (handled ? " handled" : ""));
        };
        // Logs the painted bounds, truncated to whole numbers.
        view.OnViewAfterPaint = [this](TCADView*, double l, double t, double r, double b) {
            log.push_back("AfterPaint " + std::to_string(int(l)) + "," + std::to_string(int(t)) + "," +
                          std::to_string(int(r)) + "," + std::to_string(int(b)));
        };
    }

    std::vector<std::string> log;
};

TEST_F(ViewEventTest, MouseEventsCarryPixelsAndWorldPoints) {
    const auto send = [this](QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(pos), QPointF(view.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    // The first move into the view reports Enter rather than Move; later moves report Move.
    send(QEvent::MouseMove, {100, 100}, Qt::NoButton, {});
    send(QEvent::MouseMove, {120, 110}, Qt::NoButton, {});
    // The left button is 0 and the right is 1. A left press and release give Down, Click, Up; a
    // double click gives Dbl, and its release gives Click, Up. The right button gives no Click.
    send(QEvent::MouseButtonPress, {120, 110}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {120, 110}, Qt::LeftButton, {});
    send(QEvent::MouseButtonDblClick, {120, 110}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {120, 110}, Qt::LeftButton, {});
    send(QEvent::MouseButtonPress, {30, 40}, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, {30, 40}, Qt::RightButton, {});
    send(QEvent::MouseButtonDblClick, {30, 40}, Qt::RightButton, Qt::RightButton);
    // Leave is entry 11, and its pixel is not checked; the move after it enters again at 100,100.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    send(QEvent::MouseMove, {100, 100}, Qt::NoButton, {});
    // Onto a ruler: the drawing is left.
    QEvent enter(QEvent::Enter);
    // An Enter on the left ruler counts as leaving the drawing, which makes the 14th entry.
    QCoreApplication::sendEvent(&view.GetLeftRuler(), &enter);
    ASSERT_EQ(log.size(), 14u);
    EXPECT_EQ(log[12], "Enter 0 100,100");
    EXPECT_EQ(log[13].rfind("Leave 0 ", 0), 0u);
    const std::vector<std::string> expected = {
        "Enter 0 100,100", "Move 120,110", "Down 0 120,110", "Click 0 120,110", "Up 0 120,110", "Dbl 0 120,110",
        "Click 0 120,110", "Up 0 120,110", "Down 1 30,40",   "Up 1 30,40",      "Dbl 1 30,40",
    };
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 11), expected);
    EXPECT_EQ(log[11].rfind("Leave 0 ", 0), 0u);

    int hints = 0;
    view.OnViewHint = [&hints](TCADView*) { ++hints; };
    // With a HoverTime of 10, a pause after the next move raises the hint; the wait polls for up
    // to 2000 ms.
    view.HoverTime = 10;
    send(QEvent::MouseMove, {50, 50}, Qt::NoButton, {});
    EXPECT_TRUE(QTest::qWaitFor([&hints] { return hints == 1; }, 2000));
}

TEST_F(ViewEventTest, KeysWheelAndPaint) {
    // A printable key gives KeyDown with the key code, KeyPress with the character code (65 and 97
    // here) and KeyUp. An arrow key gives no KeyPress and arrives as VK_LEFT.
    QTest::keyClick(&view, Qt::Key_A);
    QTest::keyClick(&view, Qt::Key_Left);
    const std::vector<std::string> keys = {
        "KeyDown 65",
        "KeyPress 97",
        "KeyUp 65",
        "KeyDown " + std::to_string(VK_LEFT),
        "KeyUp " + std::to_string(VK_LEFT),
    };
    EXPECT_EQ(log, keys);

    log.clear();
    // One wheel step of 120 upwards; the handler receives the handled flag unset.
    QWheelEvent wheel(QPointF(50, 50), QPointF(view.mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    // PaintNow paints at once, and the paint's bounds are the whole client area, 0,0 to 600,400.
    view.PaintNow();
    const std::vector<std::string> rest = {"Wheel 120", "AfterPaint 0,0,600,400"};
    EXPECT_EQ(log, rest);
}

// The back buffer grows with a window larger than the screen, and the
// picture reaches its far corner.
TEST(ViewSize, PaintsAWindowLargerThanTheScreen) {
    TCADView view;
    // A view that is not yet shown has a back buffer taken as the screen's size, and the window is
    // then made larger than that in both directions.
    const QSize screen = view.BackBuffer().size();
    ShowView(view, screen.width() + 300, screen.height() + 200);
    Drawing drawing;
    TLayer* layer = drawing.AddLayer("0");
    view.SetViewData(&drawing.document);
    // A black line near the bottom-right corner of the window.
    const TCADPoint far = view.DeviceToWorld(view.ClientWidth() - 30, view.ClientHeight() - 10);
    drawing.AddLine(far.Y, layer, 0, far.X);
    view.SetBackgroundColor(gdi::Rgb(255, 0, 0));

    const QImage& back = view.BackBuffer();
    // The buffer must cover the whole client area; the corner pixel takes the red background and
    // the line's pixel is black.
    ASSERT_GE(back.width(), view.ClientWidth());
    ASSERT_GE(back.height(), view.ClientHeight());
    EXPECT_EQ(back.pixelColor(view.ClientWidth() - 1, view.ClientHeight() - 1), QColor(255, 0, 0));
    EXPECT_EQ(back.pixelColor(view.ClientWidth() - 30, view.ClientHeight() - 10), QColor(0, 0, 0));
}

} // namespace
