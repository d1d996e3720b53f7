/*
 * Draws one picture on an image canvas that brings together hatched brushes, pen styles, arcs and
 * polygons, turned and boxed text, a rotated half-transparent image and exclusive-or drawing. The
 * test only checks that all of this runs together and leaves enough ink. The picture can also be
 * saved and checked by eye.
 */
#include "CanvasTestUtil.h"

#include "gdi/ImageCanvas.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zor::gdi {
namespace {

using test::InkCount;
using test::WhiteImage;

// One picture of everything together; set ZOR_GDI_CHECK_IMAGE to a file name to look at it.
void DrawComposite(Canvas& canvas) {
    // Hatches, opaque on grey and transparent.
    const BrushStyle hatches[] = {BrushStyle::Horizontal, BrushStyle::Vertical, BrushStyle::FDiagonal,
                                  BrushStyle::BDiagonal,  BrushStyle::Cross,    BrushStyle::DiagCross};
    // The grey background shows between the hatch lines only in opaque mode; even i draws opaque
    // and odd i transparent.
    canvas.SetBackgroundColor(Rgb(220, 220, 220));
    for (int i = 0; i < 6; ++i) {
        canvas.SetBackgroundMode(i % 2 ? BackgroundMode::Transparent : BackgroundMode::Opaque);
        canvas.SetBrush({.color = Rgb(0, 0, 160), .style = hatches[i]});
        // Each square is 40 pixels wide, one every 50 pixels along the top row.
        canvas.Rectangle({10 + i * 50, 10, 50 + i * 50, 50});
    }
    canvas.SetBackgroundMode(BackgroundMode::Transparent);

    // Pens: stock styles, the painter's screen patterns, a wide flat-ended user pattern.
    const Pen pens[] = {
        {.style = PenStyle::Dash},
        {.style = PenStyle::Dot},
        {.style = PenStyle::DashDot},
        {.style = PenStyle::DashDotDot},
        {.color = Rgb(200, 0, 0), .style = PenStyle::User, .pattern = {14, 7}},
        {.color = Rgb(200, 0, 0), .style = PenStyle::User, .pattern = {20, 10, 1, 10, 1, 10}},
        {.color = Rgb(0, 140, 0),
         .width = 4,
         .style = PenStyle::User,
         .cap = PenCap::Flat,
         .pattern = {30, 6, 6, 6, 6, 6}},
        {.color = Rgb(0, 140, 0), .width = 6},
    };
    // Each pen draws one horizontal line, 12 pixels below the one before, so the eight pens cover
    // y = 70 to y = 154.
    int y = 70;
    for (const Pen& pen : pens) {
        canvas.SetPen(pen);
        canvas.MoveTo({10, y});
        canvas.LineTo({300, y});
        y += 12;
    }

    // Shapes in GDI's box form.
    canvas.SetPen({.color = Rgb(0, 0, 0), .width = 1});
    canvas.SetBrush({.color = Rgb(255, 230, 120)});
    canvas.Ellipse({320, 10, 420, 70});
    canvas.SetBrush({.color = Rgb(120, 200, 255)});
    // Pie and chord take the box and then two points that set the start and end of the arc around
    // the box's centre.
    canvas.Pie({430, 10, 520, 100}, {530, 55}, {475, 0});
    canvas.Chord({430, 110, 520, 200}, {530, 155}, {475, 100});
    canvas.SetPen({.color = Rgb(160, 0, 160), .width = 3});
    canvas.Arc({320, 110, 420, 200}, {320, 155}, {420, 155});
    // The five points make edges that cross, so the polygon's fill rule decides which inner parts
    // are filled.
    const Point star[] = {{540, 20}, {620, 90}, {620, 20}, {540, 90}, {580, 0}};
    canvas.SetPen({});
    canvas.SetBrush({.color = Rgb(255, 160, 160)});
    canvas.Polygon(star);

    // Text: turned, aligned, literal ampersand, Chinese.
    canvas.SetTextColor(Rgb(0, 0, 0));
    // Eight lines of text turn about one point, one every 45 degrees. Escapement counts tenths of
    // a degree, so 45 degrees becomes 450.
    for (int a = 0; a < 360; a += 45) {
        canvas.SetFont({.faceName = "Arial", .height = -14, .escapement = a * 10});
        canvas.TextOut({120, 300}, QStringLiteral("  %1 deg").arg(a));
    }
    canvas.SetFont({.faceName = "Tahoma", .height = -20, .weight = 700, .underline = true});
    canvas.TextOut({240, 190}, "A&B bold underlined");
    canvas.SetFont({.faceName = "宋体", .height = -22, .charset = Charset::Gb2312});
    canvas.TextOut({240, 220}, "电磁换向阀 A&B");
    canvas.SetFont({.faceName = "Arial", .height = -16, .italic = true, .strikeOut = true});
    canvas.SetBackgroundMode(BackgroundMode::Opaque);
    canvas.SetBackgroundColor(Rgb(255, 255, 0));
    // Opaque mode fills each line's cell with yellow, and the rectangle drawn afterwards outlines
    // the same box with a clear brush.
    canvas.DrawText({240, 250, 420, 330}, "Centred block in a box with word break",
                    DrawTextFlag::Center | DrawTextFlag::WordBreak);
    canvas.SetBackgroundMode(BackgroundMode::Transparent);
    canvas.SetPen({.color = Rgb(0, 160, 0)});
    canvas.SetBrush({.style = BrushStyle::Clear});
    canvas.Rectangle({240, 250, 420, 330});

    // A picture turned by 30 degrees at half opacity over a hatch.
    canvas.SetBrush({.color = Rgb(0, 0, 0), .style = BrushStyle::DiagCross});
    canvas.FillRect({450, 220, 620, 380});
    // The picture is 80 x 40, red with a blue quarter at its top left, so its turn can be seen.
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(qRgb(220, 0, 0));
    {
        QPainter p(&picture);
        p.fillRect(0, 0, 40, 20, qRgb(0, 0, 220));
    }
    const double t = 30 * std::numbers::pi / 180;
    // The target box is centred on (0, 0), so with the viewport origin at (535, 300) the picture
    // turns about that point. An opacity of 128 is about half.
    canvas.SetViewportOrigin({535, 300});
    canvas.SetWorldTransform({.m11 = std::cos(t), .m12 = -std::sin(t), .m21 = std::sin(t), .m22 = std::cos(t)});
    canvas.DrawImage(picture, {-40, -20, 40, 20}, 128);
    // Both are reset so that nothing drawn after this is turned or shifted.
    canvas.SetWorldTransform({});
    canvas.SetViewportOrigin({});

    // Exclusive-or: a white pen inverts, a rubber band drawn twice vanishes.
    canvas.SetRasterMode(RasterMode::Xor);
    canvas.SetPen({.color = 0xFFFFFF, .width = 1});
    canvas.SetBrush({.color = 0xFFFFFF});
    canvas.Rectangle({20, 330, 200, 390});
    canvas.Ellipse({100, 350, 220, 395});
    // Drawing the same line twice in exclusive-or mode restores every pixel it touched, so it
    // leaves no trace.
    canvas.MoveTo({0, 399});
    canvas.LineTo({640, 330});
    canvas.MoveTo({0, 399});
    canvas.LineTo({640, 330});
    canvas.SetRasterMode(RasterMode::Copy);
}

TEST(CompositeTest, EverythingDrawsTogether) {
    QImage image = WhiteImage(640, 400);
    {
        ImageCanvas canvas(image);
        DrawComposite(canvas);
    }
    // More than a tenth of the 256000 pixels, that is 25600, must differ from white.
    EXPECT_GT(InkCount(image), 640 * 400 / 10);
    const QString path = qEnvironmentVariable("ZOR_GDI_CHECK_IMAGE");
    // The picture is saved only when the variable names a file.
    if (!path.isEmpty()) {
        EXPECT_TRUE(image.save(path));
    }
}

} // namespace
} // namespace zor::gdi
