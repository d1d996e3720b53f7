// A whole drawing painted by today's view through the picture export's
// paint callback, the way the control's save members will use it.

#include "support/CheckTools.h"
#include "PartsListDocument.h"

#include "exchange/pictures/PictureExport.h"
#include "gdi/Canvas.h"
#include "view/CADPageLayer.h"
#include "view/CADView.h"
#include "view/render/CADViewPort.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::test;

namespace {

class DrawingPicture : public ::testing::Test, public TPartsListDocument {
protected:
    DrawingPicture() {
        // Cylinder and Valve are the texts the metafile test later looks for in the converted SVG.
        PartsList({"Code", "Name"}, {{"A1", "Cylinder"}, {"V1", "Valve"}});
        grid->GetLayer()->SetVisible(true);
        grid->GetLayer()->SetPrinted(true);
        view.SetViewData(&document);
        view.SetPageWidth(210);
        view.SetPageHeight(297);
    }

    // The page and the drawing at real size, 4 pixels a millimetre, as the
    // view frames its own pictures.
    TPictureSource PageAndDrawing() {
        // The framed region is the union of the page and the document's extent, so a drawing that
        // reaches past the page is kept whole.
        region = view.GetPageLayer().GetPageRect();
        UnionCADRect(region, region, document.GetRect());
        port = std::make_unique<TCADViewPort>(view.GetViewPort().GetWindowRect(), false, 0);
        port->SetDisplayScale(1);
        // Pixel size of the region at display scale 1. At the 4 pixels a millimetre named above, a
        // region 210 mm wide gives 840, and the cast drops any fraction.
        const auto width = static_cast<int>(port->WorldToPixels(CADRectWidth(region)));
        const auto height = static_cast<int>(port->WorldToPixels(CADRectHeight(region)));
        port->SetWindowRect({0, 0, width, height});
        // The window rectangle is set before zooming so that the zoom fits the region's centre and
        // size into exactly width by height pixels.
        port->ZoomToWindow(CADRectCenter(region), CADRectWidth(region), CADRectHeight(region));
        // The callback captures this and paints through the member port, so the fixture must
        // outlive every use of the returned source.
        return {width, height, [this](gdi::Canvas& canvas) { view.PaintDocument(canvas, true, *port); }};
    }

    TCADView view;
    TCADRect region{};
    std::unique_ptr<TCADViewPort> port;
    QTemporaryDir dir;
};

TEST_F(DrawingPicture, BitmapsShowTheDrawingAtItsSizeOnWhite) {
    const QImage own = view.DrawDocumentToBitmap();
    const TPictureSource source = PageAndDrawing();
    // Equal sizes show that PageAndDrawing frames the region the same way the view's own bitmap
    // does.
    ASSERT_EQ(QSize(source.width, source.height), own.size());

    // The BMP holds what the view paints into its own bitmaps.
    const QString bmp = SavePicture(dir.filePath("drawing"), stBMP, source);
    QImage saved(bmp);
    ASSERT_EQ(saved.size(), own.size());
    // The loaded BMP is converted to RGB32 before being compared with the view's bitmap pixel for
    // pixel.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), own);

    // The BMP comparison above has already run; only the checks that follow depend on Python's PIL
    // module.
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    // Prints the format PIL detects and the size. Then prints whether all four corners are near
    // white (each channel at least 245, leaving room for JPEG noise) and whether more than 100
    // pixels are dark (channel sum under 200).
    static const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
rgb = im.convert('RGB')
w, h = im.size
corners = [rgb.getpixel(p) for p in [(0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)]]
dark = sum(1 for p in rgb.getdata() if sum(p) < 200)
print(im.format, w, h, all(min(c) >= 245 for c in corners), dark > 100)
)";
    const QString jpg = SavePicture(dir.filePath("drawing"), stJPG, source);
    for (const auto& [path, format] : {std::pair{bmp, "BMP"}, std::pair{jpg, "JPEG"}}) {
        const std::optional<QString> out = RunPython(script, {path});
        ASSERT_TRUE(out);
        EXPECT_EQ(out->trimmed().toStdString(), std::string(format) + " " + std::to_string(own.width()) + " " +
                                                    std::to_string(own.height()) + " True True");
    }
}

TEST_F(DrawingPicture, MetafileFramesTheRegionInMillimetres) {
    const QString wmf = SavePicture(dir.filePath("drawing"), stWMF, PageAndDrawing());
    const QByteArray bytes = ReadAll(wmf);
    ASSERT_GE(bytes.size(), 108);
    // Reads a little-endian int32 from the header at byte offset at.
    const auto i32 = [&](int at) {
        return static_cast<std::int32_t>(
            static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
            static_cast<std::uint8_t>(bytes[at + 2]) << 16 | static_cast<std::uint8_t>(bytes[at + 3]) << 24);
    };
    // Hundredths of a millimetre, the far edges included; the picture's
    // pixels are whole quarters of a millimetre.
    EXPECT_EQ(i32(24), 0);
    EXPECT_EQ(i32(28), 0);
    // The stored far edge is one less than the extent: a width of 210 mm is 21000 hundredths,
    // stored as 20999. The tolerance of 25 hundredths allows one quarter-millimetre pixel of
    // rounding.
    EXPECT_NEAR(i32(32) + 1, CADRectWidth(region) * 100, 25);
    EXPECT_NEAR(i32(36) + 1, CADRectHeight(region) * 100, 25);

    ZOR_REQUIRE_PROGRAM("emf2svg-conv", "emf2svg");
    const std::optional<TToolRun> run = RunTool("emf2svg-conv", {"-i", wmf, "-o", dir.filePath("drawing.svg")});
    ASSERT_TRUE(run);
    ASSERT_EQ(run->exitCode, 0) << run->err.toStdString();
    const QString svg = QString::fromUtf8(ReadAll(dir.filePath("drawing.svg")));
    // Both part names must survive the conversion for the drawing's text to count as written.
    EXPECT_TRUE(svg.contains("Cylinder"));
    EXPECT_TRUE(svg.contains("Valve"));
}

} // namespace
