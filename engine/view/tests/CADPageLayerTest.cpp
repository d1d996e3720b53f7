// The page layer's paper, grid and printer page frame, read from a recording canvas.

#include "view/CADPageLayer.h"

#include "support/RecordedCalls.h"

#include "gdi/RecordingCanvas.h"
#include "view/render/CADViewPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

// A 400 x 300 window; the world point `center` lies at device (200, 150).
struct Layer {
    explicit Layer(double scale = 1, TCADPoint center = MakeCADPoint(52, 40), double rotation = 0) {
        viewPort.SetDisplayScale(scale);
        viewPort.SetRotation(rotation);
        viewPort.SetCenter(center);
    }

    const std::vector<std::string>& Grid() {
        canvas.ClearCalls();
        layer.PaintGrid(canvas, viewPort);
        return canvas.Calls();
    }

    TCADPageLayer layer{210, 297};
    TCADViewPort viewPort{gdi::Rect{0, 0, 400, 300}, false, 0};
    gdi::RecordingCanvas canvas{gdi::DeviceCaps::Screen(400, 300)};
};

std::string Box(const char* call, int l, int t, int r, int b) {
    return std::string(call) + " (" + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
           std::to_string(b) + ")";
}

TEST(PageLayer, DefaultsAndPageRectFollowTheOrigin) {
    TCADPageLayer layer(210, 297);
    EXPECT_EQ(layer.GetGridSize(), 10.0);
    EXPECT_TRUE(layer.GetDisplayGrid());
    EXPECT_FALSE(layer.GetPrintPageFrame());
    EXPECT_FALSE(layer.GetPageIsPrintArea());

    layer.SetOriginPoint(MakeCADPoint(10, -20));
    const TCADRect page = layer.GetPageRect();
    EXPECT_EQ(page.Left, 10);
    EXPECT_EQ(page.Top, 277);
    EXPECT_EQ(page.Right, 220);
    EXPECT_EQ(page.Bottom, -20);
}

TEST(PageLayer, PaperWithShadowSitsAtTheOrigin) {
    // Scale 0.5: 2 pixels per millimetre, world (105, 148.5) at device (200, 150).
    struct Case {
        double ox, oy;
    } cases[] = {{0, 0}, {10, 20}, {-35.5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ox) + ", " + std::to_string(c.oy));
        Layer page(0.5, MakeCADPoint(105, 148.5));
        page.layer.SetOriginPoint(MakeCADPoint(c.ox, c.oy));
        page.layer.PaintPaper(page.canvas, page.viewPort);

        const int l = int(200 + (c.ox - 105) * 2);
        const int b = int(150 - (c.oy - 148.5) * 2);
        const int r = l + 420;
        const int t = b - 594;
        const std::vector<std::string> expected = {
            "Brush color=0x82726C style=solid", Box("FillRect", l + 5, t + 5, r + 5, b + 5),
            "Brush color=0xFFFFFF style=solid", "Pen color=0x000000 width=1 style=solid",
            Box("Rectangle", l, t, r, b),
        };
        EXPECT_EQ(page.canvas.Calls(), expected);
    }
}

TEST(PageLayer, GridStepFollowsTheScaleOnlyBelowOneMillimetre) {
    struct Case {
        double gridSize, scale, step;
    } cases[] = {
        {5, 0.3, 5},    {5, 1, 5},     {5, 7, 5},         // a set size holds at every scale
        {0.5, 0.5, 20}, {0.5, 2, 5},   {0.5, 0.01, 1000}, // n = 50, 200, 1
        {0.5, 1, 10},   {0, 0.1, 100}, {0.5, 60, 10},     // n = 100, 10, and above 5000
        {-3, 20, 1},                                      // n = 2000
    };
    for (const Case& c : cases) {
        TCADPageLayer layer(210, 297);
        layer.SetGridSize(c.gridSize);
        EXPECT_EQ(layer.GridStep(c.scale), c.step) << c.gridSize << " at " << c.scale;
    }
}

