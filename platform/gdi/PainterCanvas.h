#pragma once

#include "gdi/Canvas.h"
#include "gdi/ShapeStamps.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <vector>

class QPainterPath;

namespace zor::gdi {

// The capabilities of a Qt paint device, painting or not: a paged device's
// page layout gives the paper and the printable area, other devices are screens.
DeviceCaps DeviceCapsOf(const QPaintDevice& device);

// A canvas over any Qt paint device: a printer or a PDF writer (their resolution
// and page layout give the capabilities) or an image or pixmap (96 pixels per
// inch). Exclusive-or drawing needs a raster device; elsewhere it draws as copy.
class PainterCanvas : public Canvas {
public:
    // The device must outlive the canvas. Throws CanvasError when painting cannot start.
    explicit PainterCanvas(QPaintDevice& device);
    ~PainterCanvas() override;

    DeviceCaps GetDeviceCaps() const override;
    // Starts the next page of a printer or PDF; false on other devices or on failure.
    bool NewPage();
    // Finishes painting (a PDF file is complete afterwards); later output is dropped.
    bool End();
    // Draws a small figure of solid strokes, in order, from the point: as one
    // copy of its picture, made once per figure, where pixels go straight
    // into the image (copy mode, a whole-pixel offset). Elsewhere, or for
    // another pen, it draws nothing and answers false. The pen stays as it was.
    bool StampStrokes(Point at, std::span<const ShapeStamps::Stroke> strokes);

protected:
    // exactLines: one-pixel solid lines are set pixel by pixel, first pixel in and
    // last pixel out whichever way they run, as on a screen device context.
    // writePixels: on an RGB32 image they are written straight into its bits
    // rather than handed to the painter as points; the pixels are the same.
    PainterCanvas(QPaintDevice& device, bool exactLines, bool writePixels = true);

    void StateChanged(StateItem item) override;
    void DoSetPixel(Point point, Color color) override;
    void DoLine(Point from, Point to) override;
    void DoPolyline(std::span<const Point> points) override;
    void DoPolygon(std::span<const Point> points) override;
    void DoPolygons(std::span<const Point> points, std::size_t corners) override;
    void DoRectangle(const Rect& box) override;
    void DoFillRect(const Rect& box) override;
    void DoEllipse(const Rect& box) override;
    void DoArc(ArcKind kind, const Rect& box, Point start, Point end) override;
    void DoTextOut(Point point, const QString& text) override;
    void DoDrawText(const Rect& box, const QString& text, unsigned flags, const TextBlock& block) override;
    void DoDrawImage(const QImage& image, const Rect& box, int alpha) override;

private:
    void UpdatePen();
    void UpdateTransform();
    void UpdateRasterMode();
    bool Active() const { return painter_.isActive(); }
    bool ExactLinesNow(QPoint& offset) const;
    bool CanWritePixels() const;
    bool XorNow() const;
    void DrawPixels(const std::vector<QPoint>& pixels, const QColor& color);
    void StrokeLines(std::span<const Point> points, bool closed);
    void Stroke(const QPainterPath& path);
    void SetPainterBrush(const QBrush& brush);
    void Fill(const QPainterPath& path);
    void FillAndStroke(const QPainterPath& path);
    QPen TextPen() const;
    void DrawTextLine(QPoint point, const QString& text, unsigned align);
    // Where shapes may be stamped: straight into the image's pixels, in copy
    // mode, with a solid pen and a solid or no brush. Offset: as ExactLinesNow.
    bool StampsNow(QPoint& offset) const;

    QPaintDevice& device_;
    QPainter painter_;
    QImage* image_ = nullptr; // set when exact pixels go straight into it
    bool exactLines_ = false;
    bool rasterOps_ = false;
    bool pdf_ = false; // a PDF writer or a printer that is one
    QPen pen_;
    bool thinSolidPen_ = true;    // drawn as a plain one-pixel line
    bool backgroundGaps_ = false; // a dashed one-pixel pen whose gaps take the background
    // The painter has the canvas's font outside a turned text's saved state.
    bool painterHasFont_ = false;
    ShapeStamps stamps_;
};

} // namespace zor::gdi
