// The page layer, both rulers and the grips of an element composed as the
// view shows them, checked pixel by pixel. The picture is kept in
// /tmp/pagelayer_check.png for a look.

#include "view/CADPageLayer.h"
#include "view/CADRuler.h"
#include "view/render/CADDrawKeyPoint.h"

#include "support/PainterFixture.h"

#include "gdi/ImageCanvas.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <optional>

using namespace zor;
using namespace zor::test;

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kStrip = 18;

QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

// A printer with 10 pixels per millimetre: printable 200 x 280 mm of a
// 210 x 297 mm sheet.
gdi::DeviceCaps Printer() {
    return {254, 254, 2000, 2800, 2100, 2970, 50, 80};
}

QImage RulerImage(TCADRuler& ruler, int width, int height) {
    ruler.resize(width, height);
    return ruler.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct Screen {
    Screen() {
        image.fill(Rgb(144, 153, 174));
        layer.SetOriginPoint(MakeCADPoint(10, 10));
        layer.SetPrintPageFrame(true);
        layer.PrinterCaps = [] { return std::optional<gdi::DeviceCaps>(Printer()); };
        viewPort.SetDisplayScale(0.3);
        viewPort.SetCenter(MakeCADPoint(205, 158.5));

        layer.Paint(image, viewPort);

        // The selected element and its grips, drawn over the page.
        gdi::ImageCanvas canvas(image);
        auto element =
            Element(Shape<TRectangleGeometry>({{100, 150, 0}, {0, 10, 0}, {-20, 0, 0}}), LineStyle(0xFF0000));
        TDrawGeometry::CreateForCanvas(canvas, viewPort, dmNormal)->DrawElement(*element);
        const double w = viewPort.PixelsToWorld(3);
        auto grip = Element(Shape<TRectangleGeometry>({{0, 0, 0}, {0, w, 0}, {-w, 0, 0}}), nullptr);
        TDrawKeyPoint(nullptr, viewPort, dmNormal).DrawKeyPoints(*element, *grip, canvas, dmNormal);

        // The rulers as the view sets them: offsets of the client's bottom-left pixel.
        const TCADPoint bottomLeft = viewPort.DeviceToWorld(0, kHeight);
        TCADRuler top;
        top.SetStart(kStrip);
        top.SetOffset(bottomLeft.X);
        top.SetScale(0.3);
        top.SetPosition(150);
        TCADRuler left;
        left.SetVertical(true);
        left.SetOffset(bottomLeft.Y);
        left.SetScale(0.3);
        left.SetPosition(102);
        canvas.DrawImage(RulerImage(top, kWidth - kStrip, kStrip), {kStrip, 0, kWidth, kStrip});
        canvas.DrawImage(RulerImage(left, kStrip, kHeight - kStrip), {0, kStrip, kStrip, kHeight});
        canvas.SetBrush({});
        canvas.SetPen({});
        canvas.Rectangle({0, 0, kStrip, kStrip});
    }

    TPoint At(double x, double y) const { return viewPort.WorldToWindow(MakeCADPoint(x, y)); }
    QRgb Pixel(double x, double y) const {
        const TPoint p = At(x, y);
        return image.pixel(p.X, p.Y);
    }
    // How many pixels of a run have the colour.
    int Count(int x0, int y0, int dx, int dy, int n, QRgb colour) const {
        int count = 0;
        for (int i = 0; i < n; ++i)
            count += image.pixel(x0 + i * dx, y0 + i * dy) == colour ? 1 : 0;
        return count;
    }
    // Rulers and view round on their own: a pixel either way is the same place.
    bool BlackNear(int x, int y) const {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (qGray(image.pixel(x + dx, y + dy)) < 64)
                    return true;
            }
        }
        return false;
    }
    int CountNear(int x0, int y0, int dx, int dy, int n, QRgb colour) const {
        int most = 0;
        for (int d = -1; d <= 1; ++d)
            most = std::max(most, Count(x0 + d * dy, y0 + d * dx, dx, dy, n, colour));
        return most;
    }

    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    TCADPageLayer layer{390, 297};
    TCADViewPort viewPort{gdi::Rect{kStrip, kStrip, kWidth, kHeight}, false, 0};
};

