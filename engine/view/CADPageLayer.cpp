/*
 * Paints what lies under a drawing: the paper with its shadow, the printer page frame and the
 * grid. World millimetres are mapped to device pixels through the view port, so every part turns
 * with the view. Each world rectangle becomes four device corners, which are filled as a device
 * rectangle when they line up with the axes and as a polygon otherwise. The grid walks only the
 * line indices that fall inside the window's world bounds, then cuts each line to the window. The
 * page frame reads the printer's capabilities on every paint, and PageFrameLayout converts its
 * pixel metrics to millimetres.
 */
#include "view/CADPageLayer.h"

#include "gdi/ImageCanvas.h"
#include "model/math/CADMath.h"
#include "model/math/DeviceRounding.h"
#include "model/styles/StyleProperties.h"
#include "view/ScaleSteps.h"
#include "view/render/CADViewPort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace zor {

namespace {

constexpr gdi::Color kShadowColor = gdi::Rgb(108, 114, 130);
constexpr gdi::Color kGridColor = gdi::Rgb(192, 192, 192);
constexpr gdi::Color kMarginColor = gdi::Rgb(240, 240, 240);
constexpr int kShadowOffset = 5;
// Safety net per direction: a fine grid on a huge page at the smallest scale.
constexpr std::int64_t kMaxGridLines = 10000;
// A page of 200 m on printer pages of 20 cm; more is a damaged page size.
constexpr double kMaxFrameTiles = 1000;

// Pairs for StepForScale; GridStep multiplies the step it picks by ten, so a pick of 5 gives a 50
// mm grid.
constexpr TScaleStep kGridSteps[] = {
    {1, 100}, {2, 50}, {5, 25}, {8, 20}, {12, 10}, {25, 5}, {35, 4}, {50, 2}, {125, 1}, {500, 0.5}, {5000, 0.1},
};

gdi::Point Device(const TCADViewPort& viewPort, double x, double y) {
    // The world point goes through the view port's full transform, rotation included, so a
    // rectangle's four corners need not stay axis-aligned.
    const TPoint p = viewPort.WorldToWindow(MakeCADPoint(x, y));
    return {p.X, p.Y};
}

// The device corners of a world rectangle: bottom-left, top-left, top-right,
// bottom-right.
using TDeviceCorners = std::array<gdi::Point, 4>;

TDeviceCorners DeviceCorners(const TCADViewPort& viewPort, double left, double bottom, double right, double top) {
    return {Device(viewPort, left, bottom), Device(viewPort, left, top), Device(viewPort, right, top),
            Device(viewPort, right, bottom)};
}

// Unturned or a quarter turn: the corners make a device rectangle.
bool IsUpright(const TDeviceCorners& c) {
    // The first test is the unturned order, where the left side is vertical. The second is a
    // quarter turn, where the same corners run along the other axis. Any other angle fails both
    // tests.
    return (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y) ||
           (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x);
}

gdi::Rect Box(const TDeviceCorners& c) {
    // Corners 0 and 2 are opposite in both upright layouts. Normalized orders them, whichever way
    // the turn flipped the axes.
    return gdi::Rect{c[0].x, c[0].y, c[2].x, c[2].y}.Normalized();
}

// The brush over the area without an outline; on a turned view the area is
// the polygon of its corners.
void FillCorners(gdi::Canvas& canvas, const TDeviceCorners& corners) {
    // Upright areas take the cheaper FillRect, which draws no outline.
    if (IsUpright(corners)) {
        canvas.FillRect(Box(corners));
        return;
    }
    // The polygon would be outlined by the current pen, so a null pen stands in for the fill. The
    // caller's pen is then put back.
    const gdi::Pen previous = canvas.GetPen();
    canvas.SetPen({0, 1, gdi::PenStyle::Null});
    canvas.Polygon(corners);
    canvas.SetPen(previous);
}

void FillWorldRect(gdi::Canvas& canvas, const TCADViewPort& viewPort, double x1, double y1, double x2, double y2) {
    FillCorners(canvas, DeviceCorners(viewPort, x1, y1, x2, y2));
}

// One pixel inwards at each end, so the lines keep off the paper's border;
// along the line's main direction, which at a quarter turn is not device X.
void MoveEndsInwards(gdi::Point& p1, gdi::Point& p2) {
    // The differences are taken in 64 bits, so that corners far off the window cannot overflow
    // int.
    const std::int64_t dx = std::int64_t{p2.x} - p1.x;
    const std::int64_t dy = std::int64_t{p2.y} - p1.y;
    // Ties, including a zero-length segment, take the X branch; a zero length gives step 0 and
    // leaves both points in place.
    if (std::abs(dx) >= std::abs(dy)) {
        const int step = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        p1.x = gdi::Shifted(p1.x, step);
        p2.x = gdi::Shifted(p2.x, -step);
    } else {
        // This branch runs only when |dy| > |dx| >= 0, so dy is never zero here and the step needs
        // no zero case.
        const int step = dy > 0 ? 1 : -1;
        p1.y = gdi::Shifted(p1.y, step);
        p2.y = gdi::Shifted(p2.y, -step);
    }
}

TCADPoint AsCAD(gdi::Point p) {
    return MakeCADPoint(p.x, p.y);
}

// Nothing unless the segment crosses the window's outline or lies inside it;
// vertical and horizontal segments are cut at the window's edges.
void DrawClippedLine(gdi::Canvas& canvas, gdi::Point p1, gdi::Point p2, const gdi::Rect& window) {
    // Device rows grow downwards, so window.top is the smaller y value.
    const TCADRect outline = MakeCADRect(window.left, window.bottom, window.right, window.top);
    if (!SegmentCrossesRectBorder(outline, AsCAD(p1), AsCAD(p2)) && !SegmentInCADRect(outline, AsCAD(p1), AsCAD(p2)))
        return;
    // Swapping first puts p1 at the smaller coordinate, so the max and min below cut each end
    // against the matching edge. A segment that is neither vertical nor horizontal is drawn whole.
    if (p1.x == p2.x) {
        if (p1.y > p2.y)
            std::swap(p1, p2);
        p1.y = std::max(p1.y, window.top);
        p2.y = std::min(p2.y, window.bottom);
    } else if (p1.y == p2.y) {
        if (p1.x > p2.x)
            std::swap(p1, p2);
        p1.x = std::max(p1.x, window.left);
        p2.x = std::min(p2.x, window.right);
    }
    canvas.MoveTo(p1);
    canvas.LineTo(p2);
}

// Indices k >= 1 of the lines at first + k x step that lie in [low, high],
// capped in number; the caller still stops at the page's far edge.
struct TLineRange {
    // The defaults give first > last, so a loop from first to last runs zero times.
    std::int64_t first = 1;
    std::int64_t last = 0;
};

TLineRange VisibleLines(double first, double step, double low, double high) {
    // Beyond 2^53 the indices no longer give distinct lines anyway.
    constexpr double kLimit = 9007199254740992.0;
    // Index 0 is the page's own edge and is never returned. Example: first 0, step 10, low -5,
    // high 35 gives lo = max(ceil(-0.5), 1) = 1 and hi = floor(3.5) = 3, which are the lines at
    // 10, 20 and 30.
    const double lo = std::max(std::ceil((low - first) / step), 1.0);
    const double hi = std::floor((high - first) / step);
    // Written as !(lo <= hi), so a NaN from an infinite or NaN input also yields the empty range.
    if (!(lo <= hi) || lo > kLimit)
        return {};
    TLineRange range{static_cast<std::int64_t>(lo), static_cast<std::int64_t>(std::min(hi, kLimit))};
    // At most kMaxGridLines indices, counted from the first visible one.
    range.last = std::min(range.last, range.first + kMaxGridLines - 1);
    return range;
}

} // namespace

