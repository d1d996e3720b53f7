#pragma once

#include "gdi/Brush.h"
#include "gdi/DeviceCaps.h"
#include "gdi/Font.h"
#include "gdi/Geometry.h"
#include "gdi/Pen.h"
#include "gdi/TextFlags.h"
#include "gdi/TextLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <memory>
#include <span>
#include <stdexcept>

class QPaintDevice;

namespace zor::gdi {

class CanvasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class BackgroundMode {
    Transparent,
    Opaque
};

// Xor: each pixel drawn is the exclusive-or of the colour and the pixel, so
// drawing the same thing again restores what was there.
enum class RasterMode {
    Copy,
    Xor
};

// Everything the engine draws goes through this interface, shaped after the
// device-context calls the painting code was written for. Pens, brushes and
// fonts are plain values that stay selected until replaced. Coordinates are
// logical: the world transform, then the viewport origin, give device pixels.
// Boxes are in GDI's form (right and bottom exclusive; a one-pixel outline of
// (l, t, r, b) covers columns l to r - 1).
class Canvas {
public:
    Canvas();
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Selected state; a new canvas has a black one-pixel solid pen, a white solid
    // brush, the default Font, black text on an opaque white background, text
    // aligned at its top-left, copy mode and no transform.
    void SetPen(const Pen& pen);
    const Pen& GetPen() const { return pen_; }
    void SetBrush(const Brush& brush);
    const Brush& GetBrush() const { return brush_; }
    void SetFont(const Font& font);
    const Font& GetFont() const { return font_; }
    void SetTextColor(Color color);
    Color GetTextColor() const { return textColor_; }
    void SetBackgroundColor(Color color);
    Color GetBackgroundColor() const { return backgroundColor_; }
    // Fills the gaps of hatch brushes and dashed one-pixel pens, and the cells of text.
    void SetBackgroundMode(BackgroundMode mode);
    BackgroundMode GetBackgroundMode() const { return backgroundMode_; }
    void SetTextAlign(unsigned align); // TextAlign flags
    unsigned GetTextAlign() const { return textAlign_; }
    void SetRasterMode(RasterMode mode);
    RasterMode GetRasterMode() const { return rasterMode_; }
    void SetWorldTransform(const Transform& transform);
    const Transform& GetWorldTransform() const { return worldTransform_; }
    void SetViewportOrigin(Point origin);
    Point GetViewportOrigin() const { return viewportOrigin_; }

    // Output. Every call follows the raster mode.
    void SetPixel(Point point, Color color);
    void MoveTo(Point point);
    Point GetCurrentPosition() const { return position_; }
    // Pen line from the current position, leaving out the last pixel; moves the position there.
    void LineTo(Point point);
    void Polyline(std::span<const Point> points);
    // Closed, outlined with the pen and filled with the brush (alternate fill mode).
    void Polygon(std::span<const Point> points);
    // Polygons of the same number of corners one after another in the
    // points, each drawn as Polygon draws it.
    void Polygons(std::span<const Point> points, std::size_t corners);
    void Rectangle(const Rect& box);
    // The brush over the box, no outline.
    void FillRect(const Rect& box);
    void Ellipse(const Rect& box);
    // The part of the box's ellipse counter-clockwise from the ray towards start
    // to the ray towards end; equal rays give the whole ellipse.
    void Arc(const Rect& box, Point start, Point end);
    void Pie(const Rect& box, Point start, Point end);   // closed through the centre
    void Chord(const Rect& box, Point start, Point end); // closed by the straight line
    // Text in the text colour at the point, placed by the text alignment and
    // turned by the font's escapement about that point.
    void TextOut(Point point, const QString& text);
    // Text laid out in the box (DrawTextFlag); each line turns about its own
    // top-left. Returns the height of the text (from the box's top to the text's
    // bottom with VCenter or Bottom).
    int DrawText(const Rect& box, const QString& text, unsigned flags);
    // The image stretched smoothly over the box, under the world transform, with
    // a constant opacity (255 opaque, 0 nothing) on top of its own alpha.
    void DrawImage(const QImage& image, const Rect& box, int alpha = 255);

    // Measuring: the box that DrawText would fill, starting at the box's
    // top-left (the right edge of the widest line, the bottom of the last).
    Rect MeasureText(const Rect& box, const QString& text, unsigned flags);
    // Width and line height of a one-line text, unturned.
    Size TextExtent(const QString& text);
    virtual DeviceCaps GetDeviceCaps() const = 0;

protected:
    enum class StateItem {
        Pen,
        Brush,
        Font,
        TextColor,
        BackgroundColor,
        BackgroundMode,
        TextAlign,
        RasterMode,
        WorldTransform,
        ViewportOrigin,
        Position,
    };
    enum class ArcKind {
        Arc,
        Pie,
        Chord
    };

    virtual void StateChanged(StateItem item) = 0;
    virtual void DoSetPixel(Point point, Color color) = 0;
    virtual void DoLine(Point from, Point to) = 0;
    virtual void DoPolyline(std::span<const Point> points) = 0;
    virtual void DoPolygon(std::span<const Point> points) = 0;
    // One DoPolygon each, unless a canvas has a quicker way to the same pixels.
    virtual void DoPolygons(std::span<const Point> points, std::size_t corners);
    virtual void DoRectangle(const Rect& box) = 0;
    virtual void DoFillRect(const Rect& box) = 0;
    virtual void DoEllipse(const Rect& box) = 0;
    virtual void DoArc(ArcKind kind, const Rect& box, Point start, Point end) = 0;
    virtual void DoTextOut(Point point, const QString& text) = 0;
    // The block is empty when the font has no size.
    virtual void DoDrawText(const Rect& box, const QString& text, unsigned flags, const TextBlock& block) = 0;
    virtual void DoDrawImage(const QImage& image, const Rect& box, int alpha) = 0;

    // The current font as Qt sees it; only valid while HasTextSize().
    bool HasTextSize() const { return font_.height != 0; }
    const QFont& QtFont();
    const QFontMetrics& Metrics() { return Widths().Metrics(); }
    FontWidths& Widths();

private:
    Pen pen_;
    Brush brush_;
    Font font_;
    Color textColor_ = 0;
    Color backgroundColor_ = 0xFFFFFF;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    unsigned textAlign_ = TextAlign::Left | TextAlign::Top;
    RasterMode rasterMode_ = RasterMode::Copy;
    Transform worldTransform_;
    Point viewportOrigin_;
    Point position_;
    std::unique_ptr<QFont> qtFont_;
    // The current font's widths, shared by every canvas of the thread.
    std::shared_ptr<FontWidths> widths_;
};

} // namespace zor::gdi
