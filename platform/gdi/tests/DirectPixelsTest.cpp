#include "CanvasTestUtil.h"

#include "gdi/ImageCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace zor::gdi {
namespace {

using test::SameBytes;

// Hands every one-pixel line to the painter as a list of points: the slow path
// that the image canvas's direct writes must match.
class PointListCanvas : public PainterCanvas {
public:
    explicit PointListCanvas(QImage& image) : PainterCanvas(image, true, false) {}
};

QImage Patterned(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x ^ y) % 256));
    return image;
}

// Random one-pixel lines, polylines, polygons and pixels in both raster modes,
// under shifting viewport origins, many past or far beyond the image's edges.
void DrawRandom(Canvas& canvas, unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const auto coordinate = [&](int size) {
        switch (pick(0, 9)) {
        case 0: return pick(-100000, 100000);
        case 1: return pick(0, 1) ? INT_MAX / 2 : INT_MIN / 2;
        default: return pick(-20, size + 20);
        }
    };
    const auto point = [&] { return Point{coordinate(64), coordinate(48)}; };
    canvas.SetBrush({.style = BrushStyle::Clear});
    for (int i = 0; i < 3000; ++i) {
        canvas.SetRasterMode(pick(0, 2) == 0 ? RasterMode::Xor : RasterMode::Copy);
        canvas.SetViewportOrigin({pick(-3, 3), pick(-3, 3)});
        canvas.SetPen({.color = static_cast<Color>(pick(0, 0xFFFFFF))});
        switch (pick(0, 5)) {
        case 0: {
            canvas.SetPixel(point(), static_cast<Color>(pick(0, 0xFFFFFF)));
            break;
        }
        case 1:
        case 2: {
            // Short axis-parallel and diagonal runs too, where rounding ties are common.
            const Point from{pick(-5, 70), pick(-5, 53)};
            const Point to = pick(0, 1) ? point() : Point{from.x + pick(-9, 9), from.y + pick(-9, 9)};
            canvas.MoveTo(from);
            canvas.LineTo(to);
            break;
        }
        default: {
            std::vector<Point> points(static_cast<std::size_t>(pick(2, 6)));
            for (Point& p : points)
                p = pick(0, 3) ? Point{pick(-5, 70), pick(-5, 53)} : point();
            if (pick(0, 1))
                canvas.Polyline(points);
            else
                canvas.Polygon(points);
            break;
        }
        }
    }
}

TEST(DirectPixelsTest, MatchesThePointListPixelForPixel) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        QImage fast = Patterned(64, 48);
        QImage reference = fast.copy();
        {
            ImageCanvas canvas(fast);
            DrawRandom(canvas, seed);
        }
        {
            PointListCanvas canvas(reference);
            DrawRandom(canvas, seed);
        }
        EXPECT_TRUE(SameBytes(fast, reference)) << "seed " << seed;
    }
}

} // namespace
} // namespace zor::gdi