TCADPageLayer::TCADPageLayer(double pageWidth, double pageHeight) : pageWidth_(pageWidth), pageHeight_(pageHeight) {}

TCADRect TCADPageLayer::GetPageRect() const {
    // The arguments run left, top, right, bottom. World y grows upwards, so the top is the
    // origin's y plus the height.
    return MakeCADRect(originPoint_.X, originPoint_.Y + pageHeight_, originPoint_.X + pageWidth_, originPoint_.Y);
}

void TCADPageLayer::Paint(gdi::Canvas& canvas, const TCADViewPort& viewPort) const {
    // Each later part paints over the earlier ones: paper, then frame, then grid.
    PaintPaper(canvas, viewPort);
    if (printPageFrame_)
        PaintPageFrame(canvas, viewPort);
    if (displayGrid_)
        PaintGrid(canvas, viewPort);
}

void TCADPageLayer::Paint(QImage& bitmap, const TCADViewPort& viewPort) const {
    gdi::ImageCanvas canvas(bitmap);
    Paint(canvas, viewPort);
}

void TCADPageLayer::PaintPaper(gdi::Canvas& canvas, const TCADViewPort& viewPort) const {
    const TCADRect page = GetPageRect();
    const TDeviceCorners paper = DeviceCorners(viewPort, page.Left, page.Bottom, page.Right, page.Top);
    TDeviceCorners shadow = paper;
    // The offset is in device pixels and ignores rotation, so the shadow always falls down and to
    // the right on screen.
    for (gdi::Point& corner : shadow)
        corner = {gdi::Shifted(corner.x, kShadowOffset), gdi::Shifted(corner.y, kShadowOffset)};
    canvas.SetBrush({kShadowColor, gdi::BrushStyle::Solid});
    // The shadow goes first so that the paper covers all of it but the offset band.
    FillCorners(canvas, shadow);
    canvas.SetBrush({kWhite, gdi::BrushStyle::Solid});
    canvas.SetPen({});
    if (IsUpright(paper))
        canvas.Rectangle(Box(paper));
    else
        canvas.Polygon(paper);
}

