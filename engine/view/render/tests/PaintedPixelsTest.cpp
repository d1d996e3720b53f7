// The painter's shortcuts (measured widths kept, circles and marks stamped,
// level text drawn in place) keep every pixel: the benchmark sheet painted
// through the screen's image canvas and through a canvas that draws every
// shape the plain way.

#include "support/SheetFixture.h"

#include "gdi/ImageCanvas.h"
#include "gdi/PainterCanvas.h"
#include "view/render/CADViewPort.h"
#include "view/render/DocumentRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace zor;

namespace {

// Exact one-pixel lines as on the screen, handed to the painter as points
// rather than written into the image: nothing is stamped.
class PlainImageCanvas final : public gdi::PainterCanvas {
public:
    explicit PlainImageCanvas(QImage& image) : PainterCanvas(image, true, false) {}
};

int DifferentPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(PaintedPixels, TheBenchmarkSheetAsThePlainPainterPaintsIt) {
    bench::Sheet sheet;
    TCADViewPort screen(gdi::Rect{0, 0, 1920, 1080}, false, 0);
    TDocumentRenderer renderer(screen);
    renderer.SetDocument(&sheet.document);
    struct View {
        const char* name;
        double scale;
        TCADPoint centre;
    };
    // The whole sheet; zoomed in, across its corner so that shapes are cut
    // at the image's edges.
    const View views[] = {{"whole", 1, MakeCADPoint(240, 135)}, {"zoomed", 4, MakeCADPoint(30.3, 20.7)}};
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        screen.SetDisplayScale(view.scale);
        screen.SetCenter(view.centre);
        QImage stamped(1920, 1080, QImage::Format_RGB32);
        QImage plain(1920, 1080, QImage::Format_RGB32);
        plain.fill(Qt::white);
        {
            gdi::ImageCanvas canvas(stamped);
            // Twice on one canvas: the second paint takes everything from what the first kept.
            for (int paint = 0; paint < 2; ++paint) {
                stamped.fill(Qt::white);
                renderer.PaintDocument(canvas, false, screen);
            }
        }
        {
            PlainImageCanvas canvas(plain);
            renderer.PaintDocument(canvas, false, screen);
        }
        EXPECT_EQ(DifferentPixels(stamped, plain), 0);
        int inked = 0;
        for (int y = 0; y < 1080; y += 3)
            for (int x = 0; x < 1920; x += 3)
                inked += stamped.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, 1000);
    }
}

} // namespace
