/*
 * Checks that RecordingCanvas writes each drawing or state call as one text line in Calls(), and
 * pins down the exact format: field names, hexadecimal colours, flag lists joined by "|", points
 * in parentheses, and quoted, escaped strings. Measuring calls use real font metrics for the given
 * device caps and add nothing to the log. DrawText is both measured and logged.
 */
#include "gdi/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace zor::gdi {
namespace {

TEST(RecordingCanvasTest, LogsEachCallAsALine) {
    RecordingCanvas canvas;
    // Fields left out of the initializer take the Pen defaults, and the log prints them. Here the
    // width prints as 1, and in the next line the colour prints as 0x000000.
    canvas.SetPen({.color = 0x0000FF, .style = PenStyle::Dash});
    canvas.SetPen({.width = 2, .style = PenStyle::User, .cap = PenCap::Flat, .pattern = {14, 7}});
    // A system colour is logged as its encoded value, not as a resolved RGB value.
    canvas.SetBrush({.color = SystemColor(SysColor::BtnFace), .style = BrushStyle::BDiagonal});
    // The log prints the font fields in its own order, shows underline as a bare word, and prints
    // the charset as a number.
    canvas.SetFont({.faceName = "宋体",
                    .height = -12,
                    .escapement = 900,
                    .weight = 700,
                    .underline = true,
                    .charset = Charset::Gb2312});
    canvas.SetRasterMode(RasterMode::Xor);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.SetTextAlign(TextAlign::Center | TextAlign::Baseline);
    canvas.SetWorldTransform({.m11 = 0.5, .m12 = -1, .m21 = 1, .m22 = 0.5, .dx = 3});
    canvas.SetViewportOrigin({40, 50});
    canvas.MoveTo({0, 0});
    canvas.LineTo({10, 10});
    const Point points[] = {{0, 0}, {10, 10}, {20, 0}};
    canvas.Polyline(points);
    canvas.Polygon(points);
    canvas.Ellipse({1, 2, 3, 4});
    canvas.Arc({0, 0, 20, 20}, {20, 10}, {10, 0});
    canvas.SetPixel({5, 6}, 0x123456);
    // Strings are quoted with their quotes and newlines escaped, so each call stays on one line.
    canvas.TextOut({5, 5}, "A&B \"q\"");
    canvas.DrawText({0, 0, 100, 20}, "x\ny", DrawTextFlag::Center | DrawTextFlag::NoClip);
    // The image is logged only by its own size, 4x3, next to the destination box and the alpha.
    canvas.DrawImage(QImage(4, 3, QImage::Format_RGB32), {0, 0, 8, 6}, 128);

    const std::vector<std::string> expected = {
        "Pen color=0x0000FF width=1 style=dash",
        "Pen color=0x000000 width=2 style=user cap=flat pattern=14,7",
        "Brush color=0x8000000F style=bdiagonal",
        "Font face=\"宋体\" height=-12 weight=700 underline escapement=900 charset=134",
        "RasterMode xor",
        "BkMode transparent",
        "TextAlign center|baseline",
        "WorldTransform 0.5 -1 1 0.5 3 0",
        "ViewportOrigin (40,50)",
        "MoveTo (0,0)",
        "LineTo (10,10)",
        "Polyline (0,0) (10,10) (20,0)",
        "Polygon (0,0) (10,10) (20,0)",
        "Ellipse (1,2,3,4)",
        "Arc (0,0,20,20) (20,10) (10,0)",
        "SetPixel (5,6) 0x123456",
        "TextOut (5,5) \"A&B \\\"q\\\"\"",
        "DrawText (0,0,100,20) \"x\\ny\" flags=center|noclip",
        "DrawImage 4x3 (0,0,8,6) alpha=128",
    };
    EXPECT_EQ(canvas.Calls(), expected);
}

TEST(RecordingCanvasTest, MeasuresWithRealMetricsWithoutLogging) {
    // Screen(300, 200) sets the caps that the measuring and GetDeviceCaps calls report.
    RecordingCanvas canvas(DeviceCaps::Screen(300, 200));
    canvas.SetFont({.faceName = "Arial", .height = -20});
    // Clearing drops the SetFont line, so the count below sees only what follows.
    canvas.ClearCalls();
    const Size one = canvas.TextExtent("W");
    EXPECT_GT(one.cx, 5);
    EXPECT_GT(one.cy, 20);
    // The 10 x 10 box does not limit the measurement. Two lines of "W" give the width of one and
    // twice its height.
    EXPECT_EQ(canvas.MeasureText({0, 0, 10, 10}, "W\nW", 0), (Rect{0, 0, one.cx, 2 * one.cy}));
    // DrawText returns the height it drew, which must match the measurement.
    EXPECT_EQ(canvas.DrawText({0, 0, 10, 10}, "W\nW", DrawTextFlag::NoClip), 2 * one.cy);
    // TextExtent and MeasureText log nothing, so only the DrawText line remains.
    EXPECT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.GetDeviceCaps().horzRes, 300);
}

} // namespace
} // namespace zor::gdi
