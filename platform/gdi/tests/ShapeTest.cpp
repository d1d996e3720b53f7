/*
 * Pins down the pixel rules of ImageCanvas's line and shape drawing. These cover end pixels and
 * corners, dash and user patterns counted in device pixels, wide and null pens, and when dash and
 * hatch gaps take the background colour. They also cover outlines and fills inside the bounding
 * box, arc direction, system colours, clipping of huge coordinates, and the RGB32 requirement.
 * Each case draws into a fresh white image inside a scope, so the canvas is destroyed before the
 * pixels are read.
 */
#include "CanvasTestUtil.h"

#include "gdi/ImageCanvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace zor::gdi {
namespace {

using test::InkBounds;
using test::InkCount;
using test::InkRuns;
using test::IsInk;
using test::PixelAt;
using test::WhiteImage;

// The default pen is black, so outlines are checked against kBlack.
constexpr Color kBlack = 0x000000;
constexpr Color kRed = Rgb(255, 0, 0);
constexpr Color kBlue = Rgb(0, 0, 255);

// Each segment is drawn in both directions, horizontal, vertical, diagonal and shallow, so the
// rule cannot depend on direction.
TEST(ImageCanvasTest, OnePixelLinesLeaveOutTheirLastPixelWhicheverWayTheyRun) {
    struct Case {
        Point from, to;
    };
    const Case cases[] = {
        {{2, 5}, {12, 5}}, {{12, 5}, {2, 5}}, {{5, 2}, {5, 12}}, {{5, 12}, {5, 2}},
        {{7, 3}, {2, 8}},  {{2, 8}, {7, 3}},  {{1, 1}, {11, 4}}, {{11, 4}, {1, 1}},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(16, 16);
        {
            ImageCanvas canvas(image);
            canvas.MoveTo(c.from);
            canvas.LineTo(c.to);
            // LineTo leaves the current position at its end point, even though that pixel is not
            // drawn.
            EXPECT_EQ(canvas.GetCurrentPosition(), c.to);
        }
        // Leaving out the end pixel makes the ink count equal to the larger axis distance. For
        // example, (1,1)->(11,4) gives max(10, 3) = 10 pixels.
        const int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        SCOPED_TRACE(testing::Message() << "(" << c.from.x << "," << c.from.y << ")->(" << c.to.x << "," << c.to.y
                                        << ")");
        EXPECT_TRUE(IsInk(image, c.from.x, c.from.y));
        EXPECT_FALSE(IsInk(image, c.to.x, c.to.y));
        EXPECT_EQ(InkCount(image), steps);
    }
}

TEST(ImageCanvasTest, PolylineDrawsEachCornerOnceAndLeavesOutTheLastPoint) {
    QImage image = WhiteImage(20, 20);
    {
        ImageCanvas canvas(image);
        canvas.SetPen({.color = 0xFFFFFF});
        // A white pen in Xor mode turns white to black, and drawing a pixel a second time turns it
        // back to white.
        canvas.SetRasterMode(RasterMode::Xor); // a corner drawn twice would vanish
        const Point points[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
        canvas.Polyline(points);
        canvas.Polyline(std::span<const Point>(points, 1)); // a single point draws nothing
    }
    EXPECT_TRUE(IsInk(image, 12, 2));
    EXPECT_TRUE(IsInk(image, 12, 12));
    EXPECT_FALSE(IsInk(image, 2, 12));
    // There are three segments of 10 pixels each. Every corner is drawn by exactly one segment,
    // (2,12) is left out, and no closing segment is added, so the total is 30.
    EXPECT_EQ(InkCount(image), 30);
}

TEST(ImageCanvasTest, PenStylesAndPatternsAreInDevicePixels) {
    struct Case {
        const char* name;
        Pen pen;
        std::vector<int> runs; // along the line, starting with ink
    };
    // Expected runs alternate ink and gap. An odd user pattern {4,2,6} keeps alternating across
    // its repeat, so its second pass is gap 4, ink 2, gap 6. An all-zero pattern and a wide dash
    // pen both draw a solid 60.
    const Case cases[] = {
        {"dash", {.style = PenStyle::Dash}, {18, 6, 18, 6}},
        {"dot", {.style = PenStyle::Dot}, {3, 3, 3, 3}},
        {"dash dot", {.style = PenStyle::DashDot}, {9, 6, 3, 6, 9}},
        {"dash dot dot", {.style = PenStyle::DashDotDot}, {9, 3, 3, 3, 3, 3, 9}},
        {"user", {.style = PenStyle::User, .pattern = {14, 7}}, {14, 7, 14, 7}},
        {"user wide flat",
         {.width = 3, .style = PenStyle::User, .cap = PenCap::Flat, .pattern = {10, 5}},
         {10, 5, 10, 5}},
        {"user odd count", {.style = PenStyle::User, .pattern = {4, 2, 6}}, {4, 2, 6, 4, 2, 6}},
        {"user all zero", {.style = PenStyle::User, .pattern = {0, 0}}, {60}},
        {"wide dash draws solid", {.width = 2, .style = PenStyle::Dash, .cap = PenCap::Flat}, {60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = WhiteImage(80, 20);
        {
            ImageCanvas canvas(image);
            canvas.SetBackgroundMode(BackgroundMode::Transparent);
            canvas.SetPen(c.pen);
            canvas.MoveTo({0, 10});
            canvas.LineTo({60, 10});
        }
        // The runs are read along row 10 over x 0 to 59. Truncating to the expected length ignores
        // the run cut off at x = 60.
        std::vector<int> runs = InkRuns(image, 10, 0, 60);
        runs.resize(std::min(runs.size(), c.runs.size()));
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(ImageCanvasTest, WidePensCoverTheirWidthAndNullPensNothing) {
    QImage image = WhiteImage(40, 40);
    {
        ImageCanvas canvas(image);
        canvas.SetPen({.width = 3, .cap = PenCap::Flat});
        canvas.MoveTo({5, 10});
        canvas.LineTo({30, 10});
        canvas.SetPen({.style = PenStyle::Null});
        canvas.MoveTo({5, 30});
        canvas.LineTo({30, 30});
    }
    // Width 3 covers rows 9 to 11. Flat caps with the end left out cover x 5 to 29. The null-pen
    // line at y 30 adds nothing.
    EXPECT_EQ(InkBounds(image), QRect(5, 9, 25, 3));
}

// In the first row, x = 2 falls in the first 18-pixel dash and x = 20 falls in the 6-pixel gap
// after it. In the user pattern {2,2}, x = 2 falls in a gap.
TEST(ImageCanvasTest, DashGapsTakeTheBackgroundColourOnlyInOpaqueMode) {
    for (const auto mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
        QImage image = WhiteImage(40, 10);
        {
            ImageCanvas canvas(image);
            canvas.SetBackgroundColor(kRed);
            canvas.SetBackgroundMode(mode);
            canvas.SetPen({.style = PenStyle::Dash});
            canvas.MoveTo({0, 5});
            canvas.LineTo({30, 5});
            // User patterns are geometric pens: their gaps stay clear either way.
            canvas.SetPen({.style = PenStyle::User, .pattern = {2, 2}});
            canvas.MoveTo({0, 8});
            canvas.LineTo({30, 8});
        }
        EXPECT_EQ(PixelAt(image, 2, 5), kBlack);
        EXPECT_EQ(PixelAt(image, 20, 5), mode == BackgroundMode::Opaque ? kRed : 0xFFFFFF);
        EXPECT_EQ(PixelAt(image, 2, 8), 0xFFFFFF);
    }
}

// The box is exclusive at its right and bottom, so it covers x 10 to 30 and y 10 to 20. The
// outline lies on those edges and the brush fills the inside.
TEST(ImageCanvasTest, RectanglesAndEllipsesKeepInsideTheirBoundingBox) {
    for (const bool ellipse : {false, true}) {
        SCOPED_TRACE(ellipse ? "ellipse" : "rectangle");
        QImage image = WhiteImage(50, 40);
        {
            ImageCanvas canvas(image);
            canvas.SetBrush({.color = kBlue});
            const Rect box{10, 10, 31, 21};
            ellipse ? canvas.Ellipse(box) : canvas.Rectangle(box);
        }
        EXPECT_EQ(InkBounds(image), QRect(10, 10, 21, 11));
        EXPECT_EQ(PixelAt(image, 10, 15), kBlack);
        EXPECT_EQ(PixelAt(image, 30, 15), kBlack);
        EXPECT_EQ(PixelAt(image, 20, 10), kBlack);
        EXPECT_EQ(PixelAt(image, 20, 20), kBlack);
        EXPECT_EQ(PixelAt(image, 20, 15), kBlue);
    }
}

// With no pen, Rectangle fills one pixel less each way, x and y 5 to 13. FillRect covers 20 to 29.
// The Clear brush draws nothing, so the ink spans 5 to 29.
TEST(ImageCanvasTest, WithoutAPenAShapeFillsOnePixelLessEachWay) {
    QImage image = WhiteImage(40, 40);
    {
        ImageCanvas canvas(image);
        canvas.SetPen({.style = PenStyle::Null});
        canvas.SetBrush({.color = kRed});
        canvas.Rectangle({5, 5, 15, 15});
        canvas.FillRect({20, 20, 30, 30}); // FillRect covers the whole box
        canvas.SetBrush({.style = BrushStyle::Clear});
        canvas.FillRect({0, 0, 40, 40});
    }
    EXPECT_EQ(InkBounds(image), QRect(5, 5, 25, 25));
    EXPECT_EQ(PixelAt(image, 13, 13), kRed);
    EXPECT_EQ(PixelAt(image, 14, 14), 0xFFFFFF);
    EXPECT_EQ(PixelAt(image, 29, 29), kRed);
}

TEST(ImageCanvasTest, HatchBrushesFollowTheirDirection) {
    // Black hatch over 32 x 32; each case checks the shape of the lines.
    using Check = std::function<bool(const QImage&)>;
    auto ink = [](const QImage& im, int x, int y) { return PixelAt(im, x, y) == kBlack; };
    // A row entirely of ink is a horizontal hatch line.
    auto fullRow = [&](const QImage& im) {
        for (int y = 0; y < 32; ++y) {
            bool all = true;
            for (int x = 0; x < 32; ++x)
                all = all && ink(im, x, y);
            if (all)
                return true;
        }
        return false;
    };
    // Rotating by 90 degrees turns columns into rows, so fullRow can test for vertical lines.
    auto fullColumn = [&](const QImage& im) { return fullRow(im.transformed(QTransform().rotate(90))); };
    // stepY = 1 means the line descends to the right in image coordinates, and -1 means it rises.
    // Only interior pixels are checked so that the neighbour stays in the image. 90 percent of ink
    // pixels must continue.
    auto follows = [&](const QImage& im, int stepY) { // every ink pixel continues one step right
        int continued = 0, total = 0;
        for (int y = 1; y < 31; ++y)
            for (int x = 0; x < 31; ++x)
                if (ink(im, x, y)) {
                    ++total;
                    continued += ink(im, x + 1, y + stepY) ? 1 : 0;
                }
        return total > 0 && continued * 10 >= total * 9;
    };
    struct Case {
        BrushStyle style;
        Check check;
    };
    const Case cases[] = {
        {BrushStyle::Horizontal, [&](const QImage& im) { return fullRow(im) && !fullColumn(im); }},
        {BrushStyle::Vertical, [&](const QImage& im) { return fullColumn(im) && !fullRow(im); }},
        {BrushStyle::FDiagonal, [&](const QImage& im) { return follows(im, 1) && !follows(im, -1); }},
        {BrushStyle::BDiagonal, [&](const QImage& im) { return follows(im, -1) && !follows(im, 1); }},
        {BrushStyle::Cross, [&](const QImage& im) { return fullRow(im) && fullColumn(im); }},
        {BrushStyle::DiagCross, [&](const QImage& im) { return !fullRow(im) && !follows(im, 1) && !follows(im, -1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        QImage image = WhiteImage(32, 32);
        {
            ImageCanvas canvas(image);
            canvas.SetBackgroundMode(BackgroundMode::Transparent);
            canvas.SetBrush({.color = kBlack, .style = c.style});
            canvas.FillRect({0, 0, 32, 32});
        }
        const int count = InkCount(image);
        // A hatch covers between 1/20 and 1/2 of the area: more than 51 and fewer than 512 of the
        // 1024 pixels. This rules out both an empty fill and a solid one.
        EXPECT_GT(count, 32 * 32 / 20);
        EXPECT_LT(count, 32 * 32 / 2);
        EXPECT_TRUE(c.check(image));
    }
}

// Down column 0 of a horizontal hatch, each pixel is either a blue line or a gap. Gaps are red
// when the mode is opaque and stay white when it is transparent.
TEST(ImageCanvasTest, HatchGapsTakeTheBackgroundColourOnlyInOpaqueMode) {
    for (const auto mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
        QImage image = WhiteImage(16, 16);
        {
            ImageCanvas canvas(image);
            canvas.SetBackgroundMode(mode);
            canvas.SetBackgroundColor(kRed);
            canvas.SetBrush({.color = kBlue, .style = BrushStyle::Horizontal});
            canvas.FillRect({0, 0, 16, 16});
        }
        int blue = 0, red = 0, white = 0;
        for (int y = 0; y < 16; ++y) {
            const Color c = PixelAt(image, 0, y);
            blue += c == kBlue;
            red += c == kRed;
            white += c == 0xFFFFFF;
        }
        EXPECT_GT(blue, 0);
        EXPECT_EQ(red, mode == BackgroundMode::Opaque ? 16 - blue : 0);
        EXPECT_EQ(white, mode == BackgroundMode::Opaque ? 0 : 16 - blue);
    }
}

// The ink is bounded to the upper right quarter. One pixel of slack about the centre lines and at
// the right edge allows for rounding.
TEST(ImageCanvasTest, ArcsRunCounterClockwiseFromStartRayToEndRay) {
    // Box centre (30, 30); start ray to the right, end ray upwards: the upper right quarter.
    const Rect box{10, 10, 51, 51};
    const Point start{60, 30}, end{30, 0};
    QImage arc = WhiteImage(60, 60);
    {
        ImageCanvas canvas(arc);
        canvas.Arc(box, start, end);
    }
    const QRect bounds = InkBounds(arc);
    EXPECT_GE(bounds.left(), 29);
    EXPECT_LE(bounds.bottom(), 31);
    EXPECT_GE(bounds.right(), 49);
    EXPECT_LE(bounds.right(), 50);
    EXPECT_EQ(bounds.top(), 10);

    struct Case {
        const char* name;
        bool pie;
        Color nearCentre; // (35, 25): inside the pie, outside the chord
    };
    // A pie joins both arc ends to the centre, while a chord joins them to each other along y = x
    // - 20. Point (35,25) lies between that chord and the centre, (38,15) lies inside both shapes,
    // and (22,38) lies outside both.
    for (const Case c : {Case{"pie", true, kRed}, Case{"chord", false, 0xFFFFFF}}) {
        SCOPED_TRACE(c.name);
        QImage image = WhiteImage(60, 60);
        {
            ImageCanvas canvas(image);
            canvas.SetBrush({.color = kRed});
            c.pie ? canvas.Pie(box, start, end) : canvas.Chord(box, start, end);
        }
        EXPECT_EQ(PixelAt(image, 38, 15), kRed);
        EXPECT_EQ(PixelAt(image, 35, 25), c.nearCentre);
        EXPECT_EQ(PixelAt(image, 22, 38), 0xFFFFFFu);
    }
}

// System colours resolve to fixed RGB values before they reach the pixels, both through SetPixel
// and through the pen. A pixel outside the image is ignored.
TEST(ImageCanvasTest, ColoursAndSystemColoursReachThePixels) {
    QImage image = WhiteImage(10, 10);
    {
        ImageCanvas canvas(image);
        canvas.SetPixel({1, 1}, kBlue);
        canvas.SetPixel({2, 1}, SystemColor(SysColor::Highlight));
        canvas.SetPen({.color = SystemColor(SysColor::BtnShadow)});
        canvas.MoveTo({0, 5});
        canvas.LineTo({5, 5});
        canvas.SetPixel({-1, -1}, kBlue); // outside: ignored
    }
    EXPECT_EQ(PixelAt(image, 1, 1), kBlue);
    EXPECT_EQ(PixelAt(image, 2, 1), Rgb(51, 153, 255));
    EXPECT_EQ(PixelAt(image, 0, 5), Rgb(160, 160, 160));
}

// The end points are 4,000,000,000 apart, which is more than an int holds. A full row of 20 and
// ink at (3,3) show that both lines are clipped to the image and drawn there.
TEST(ImageCanvasTest, LinesFarOutsideTheImageAreClippedNotWalked) {
    QImage image = WhiteImage(20, 20);
    {
        ImageCanvas canvas(image);
        canvas.MoveTo({-2000000000, 10});
        canvas.LineTo({2000000000, 10});
        canvas.MoveTo({-2000000000, -2000000000});
        canvas.LineTo({2000000000, 2000000000});
    }
    EXPECT_EQ(InkRuns(image, 10, 0, 20), std::vector<int>{20});
    EXPECT_TRUE(IsInk(image, 3, 3));
}

// Only an RGB32 image is accepted: ARGB32 and a null image both throw. A valid image reports the
// caps of a screen of its own size.
TEST(ImageCanvasTest, NeedsAnRgb32Image) {
    QImage argb(10, 10, QImage::Format_ARGB32);
    EXPECT_THROW(ImageCanvas{argb}, CanvasError);
    QImage empty;
    EXPECT_THROW(ImageCanvas{empty}, CanvasError);
    QImage image = WhiteImage(30, 20);
    ImageCanvas canvas(image);
    EXPECT_EQ(canvas.GetDeviceCaps(), DeviceCaps::Screen(30, 20));
}

} // namespace
} // namespace zor::gdi