double TCADPageLayer::GridStep(double displayScale) const {
    // Written as !(gridSize_ < 1), so a NaN size is returned as it is; PaintGrid then draws
    // nothing, since the step is not finite.
    if (!(gridSize_ < 1))
        return gridSize_;
    // Scale 1 becomes 100 before lookup. When StepForScale finds no step, the grid is 10 mm.
    return 10 * StepForScale(RoundToDevice(displayScale * 100), kGridSteps).value_or(1);
}

void TCADPageLayer::PaintGrid(gdi::Canvas& canvas, const TCADViewPort& viewPort) const {
    const double step = GridStep(viewPort.GetDisplayScale());
    if (!std::isfinite(step) || step <= 0)
        return;
    const TCADRect page = GetPageRect();
    // One sum tests all four edges at once: any NaN or infinity makes it non-finite.
    if (!std::isfinite(page.Left + page.Right + page.Top + page.Bottom))
        return;

    // What the window shows, in world coordinates, at any rotation.
    const gdi::Rect& window = viewPort.GetWindowRect();
    TCADArrayPoint corners{
        viewPort.DeviceToWorld(window.left, window.top), viewPort.DeviceToWorld(window.right, window.top),
        viewPort.DeviceToWorld(window.right, window.bottom), viewPort.DeviceToWorld(window.left, window.bottom)};
    // On a turned view this box is larger than the window, so some lines found from it lie outside
    // the window; DrawClippedLine drops them.
    const TCADRect visible = PointsBounds(corners);

    const gdi::Pen previous = canvas.GetPen();
    canvas.SetPen({kGridColor, 0, gdi::PenStyle::User, gdi::PenCap::Flat, {3, 1}});

    const TLineRange rows = VisibleLines(page.Bottom, step, visible.Bottom, visible.Top);
    for (std::int64_t k = rows.first; k <= rows.last; ++k) {
        const double y = page.Bottom + double(k) * step;
        // No line falls on the page's top edge. Example: bottom 0, top 297, step 10 draws rows 10
        // to 290, 29 lines.
        if (y >= page.Top)
            break;
        gdi::Point p1 = Device(viewPort, page.Left, y);
        gdi::Point p2 = Device(viewPort, page.Right, y);
        // Pulled in before clipping, so a line never touches the paper's outline.
        MoveEndsInwards(p1, p2);
        DrawClippedLine(canvas, p1, p2, window);
    }
    const TLineRange columns = VisibleLines(page.Left, step, visible.Left, visible.Right);
    for (std::int64_t k = columns.first; k <= columns.last; ++k) {
        const double x = page.Left + double(k) * step;
        if (x >= page.Right)
            break;
        gdi::Point p1 = Device(viewPort, x, page.Bottom);
        gdi::Point p2 = Device(viewPort, x, page.Top);
        MoveEndsInwards(p1, p2);
        DrawClippedLine(canvas, p1, p2, window);
    }

    canvas.SetPen(previous);
}

