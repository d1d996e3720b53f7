// Printing and pictures: the document painted through a view port of its own
// for each sheet, metafile or bitmap.

#include "view/render/DocumentRenderer.h"

#include "gdi/EmfCanvas.h"
#include "gdi/ImageCanvas.h"
#include "gdi/PainterCanvas.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/elements/Elements.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"
#include "view/render/PaintedExtent.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace zor {

namespace {

// Orders two corners given in either order: the smaller X and larger Y go first, the larger X and
// smaller Y last; e.g. (5, 1) and (2, 7) give (2, 7, 5, 1).
TCADRect Spanned(const TCADPoint& a, const TCADPoint& b) {
    return MakeCADRect(std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y));
}

// What the window shows, through the screen's view port.
TCADRect CurrentView(const TCADViewPort& screen) {
    // The window's pixel (0, 0) and its right-bottom pixel are mapped to world points, which may
    // come out in any order, so Spanned sorts them into one rectangle.
    const gdi::Rect& window = screen.GetWindowRect();
    return Spanned(screen.WindowToWorld(TPoint{0, 0}), screen.WindowToWorld(TPoint{window.right, window.bottom}));
}

QImage NewPicture(const TPictureSize& size) {
    // Qt returns a null image when it cannot hold the pixels, which becomes a TPictureError naming
    // the size; the white fill is needed because a new QImage's pixels are not initialised.
    QImage picture(size.width, size.height, QImage::Format_RGB32);
    if (picture.isNull())
        throw TPictureError("There is no memory for a picture of " + std::to_string(size.width) + " x " +
                            std::to_string(size.height) + " pixels");
    picture.fill(Qt::white);
    return picture;
}

// Arrow heads included.
TCADRect ExtentOf(const TElements* elements) {
    if (!elements || elements->Count() == 0)
        throw TPictureError("There are no elements to draw");
    return PaintedExtent(*elements);
}

// A picture of the region at 4 pixels per millimetre, and its view port.
struct RealSizeFrame {
    // At display scale 1 WorldToPixels gives the region's size in pixels, which Checked bounds;
    // only then is the window set to that size and the region zoomed to fill it, since zooming
    // first would fit the region to the borrowed screen window.
    RealSizeFrame(const TCADViewPort& screen, const TCADRect& region) : port(screen.GetWindowRect(), false, 0) {
        port.SetDisplayScale(1);
        size =
            TPictureSize::Checked(port.WorldToPixels(CADRectWidth(region)), port.WorldToPixels(CADRectHeight(region)));
        port.SetWindowRect({0, 0, size.width, size.height});
        port.ZoomToWindow(CADRectCenter(region), CADRectWidth(region), CADRectHeight(region));
    }

    TCADViewPort port;
    TPictureSize size;
};

// ZoomToWindow keeps a pixel free at each end of the width but none of the
// height, so a fit the height limits puts the extent's top or bottom line on
// a row just outside the picture. Shrinks about the centre until the extent
// leaves a row free above and below.
void KeepEdgeRowsFree(TCADViewPort& port, const TCADRect& extent) {
    // The corners, as a turned view may put any of them highest.
    double top = std::numeric_limits<double>::infinity();
    double bottom = -top;
    for (const double x : {extent.Left, extent.Right})
        for (const double y : {extent.Top, extent.Bottom}) {
            const double deviceY = port.WorldToDevice(x, y, 0).Y;
            top = std::min(top, deviceY);
            bottom = std::max(bottom, deviceY);
        }
    // One row is kept free at each end; e.g. a 100-row picture whose corners span 104 device rows
    // gets ZoomBy with 104 / 98, about 1.06. A window of two rows or fewer is left as it is.
    const double rows = static_cast<double>(port.GetWindowHeight()) - 2;
    if (rows > 0 && bottom - top > rows)
        port.ZoomBy(true, (bottom - top) / rows);
}

} // namespace

// ---- printing

TCADRect TDocumentRenderer::PrintRegion(TPrintOutRange range, const TElements* selection, const TCADRect& page) const {
    switch (range) {
    case tPrintAll:
    case tPrintFromTo:
    case tPrintCurrentPage: return page;
    // A selection prints its GetRect, not PaintedExtent as a picture of elements does; an empty or
    // missing selection stops the job.
    case tPrintSelection:
        if (!selection || selection->Count() == 0)
            throw TPrintError("Nothing is selected, so there is nothing to print");
        return selection->GetRect();
    case tPrintCurrentView: return CurrentView(screen_);
    }
    // Reached only by a value outside the enum, as every listed case returns.
    throw TPrintError("There is no print range " + std::to_string(range));
}