TEST(PageLayerImage, PaperFrameGridRulersAndGrips) {
    const Screen screen;
    const QRgb white = Rgb(255, 255, 255);
    const QRgb margin = Rgb(240, 240, 240);
    const QRgb grid = Rgb(192, 192, 192);

    // Page 390 x 297 mm from (10, 10); two printer columns with their margins.
    EXPECT_EQ(screen.image.pixel(590, 395), Rgb(144, 153, 174)); // beside the page
    EXPECT_EQ(screen.Pixel(150, 8.5), Rgb(108, 114, 130));       // the shadow below it
    EXPECT_EQ(screen.Pixel(115, 105), white);                    // printable part
    EXPECT_EQ(screen.Pixel(7.5, 105), margin);                   // first column's left margin
    EXPECT_EQ(screen.Pixel(207.5, 105), margin);                 // between the columns
    EXPECT_EQ(screen.Pixel(115, 303), margin);                   // top margin
    EXPECT_EQ(screen.Pixel(412.5, 105), margin);                 // last column's right margin

    // Grid lines every 10 mm from the origin, dashed 3 on, 1 off.
    const TPoint column = screen.At(110, 100);
    const int dashes = screen.Count(column.X, column.Y, 0, 1, 40, grid);
    EXPECT_GE(dashes, 25);
    EXPECT_LE(dashes, 35);
    EXPECT_GE(screen.Count(column.X + 3, column.Y, 0, 1, 40, white), 34);
    const TPoint row = screen.At(100, 110);
    EXPECT_GE(screen.Count(row.X, row.Y, 1, 0, 40, grid), 25);

    // Rulers: full ticks at multiples of 40 mm, the top one under world x 80,
    // the left one beside world y 40; the dotted markers at x 150 and y 102.
    const TPoint tick = screen.At(80, 40);
    EXPECT_TRUE(screen.BlackNear(tick.X, 12));
    EXPECT_TRUE(screen.BlackNear(tick.X, 3));
    EXPECT_EQ(screen.image.pixel(tick.X - 3, 3), white);
    EXPECT_TRUE(screen.BlackNear(16, tick.Y));
    const TPoint marker = screen.At(150, 102);
    EXPECT_GE(screen.CountNear(marker.X, 0, 0, 1, 18, Rgb(0, 0, 0)), 6);
    EXPECT_GE(screen.CountNear(0, marker.Y, 1, 0, 18, Rgb(0, 0, 0)), 6);

    // Grips: white 7 x 7 squares with a black outline on the element's extent.
    const TPoint grip = screen.At(80, 140);
    EXPECT_EQ(screen.image.pixel(grip.X, grip.Y), white);
    EXPECT_EQ(screen.image.pixel(grip.X - 3, grip.Y), Rgb(0, 0, 0));
    EXPECT_EQ(screen.image.pixel(grip.X + 3, grip.Y + 1), Rgb(0, 0, 0));
    const TPoint middle = screen.At(100, 160);
    EXPECT_EQ(screen.image.pixel(middle.X, middle.Y - 3), Rgb(0, 0, 0));
    EXPECT_EQ(screen.image.pixel(middle.X + 5, middle.Y - 5), white);
}

// A page layer painted alone on the view's background.
struct Page {
    Page(double width, double scale, double rotation) : layer(width, 297) {
        image.fill(Rgb(144, 153, 174));
        layer.SetDisplayGrid(false);
        viewPort.SetDisplayScale(scale);
        viewPort.SetRotation(rotation);
        viewPort.SetCenter(MakeCADPoint(width / 2, 148.5));
    }

    QImage Paint() {
        layer.Paint(image, viewPort);
        return image;
    }
    QRgb Pixel(double x, double y) const {
        const TPoint p = viewPort.WorldToWindow(MakeCADPoint(x, y));
        return image.pixel(p.X, p.Y);
    }

    QImage image{kWidth, kHeight, QImage::Format_RGB32};
    TCADPageLayer layer;
    TCADViewPort viewPort{gdi::Rect{0, 0, kWidth, kHeight}, false, 0};
};

TEST(PageLayerImage, TurnedViewTurnsPaperShadowAndFrame) {
    const QRgb white = Rgb(255, 255, 255);
    const QRgb background = Rgb(144, 153, 174);
    const double turn = 30 * std::numbers::pi / 180;
    {
        Page page(210, 0.2, turn);
        page.Paint();
        // Three millimetres inside and outside each corner.
        const double corners[][2] = {{0, 0}, {0, 297}, {210, 297}, {210, 0}};
        for (const auto& c : corners) {
            SCOPED_TRACE(testing::Message() << "corner " << c[0] << ", " << c[1]);
            const double inX = c[0] == 0 ? 3 : -3;
            const double inY = c[1] == 0 ? 3 : -3;
            EXPECT_EQ(page.Pixel(c[0] + inX, c[1] + inY), white);
            EXPECT_NE(page.Pixel(c[0] - inX, c[1] - inY), white);
        }
        // The shadow lies five pixels right of and below the paper: beyond
        // the corner that reaches furthest that way.
        TPoint far = page.viewPort.WorldToWindow(MakeCADPoint(0, 0));
        for (const auto& c : corners) {
            const TPoint p = page.viewPort.WorldToWindow(MakeCADPoint(c[0], c[1]));
            if (p.X + p.Y > far.X + far.Y)
                far = p;
        }
        EXPECT_EQ(page.image.pixel(far.X + 4, far.Y + 4), Rgb(108, 114, 130));
        EXPECT_EQ(page.image.pixel(far.X + 8, far.Y + 8), background);
    }
    {
        // Two printer columns: margins 5 mm left and right of each.
        Page page(390, 0.2, turn);
        page.layer.SetPrintPageFrame(true);
        page.layer.PrinterCaps = [] { return std::optional<gdi::DeviceCaps>(Printer()); };
        page.Paint();
        const QRgb margin = Rgb(240, 240, 240);
        EXPECT_EQ(page.Pixel(-2.5, 150), margin);
        EXPECT_EQ(page.Pixel(197.5, 150), margin);
        EXPECT_EQ(page.Pixel(202.5, 250), margin);
        EXPECT_EQ(page.Pixel(402.5, 50), margin);
        EXPECT_EQ(page.Pixel(100, 150), white);
        EXPECT_EQ(page.Pixel(300, 20), white);
        EXPECT_EQ(page.Pixel(-10, 150), background);
        EXPECT_EQ(page.Pixel(415, 150), background);
    }
}

TEST(PageLayerImage, FineGridShowsAtEveryScale) {
    // A 1 mm grid at scale 0.4: lines 1.6 pixels apart grey the paper.
    Page page(210, 0.4, 0);
    page.layer.SetDisplayGrid(true);
    page.layer.SetGridSize(1);
    const QImage image = page.Paint();
    const TPoint middle = page.viewPort.WorldToWindow(MakeCADPoint(105, 148.5));
    int grey = 0;
    for (int y = middle.Y - 20; y < middle.Y + 20; ++y)
        for (int x = middle.X - 20; x < middle.X + 20; ++x)
            grey += image.pixel(x, y) == Rgb(192, 192, 192) ? 1 : 0;
    EXPECT_GT(grey, 40 * 40 / 2);
}

} // namespace
