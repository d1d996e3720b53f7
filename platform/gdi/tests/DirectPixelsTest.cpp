#include "CanvasTestUtil.h"

#include "gdi/ImageCanvas.h"
#include "support/ResourceBounds.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <utility>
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

// A figure stamped in one copy gives the pixels of its strokes drawn in
// turn, inside the image, across its edges and under a shifted origin;
// where it cannot be stamped it draws nothing.
TEST(DirectPixelsTest, AStampedFigureMatchesItsStrokesDrawnInTurn) {
    using Stroke = ShapeStamps::Stroke;
    const std::vector<Stroke> cross = {
        {{0xFFFFFF, 2}, {-3, -3}, {3, 3}},
        {{0xFFFFFF, 2}, {3, -3}, {-3, 3}},
        {{0xFF0000, 1}, {-2, -2}, {3, 3}},
        {{0xFF0000, 1}, {2, -2}, {-3, 3}},
    };
    const std::vector<Stroke> lopsided = {
        {{0x00C000, 5, PenStyle::Solid, PenCap::Flat}, {0, 0}, {9, -4}},
        {{0x0000FF, 1}, {9, -4}, {-2, 7}},
    };
    struct Case {
        const char* name;
        const std::vector<Stroke>& figure;
        Point at;
        Point origin;
    };
    const Case cases[] = {
        {"inside", cross, {20, 20}, {}},
        {"over the top left corner", cross, {1, 0}, {}},
        {"over the bottom right corner", cross, {63, 47}, {}},
        {"under a shifted origin", cross, {30, 10}, {-2, 3}},
        {"a wide flat stroke before a thin one", lopsided, {40, 30}, {}},
        {"that one over the right edge", lopsided, {60, 2}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage stamped = Patterned(64, 48);
        QImage drawn = stamped.copy();
        {
            ImageCanvas canvas(stamped);
            canvas.SetViewportOrigin(c.origin);
            ASSERT_TRUE(canvas.StampStrokes(c.at, c.figure));
            // Twice: the second copy comes from the kept picture.
            ASSERT_TRUE(canvas.StampStrokes(c.at, c.figure));
        }
        {
            ImageCanvas canvas(drawn);
            canvas.SetViewportOrigin(c.origin);
            for (const Stroke& stroke : c.figure) {
                canvas.SetPen(stroke.pen);
                canvas.MoveTo({c.at.x + stroke.from.x, c.at.y + stroke.from.y});
                canvas.LineTo({c.at.x + stroke.to.x, c.at.y + stroke.to.y});
            }
        }
        EXPECT_TRUE(SameBytes(stamped, drawn));
    }

    QImage image = Patterned(64, 48);
    const QImage untouched = image.copy();
    ImageCanvas canvas(image);
    const std::vector<Stroke> thinThenWide = {cross[2], cross[0]};
    EXPECT_FALSE(canvas.StampStrokes({20, 20}, thinThenWide));
    std::vector<Stroke> dashed = cross;
    dashed[0].pen.style = PenStyle::Dash;
    EXPECT_FALSE(canvas.StampStrokes({20, 20}, dashed));
    canvas.SetRasterMode(RasterMode::Xor);
    EXPECT_FALSE(canvas.StampStrokes({20, 20}, cross));
    EXPECT_TRUE(SameBytes(image, untouched));
}

// A pen far wider than a stamp holds draws its shape as a canvas without
// stamps draws it, with no stamp sized by the pen (one of a gigabyte here).
TEST(DirectPixelsTest, AShapeWithAVeryWidePenIsDrawnWithoutAStampSizedByThePen) {
    const Pen wide{0x0000FF, 8000};
    const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> shapes = {
        {"a circle", [](Canvas& canvas) { canvas.Ellipse({20, 20, 30, 30}); }},
        {"a short line",
         [](Canvas& canvas) {
             canvas.MoveTo({20, 20});
             canvas.LineTo({25, 22});
         }},
    };
    for (const auto& [name, draw] : shapes) {
        SCOPED_TRACE(name);
        const zor::test::ResourceBounds bounds;
        QImage stamped = Patterned(64, 48);
        QImage drawn = stamped.copy();
        for (QImage* image : {&stamped, &drawn}) {
            std::unique_ptr<PainterCanvas> canvas = image == &stamped ? std::make_unique<ImageCanvas>(*image)
                                                                      : std::make_unique<PainterCanvas>(*image);
            canvas->SetPen(wide);
            canvas->SetBrush({.color = 0xFF0000});
            draw(*canvas);
            draw(*canvas);
        }
        EXPECT_TRUE(SameBytes(stamped, drawn));
        EXPECT_LT(bounds.PeakRise(), std::int64_t{256} << 20);
    }

    QImage image = Patterned(64, 48);
    const QImage untouched = image.copy();
    ImageCanvas canvas(image);
    const std::vector<ShapeStamps::Stroke> figure = {{wide, {-3, -3}, {3, 3}}};
    EXPECT_FALSE(canvas.StampStrokes({20, 20}, figure));
    EXPECT_TRUE(SameBytes(image, untouched));
}

} // namespace
} // namespace zor::gdi