TEST(PageLayer, GridDrawsOnlyTheVisibleLinesClippedToTheWindow) {
    // Scale 1 around (52, 40): the window shows x 2 .. 102 and y 2.5 .. 77.5
    // of the page, whose bottom-left is the origin.
    struct Case {
        double ox, oy;
        int firstColumn, columns, firstRow, rows, rowStart;
    } cases[] = {
        {0, 0, 32, 10, 270, 7, 0},     // x 10 .. 100, y 10 .. 70
        {3, 1, 44, 9, 266, 7, 5},      // x 13 .. 93, y 11 .. 71; the page's left edge in view
        {-40, -87, 32, 10, 298, 8, 0}, // page left of and below the window: x 10 .. 100, y 3 .. 73
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ox) + ", " + std::to_string(c.oy));
        Layer page;
        page.layer.SetOriginPoint(MakeCADPoint(c.ox, c.oy));
        page.canvas.SetPen({0x0000FF, 2});
        const std::vector<std::string>& calls = page.Grid();

        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "Pen color=0xC0C0C0 width=0 style=user cap=flat pattern=3,1");
        EXPECT_EQ(calls.back(), "Pen color=0x0000FF width=2 style=solid");

        std::vector<Segment> expected;
        for (int i = 0; i < c.rows; ++i)
            expected.push_back({c.rowStart, c.firstRow - 40 * i, 400, c.firstRow - 40 * i});
        for (int i = 0; i < c.columns; ++i)
            expected.push_back({c.firstColumn + 40 * i, 0, c.firstColumn + 40 * i, 300});
        EXPECT_EQ(Segments(calls), expected);
    }
}

TEST(PageLayer, GridLinesStopAtThePageAndInsideIt) {
    // The whole page in view: lines run between the page's edges, one pixel in.
    Layer page(0.25, MakeCADPoint(105, 148));
    page.layer.SetGridSize(100);
    const std::vector<Segment> segments = Segments(page.Grid());
    // Page corners at device (95, 298) and (305, 1); lines at y 100, 200 and x 100, 200.
    const std::vector<Segment> expected = {
        {96, 198, 304, 198},
        {96, 98, 304, 98},
        {195, 2, 195, 297},
        {295, 2, 295, 297},
    };
    EXPECT_EQ(segments, expected);
}

TEST(PageLayer, GridAtRightAnglesStaysStraightAndVisible) {
    Layer page(1, MakeCADPoint(52, 40), std::numbers::pi / 2);
    const std::vector<Segment> segments = Segments(page.Grid());
    // Turned, the window shows 75 mm of world X and 100 mm of world Y; the
    // lines' ends move inwards along the lines, so they stay straight and are
    // cut at the window.
    int horizontal = 0;
    int vertical = 0;
    for (const Segment& s : segments) {
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_TRUE(s.x1 == s.x2 || s.y1 == s.y2);
        EXPECT_TRUE(s.x1 >= 0 && s.x2 <= 400 && s.y1 >= 0 && s.y2 <= 300);
        (s.y1 == s.y2 ? horizontal : vertical) += 1;
    }
    EXPECT_EQ(horizontal, 7); // world x 20 .. 80
    EXPECT_GE(vertical, 8);   // world y 10 .. 80, and 90 on the window's edge
    EXPECT_LE(vertical, 9);
}

TEST(PageLayer, GridIsBoundedByWhatCanBeSeen) {
    // Lines closer than two pixels are drawn all the same: the page's 29
    // rows and 20 columns.
    Layer dense(0.04, MakeCADPoint(105, 148.5)); // 10 mm = 1.6 pixels
    EXPECT_EQ(Segments(dense.Grid()).size(), 29u + 20u);

    // A 1 mm grid on a huge page at the smallest scale, in a window that
    // shows 680 m of it, stops at 10000 lines each way.
    TCADPageLayer hugePage(1e7, 1e7);
    hugePage.SetGridSize(1);
    TCADViewPort wide(gdi::Rect{0, 0, 30000, 30000}, false, 0);
    wide.SetDisplayScale(0.011);
    wide.SetCenter(MakeCADPoint(5e6, 5e6));
    gdi::RecordingCanvas wideCanvas(gdi::DeviceCaps::Screen(30000, 30000));
    hugePage.PaintGrid(wideCanvas, wide);
    EXPECT_EQ(Segments(wideCanvas.Calls()).size(), 2 * 10000u);

    // A huge page costs no more than the window shows.
    Layer huge(0.06, MakeCADPoint(5e6, 5e6));
    huge.layer.SetPageWidth(1e7);
    huge.layer.SetPageHeight(1e7);
    const auto before = std::chrono::steady_clock::now();
    const std::size_t lines = Segments(huge.Grid()).size();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_GT(lines, 250u);
    EXPECT_LE(lines, 400u / 2 + 300u / 2 + 2);

    // Unusable sizes and positions draw nothing and return.
    const double unusable[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double size : unusable) {
        Layer page;
        page.layer.SetGridSize(size);
        EXPECT_TRUE(Segments(page.Grid()).empty()) << size;
    }
    Layer far;
    far.layer.SetOriginPoint(MakeCADPoint(1e300, -1e300));
    EXPECT_TRUE(Segments(far.Grid()).empty());
}

// A printer of 254 pixels per inch (10 per millimetre): paper 210 x 297 mm,
// printable 200 x 280 mm, margins 5 left, 8 top, 5 right, 9 bottom.
gdi::DeviceCaps Printer(int paperWidth = 2100, int printableWidth = 2000) {
    return {254, 254, printableWidth, 2800, paperWidth, 2970, 50, 80};
}

