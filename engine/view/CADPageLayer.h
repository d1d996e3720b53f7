#pragma once

#include "gdi/Canvas.h"
#include "model/math/CADTypes.h"

#include <QImage>

#include <functional>
#include <optional>

namespace zor {

class TCADViewPort;

// How the page is cut into printer pages, in world millimetres.
struct TPageFrameLayout {
    int columns = 1;
    int rows = 1;
    // Printable part of one printer page and the paper margins around it.
    double printableWidth = 0;
    double printableHeight = 0;
    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    // Top-left and bottom-right corners of the whole frame, origin included.
    TCADPoint start;
    TCADPoint end;
};

// What the view paints under the document: the paper with its shadow, the
// printer page frame and the grid.
class TCADPageLayer {
public:
    // The current printer's capabilities, asked on every paint of the page
    // frame; none (or no source) leaves the frame out.
    using TPrinterCapsSource = std::function<std::optional<gdi::DeviceCaps>()>;
    static constexpr double DefaultGridSize = 10.0;

    TCADPageLayer(double pageWidth, double pageHeight);

    double GetPageWidth() const { return pageWidth_; }
    void SetPageWidth(double width) { pageWidth_ = width; }
    double GetPageHeight() const { return pageHeight_; }
    void SetPageHeight(double height) { pageHeight_ = height; }
    // Below 1 mm the grid step follows the display scale.
    double GetGridSize() const { return gridSize_; }
    void SetGridSize(double size) { gridSize_ = size; }
    bool GetDisplayGrid() const { return displayGrid_; }
    void SetDisplayGrid(bool value) { displayGrid_ = value; }
    // World position of the page's bottom-left corner.
    const TCADPoint& GetOriginPoint() const { return originPoint_; }
    void SetOriginPoint(const TCADPoint& point) { originPoint_ = point; }
    bool GetPrintPageFrame() const { return printPageFrame_; }
    void SetPrintPageFrame(bool value) { printPageFrame_ = value; }
    // True for a user-defined paper size: the page itself is the printable
    // area of one printer page.
    bool GetPageIsPrintArea() const { return pageIsPrintArea_; }
    void SetPageIsPrintArea(bool value) { pageIsPrintArea_ = value; }

    TPrinterCapsSource PrinterCaps;

    // The page as placed in the world (shifted by the origin point): what
    // fitting and printing the whole page use.
    TCADRect GetPageRect() const;

    // Paper, then the page frame when PrintPageFrame, then the grid when DisplayGrid.
    void Paint(gdi::Canvas& canvas, const TCADViewPort& viewPort) const;
    // The same on an RGB32 image (gdi::CanvasError otherwise).
    void Paint(QImage& bitmap, const TCADViewPort& viewPort) const;
    // Paper, shadow and page frame turn with the view.
    void PaintPaper(gdi::Canvas& canvas, const TCADViewPort& viewPort) const;
    // Nothing without printer capabilities or with an empty printable area.
    void PaintPageFrame(gdi::Canvas& canvas, const TCADViewPort& viewPort) const;
    // Only the lines the window shows, at every scale, up to a fixed number
    // each way. Leaves the canvas's pen as it was.
    void PaintGrid(gdi::Canvas& canvas, const TCADViewPort& viewPort) const;

    // The grid step in millimetres at a display scale.
    double GridStep(double displayScale) const;
    // None when the capabilities give no printable area.
    std::optional<TPageFrameLayout> PageFrameLayout(const gdi::DeviceCaps& caps) const;

private:
    double pageWidth_;
    double pageHeight_;
    double gridSize_ = DefaultGridSize;
    bool displayGrid_ = true;
    TCADPoint originPoint_;
    bool printPageFrame_ = false;
    bool pageIsPrintArea_ = false;
};

} // namespace zor
