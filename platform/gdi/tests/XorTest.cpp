/*
 * Checks the canvas's xor raster mode on ImageCanvas. Every kind of drawing, from lines and fills
 * to text and images, must change a patterned image and then restore it byte for byte when drawn a
 * second time. Black must leave white as it is, while white turns it black.
 */
#include "CanvasTestUtil.h"

#include "gdi/ImageCanvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace zor::gdi {
namespace {

using test::InkCount;
using test::PixelAt;
using test::SameBytes;
using test::WhiteImage;

// A background with colours in it, so that xor with it is not just inversion.
QImage Background() {
    // Where (x/10 + y/10) is odd, the pixel takes (2x, 3y, 128); for example, (15,5) becomes
    // qRgb(30,15,128). Other squares stay white.
    QImage image = WhiteImage(120, 80);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((x / 10 + y / 10) % 2)
                image.setPixel(x, y, qRgb(x * 2, y * 3, 128));
    return image;
}

TEST(XorTest, DrawingTwiceRestoresTheImageByteForByte) {
    // The five points cross themselves, so the polyline and polygon cover some pixels from more
    // than one segment.
    const Point star[] = {{10, 10}, {100, 70}, {100, 10}, {10, 70}, {55, 0}};
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Case cases[] = {
        {"line",
         [](Canvas& c) {
             c.SetPen({.color = 0xFFFFFF});
             c.MoveTo({3, 70});
             c.LineTo({110, 5});
         }},
        {"wide line",
         [](Canvas& c) {
             c.SetPen({.color = Rgb(0, 200, 0), .width = 5});
             c.MoveTo({3, 7});
             c.LineTo({110, 60});
         }},
        {"dashed polyline",
         [&](Canvas& c) {
             c.SetPen({.color = Rgb(0, 90, 200), .style = PenStyle::User, .pattern = {14, 7}});
             c.Polyline(star);
         }},
        {"self-crossing polygon",
         [&](Canvas& c) {
             c.SetBrush({.color = Rgb(200, 30, 90)});
             c.Polygon(star);
         }},
        {"hatched ellipse",
         [](Canvas& c) {
             c.SetBrush({.color = Rgb(0, 0, 255), .style = BrushStyle::DiagCross});
             c.Ellipse({5, 5, 100, 75});
         }},
        {"rectangle",
         [](Canvas& c) {
             // The rectangle and pie use whatever pen and brush a new canvas starts with.
             c.Rectangle({20, 20, 90, 50});
         }},
        {"pie",
         [](Canvas& c) {
             c.Pie({10, 10, 90, 70}, {100, 40}, {0, 0});
         }},
        {"pixel",
         [](Canvas& c) {
             c.SetPixel({15, 15}, Rgb(1, 2, 3));
         }},
        {"text",
         [](Canvas& c) {
             c.SetFont({.faceName = "Arial", .height = -28});
             c.TextOut({5, 5}, "Xor text");
         }},
        {"opaque turned text",
         [](Canvas& c) {
             c.SetBackgroundMode(BackgroundMode::Opaque);
             c.SetFont({.faceName = "Arial", .height = -20, .escapement = 300});
             c.TextOut({10, 70}, "Turned");
         }},
        {"image",
         [](Canvas& c) {
             QImage picture(8, 8, QImage::Format_RGB32);
             picture.fill(qRgb(10, 200, 30));
             // The 8×8 picture is scaled into the 40×30 rectangle.
             c.DrawImage(picture, {30, 30, 70, 60});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = Background();
        const QImage before = image.copy();
        ImageCanvas canvas(image);
        // The mode is set once, so both drawings run with the same state.
        canvas.SetRasterMode(RasterMode::Xor);
        c.draw(canvas);
        // The first drawing must change something, or the restore check would prove nothing.
        EXPECT_FALSE(SameBytes(image, before));
        c.draw(canvas);
        EXPECT_TRUE(SameBytes(image, before));
    }
}

TEST(XorTest, BlackLeavesWhiteAsItIsAndWhiteInvertsIt) {
    // The rubber-band mode therefore draws black shapes in white.
    QImage image = WhiteImage(40, 10);
    {
        ImageCanvas canvas(image);
        canvas.SetRasterMode(RasterMode::Xor);
        canvas.MoveTo({0, 2});
        canvas.LineTo({30, 2});
        EXPECT_EQ(InkCount(image), 0);
        canvas.SetPen({.color = 0xFFFFFF});
        canvas.MoveTo({0, 6});
        canvas.LineTo({30, 6});
        canvas.SetRasterMode(RasterMode::Copy);
        canvas.SetPen({.color = Rgb(255, 0, 0)});
        canvas.MoveTo({0, 8});
        canvas.LineTo({30, 8});
    }
    // Two 30-pixel lines are inked, from x=0 to 29: the white xor line on row 6 and the red copy
    // line on row 8. The black xor line on row 2 adds none.
    EXPECT_EQ(InkCount(image), 60);
    EXPECT_EQ(PixelAt(image, 5, 6), 0x000000u);
    EXPECT_EQ(PixelAt(image, 5, 8), Rgb(255, 0, 0));
}

} // namespace
} // namespace zor::gdi