void TDocumentRenderer::PrintSheets(gdi::PainterCanvas& canvas, TPrintFrame& frame) {
    // The frame pans its own view port before each callback, so the port is read afresh for every
    // sheet; NewPage is asked for only before the second and later sheets, and a refusal ends the
    // whole job.
    frame.ForEachSheet([&](bool firstSheet) {
        if (!firstSheet && !canvas.NewPage())
            throw TPrintError("The printer could not start another sheet");
        PaintDocument(canvas, true, frame.GetViewPort());
    });
}

// ---- pictures

QByteArray TDocumentRenderer::DrawToMetafile(TPictureKind kind, const TElements* elements, const TCADRect& page) {
    // Metafiles and bitmaps share PictureRegion and RealSizeFrame, so both come out at the same
    // pixel size for the same region.
    const RealSizeFrame frame(screen_, PictureRegion(kind, elements, page));
    gdi::EmfCanvas canvas(frame.size.width, frame.size.height);
    PaintDocument(canvas, true, frame.port);
    return canvas.Bytes();
}

QImage TDocumentRenderer::DrawToBitmap(TPictureKind kind, const TElements* elements, const TCADRect& page) {
    const RealSizeFrame frame(screen_, PictureRegion(kind, elements, page));
    QImage picture = NewPicture(frame.size);
    gdi::ImageCanvas canvas(picture);
    PaintDocument(canvas, true, frame.port);
    return picture;
}

QImage TDocumentRenderer::DrawElementsToBitmap(const TElements& list) {
    // Only the given elements are painted, in a frame fitted to their extent with arrow heads,
    // whereas DrawToBitmap paints the whole document.
    const RealSizeFrame frame(screen_, ExtentOf(&list));
    QImage picture = NewPicture(frame.size);
    gdi::ImageCanvas canvas(picture);
    PaintElements(canvas, frame.port, list);
    return picture;
}

QImage TDocumentRenderer::DrawElementsToGraphic(const TElements& list, int height, int width) {
    const TCADRect region = ExtentOf(&list);
    // The caller fixes the size, so it is checked first and the extent fitted into it; the
    // parameters come as height, width but Checked takes width first.
    const TPictureSize size = TPictureSize::Checked(width, height);
    TCADViewPort port(gdi::Rect{0, 0, size.width, size.height}, false, 0, TCADViewPort::ZoomRange::Picture);
    port.ZoomToWindow(CADRectCenter(region), CADRectWidth(region), CADRectHeight(region));
    KeepEdgeRowsFree(port, region);
    QImage picture = NewPicture(size);
    gdi::ImageCanvas canvas(picture);
    PaintElements(canvas, port, list);
    return picture;
}

QImage TDocumentRenderer::DrawElementToBitmap(TElement& element, int height, int width) {
    const TPictureSize size = TPictureSize::Checked(width, height);
    QImage picture = NewPicture(size);
    TCADViewPort port(gdi::Rect{0, 0, size.width, size.height}, false, 0, TCADViewPort::ZoomRange::Picture);
    // The screen's centre, scale and rotation are copied before the fit, so the element appears
    // turned as on screen.
    port.SetCenter(screen_.GetCenter());
    port.SetDisplayScale(screen_.GetDisplayScale());
    port.SetRotation(screen_.GetRotation());
    const TCADRect region = PaintedExtent(element);
    port.ZoomToWindow(CADRectCenter(region), CADRectWidth(region) + 1, CADRectHeight(region) + 1);
    KeepEdgeRowsFree(port, region);
    const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForBitmap(picture, port, dmNormal);
    painter->SetDrawConnectionPoints(false);
    painter->DrawElement(element);
    return picture;
}

TCADRect TDocumentRenderer::PictureRegion(TPictureKind kind, const TElements* elements, const TCADRect& page) const {
    switch (kind) {
    // The page widened by what the document paints on its visible layers, so a drawing reaching
    // off the page is included; with no document it is the page alone.
    case pkPageAndDrawing: {
        TCADRect region = page;
        if (document_)
            UnionCADRect(region, region, PaintedExtent(*document_));
        return region;
    }
    case pkElements: return ExtentOf(elements);
    case pkCurrentView: return CurrentView(screen_);
    }
    throw TPictureError("There is no picture kind " + std::to_string(kind));
}

} // namespace zor