TEST(PageLayer, PageFrameTilesThePageIntoPrinterPages) {
    struct Case {
        double pageWidth, pageHeight;
        gdi::DeviceCaps caps;
        bool pageIsPrintArea;
        int columns, rows;
    } cases[] = {
        {210, 297, Printer(), false, 1, 1},
        {420, 297, Printer(), false, 3, 1},           // 420 / 200 printable
        {420, 600, Printer(), false, 3, 3},           // 600 / 280
        {202, 297, Printer(2000, 1900), false, 1, 1}, // 2 mm off the paper width is no second column
        {206, 297, Printer(2000, 1900), false, 2, 1},
        {420, 600, Printer(), true, 1, 1}, // the page is the printable area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageWidth) + " x " + std::to_string(c.pageHeight));
        TCADPageLayer layer(c.pageWidth, c.pageHeight);
        layer.SetPageIsPrintArea(c.pageIsPrintArea);
        const auto frame = layer.PageFrameLayout(c.caps);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->columns, c.columns);
        EXPECT_EQ(frame->rows, c.rows);
    }

    // No printable area, no resolution: no frame.
    TCADPageLayer layer(210, 297);
    EXPECT_FALSE(layer.PageFrameLayout(Printer(2100, 0)));
    EXPECT_FALSE(layer.PageFrameLayout({0, 0, 2000, 2800, 2100, 2970, 50, 80}));
}

TEST(PageLayer, PageFrameMovesWithTheOrigin) {
    // Three columns, one row: from (-5, 297) to (605, 0), shifted by the origin.
    struct Case {
        double ox, oy;
    } cases[] = {{0, 0}, {100, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ox) + ", " + std::to_string(c.oy));
        TCADPageLayer layer(420, 297);
        layer.SetOriginPoint(MakeCADPoint(c.ox, c.oy));
        const auto frame = layer.PageFrameLayout(Printer());
        ASSERT_TRUE(frame);
        EXPECT_DOUBLE_EQ(frame->start.X, c.ox - 5);
        EXPECT_DOUBLE_EQ(frame->start.Y, c.oy + 297);
        EXPECT_DOUBLE_EQ(frame->end.X, c.ox + 605);
        EXPECT_NEAR(frame->end.Y, c.oy, 1e-9);

        // Scale 0.25: one pixel per millimetre, world (300, 150) at device (200, 150).
        Layer page(0.25, MakeCADPoint(300, 150));
        page.layer.SetPageWidth(420);
        page.layer.SetOriginPoint(MakeCADPoint(c.ox, c.oy));
        page.layer.PrinterCaps = [] { return std::optional<gdi::DeviceCaps>(Printer()); };
        page.layer.PaintPageFrame(page.canvas, page.viewPort);
        const std::vector<std::string> fills = StartingWith(page.canvas.Calls(), "FillRect");
        ASSERT_EQ(fills.size(), 1u + 2 * 3 + 2 * 1);
        const int x = int(c.ox), y = int(c.oy);
        // The white frame, then the left margin of the first column.
        EXPECT_EQ(fills[0], Box("FillRect", x - 105, 3 - y, x + 505, 300 - y));
        EXPECT_EQ(fills[1], Box("FillRect", x - 105, 3 - y, x - 100, 300 - y));
    }
}

TEST(PageLayer, PaintWithoutPrinterLeavesTheFrameOut) {
    Layer page;
    page.layer.SetPrintPageFrame(true);
    page.layer.SetDisplayGrid(false);
    page.layer.Paint(page.canvas, page.viewPort);
    const std::vector<std::string> paperOnly = page.canvas.Calls();
    EXPECT_EQ(StartingWith(paperOnly, "FillRect").size(), 1u); // the shadow

    page.canvas.ClearCalls();
    page.layer.PrinterCaps = [] { return std::optional<gdi::DeviceCaps>(); };
    page.layer.Paint(page.canvas, page.viewPort);
    EXPECT_EQ(page.canvas.Calls(), paperOnly);

    page.canvas.ClearCalls();
    page.layer.PrinterCaps = [] { return std::optional<gdi::DeviceCaps>(Printer()); };
    page.layer.SetDisplayGrid(true);
    page.layer.Paint(page.canvas, page.viewPort);
    const std::vector<std::string>& calls = page.canvas.Calls();
    EXPECT_EQ(StartingWith(calls, "FillRect").size(), 1u + 1 + 4);
    // The grid comes last.
    EXPECT_EQ(StartingWith(calls, "Pen").back(), "Pen color=0x000000 width=1 style=solid");
    EXPECT_FALSE(Segments(calls).empty());
}

} // namespace
