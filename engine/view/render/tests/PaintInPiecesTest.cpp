// A screen paint done a piece at a time, as between events: the same pixels
// as a whole paint, and no element touched once the drawing changed.

#include "support/SheetFixture.h"

#include "gdi/ImageCanvas.h"
#include "view/render/CADViewPort.h"
#include "view/render/DocumentRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace zor;

namespace {

using TPiece = TDocumentRenderer::TPiece;

// More elements than the order sorts at once, so that its runs are merged.
class PaintInPiecesTest : public testing::Test {
protected:
    PaintInPiecesTest() {
        screen.SetDisplayScale(1);
        screen.SetCenter(Centre());
        renderer.SetDocument(&sheet.document);
    }

    TCADPoint Centre() const { return MakeCADPoint(240, sheet.document.GetPageHeight() / 2); }

    static QImage Blank() {
        QImage image(1920, 1080, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }

    // Each piece stops at its first look at the clock.
    static TPiece ShortPiece(TDocumentRenderer& renderer, TDocumentRenderer::TPaintInPieces& paint) {
        return renderer.PaintPiece(paint, std::chrono::steady_clock::now());
    }

    bench::Sheet sheet{1'500};
    TCADViewPort screen{gdi::Rect{0, 0, 1920, 1080}, false, 0};
    TDocumentRenderer renderer{screen};
};

TEST_F(PaintInPiecesTest, ShortPiecesEndWithTheWholePaintsPixels) {
    QImage whole = Blank();
    {
        gdi::ImageCanvas canvas(whole);
        renderer.PaintDocument(canvas, false, screen);
    }
    // Another renderer: it works its order out in pieces too.
    TDocumentRenderer other(screen);
    other.SetDocument(&sheet.document);
    QImage pieces = Blank();
    int count = 0;
    TPiece last = TPiece::More;
    {
        gdi::ImageCanvas canvas(pieces);
        const TDocumentRenderer::TPiecesPtr paint = other.StartPaintInPieces(canvas, screen);
        ASSERT_TRUE(paint);
        for (; count < 1'000'000 && last == TPiece::More; ++count)
            last = ShortPiece(other, *paint);
    }
    EXPECT_EQ(last, TPiece::Done);
    EXPECT_GT(count, 100);
    EXPECT_TRUE(pieces != Blank());
    EXPECT_TRUE(pieces == whole);
}

TEST_F(PaintInPiecesTest, AChangeBetweenPiecesMakesThePaintStale) {
    struct Change {
        const char* name;
        std::function<void(TDocumentRenderer&)> make;
    };
    const Change changes[] = {
        {"an element erased",
         [this](TDocumentRenderer&) { sheet.document.EraseElement(sheet.document.GetElements().Items().back()); }},
        {"the view moved", [this](TDocumentRenderer&) { screen.SetCenter(MakeCADPoint(200, 10)); }},
        {"another document", [](TDocumentRenderer& painting) { painting.SetDocument(nullptr); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Into the order's work, then into the painting.
        for (int more : {2, 5000}) {
            screen.SetCenter(Centre());
            TDocumentRenderer painting(screen);
            painting.SetDocument(&sheet.document);
            QImage image = Blank();
            gdi::ImageCanvas canvas(image);
            const TDocumentRenderer::TPiecesPtr paint = painting.StartPaintInPieces(canvas, screen);
            ASSERT_TRUE(paint);
            for (int piece = 0; piece < more; ++piece)
                ASSERT_EQ(ShortPiece(painting, *paint), TPiece::More);
            change.make(painting);
            EXPECT_EQ(ShortPiece(painting, *paint), TPiece::Stale);
            EXPECT_EQ(ShortPiece(painting, *paint), TPiece::Stale);
        }
    }
}

} // namespace