std::optional<TPageFrameLayout> TCADPageLayer::PageFrameLayout(const gdi::DeviceCaps& caps) const {
    if (caps.logPixelsX <= 0)
        return std::nullopt;
    // Millimetres per printer pixel, from the horizontal resolution only, which is also used for
    // the vertical sizes. At 600 dpi, horzRes 4800 gives 203.2 mm.
    const double u = 25.4 / caps.logPixelsX;
    TPageFrameLayout frame;
    frame.printableWidth = u * caps.horzRes;
    frame.printableHeight = u * caps.vertRes;
    double paperWidth = u * caps.physicalWidth;
    double paperHeight = u * caps.physicalHeight;
    frame.marginLeft = u * caps.physicalOffsetX;
    frame.marginTop = u * caps.physicalOffsetY;
    // The right margin is whatever of the physical width lies past the left offset and the
    // printable width; the bottom margin is found the same way.
    frame.marginRight = u * (double(caps.physicalWidth) - caps.physicalOffsetX - caps.horzRes);
    frame.marginBottom = u * (double(caps.physicalHeight) - caps.physicalOffsetY - caps.vertRes);
    if (pageIsPrintArea_) {
        // The page stands for both the printable area and the paper, so tiles below gives one
        // column and one row. The margins still come from the printer.
        frame.printableWidth = paperWidth = pageWidth_;
        frame.printableHeight = paperHeight = pageHeight_;
    }
    if (!(frame.printableWidth > 0 && frame.printableHeight > 0))
        return std::nullopt;

    const auto tiles = [](double page, double printable, double paper) {
        // A page within 3 mm of the paper size is one printer page; NaN also lands here.
        // Otherwise, for example, page 420, paper 210 and printable 200 give ceil(2.1) = 3 tiles.
        if (!(std::abs(page - paper) > 3))
            return 1;
        return static_cast<int>(std::clamp(std::ceil(page / printable), 0.0, kMaxFrameTiles));
    };
    frame.columns = tiles(pageWidth_, frame.printableWidth, paperWidth);
    frame.rows = tiles(pageHeight_, frame.printableHeight, paperHeight);

    // With more than one tile across, the frame starts one left margin before the page. With more
    // than one down, it starts one top margin above the page.
    frame.start = MakeCADPoint(originPoint_.X + (frame.columns > 1 ? -frame.marginLeft : 0),
                               originPoint_.Y + pageHeight_ + (frame.rows > 1 ? frame.marginTop : 0));
    frame.end = MakeCADPoint(
        frame.start.X + frame.columns * frame.printableWidth + frame.marginLeft + frame.marginRight,
        originPoint_.Y + pageHeight_ - (frame.rows * frame.printableHeight + frame.marginTop + frame.marginBottom));
    return frame;
}

void TCADPageLayer::PaintPageFrame(gdi::Canvas& canvas, const TCADViewPort& viewPort) const {
    // A missing source and a source that returns nothing both leave the frame out.
    const std::optional<gdi::DeviceCaps> caps = PrinterCaps ? PrinterCaps() : std::nullopt;
    if (!caps)
        return;
    const std::optional<TPageFrameLayout> frame = PageFrameLayout(*caps);
    if (!frame)
        return;
    const TCADPoint& s = frame->start;
    const TCADPoint& e = frame->end;
    const double w = frame->printableWidth;
    const double h = frame->printableHeight;

    canvas.SetBrush({kWhite, gdi::BrushStyle::Solid});
    // The whole frame is white first, then margin strips are painted over it.
    FillWorldRect(canvas, viewPort, s.X, s.Y, e.X, e.Y);
    canvas.SetBrush({kMarginColor, gdi::BrushStyle::Solid});
    for (int i = 0; i < frame->columns; ++i) {
        // The printable strip of column i begins at this x; its left and right margin strips are
        // painted on either side of it.
        const double x = s.X + frame->marginLeft + i * w;
        FillWorldRect(canvas, viewPort, x - frame->marginLeft, s.Y, x, e.Y);
        FillWorldRect(canvas, viewPort, x + w, s.Y, x + w + frame->marginRight, e.Y);
    }
    for (int j = 0; j < frame->rows; ++j) {
        // World y grows upwards, so each row's printable part lies h below the previous one. Its
        // top margin sits above y, and its bottom margin below y - h.
        const double y = s.Y - frame->marginTop - j * h;
        FillWorldRect(canvas, viewPort, s.X, y + frame->marginTop, e.X, y);
        FillWorldRect(canvas, viewPort, s.X, y - h, e.X, y - h - frame->marginBottom);
    }
}

} // namespace zor
