/*
 * Holds the selected state and the public drawing calls that the derived canvases rely on. Each
 * setter stores its value and then reports the change through StateChanged, and each output call
 * forwards to its Do hook. Text calls first lay the text out with the current font's widths. The
 * Qt font and the widths are built on first use and dropped when a different font is selected.
 */
#include "gdi/Canvas.h"

#include "gdi/FontMapper.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace zor::gdi {

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::SetPen(const Pen& pen) {
    pen_ = pen;
    StateChanged(StateItem::Pen);
}

void Canvas::SetBrush(const Brush& brush) {
    brush_ = brush;
    StateChanged(StateItem::Brush);
}

void Canvas::SetFont(const Font& font) {
    // Selecting an equal font keeps the cached Qt font and widths. StateChanged is still reported.
    if (!(font == font_)) {
        qtFont_.reset();
        widths_.reset();
    }
    font_ = font;
    StateChanged(StateItem::Font);
}

void Canvas::SetTextColor(Color color) {
    textColor_ = color;
    StateChanged(StateItem::TextColor);
}

void Canvas::SetBackgroundColor(Color color) {
    backgroundColor_ = color;
    StateChanged(StateItem::BackgroundColor);
}

void Canvas::SetBackgroundMode(BackgroundMode mode) {
    backgroundMode_ = mode;
    StateChanged(StateItem::BackgroundMode);
}

void Canvas::SetTextAlign(unsigned align) {
    textAlign_ = align;
    StateChanged(StateItem::TextAlign);
}

void Canvas::SetRasterMode(RasterMode mode) {
    rasterMode_ = mode;
    StateChanged(StateItem::RasterMode);
}

void Canvas::SetWorldTransform(const Transform& transform) {
    worldTransform_ = transform;
    StateChanged(StateItem::WorldTransform);
}

void Canvas::SetViewportOrigin(Point origin) {
    viewportOrigin_ = origin;
    StateChanged(StateItem::ViewportOrigin);
}

void Canvas::SetPixel(Point point, Color color) {
    DoSetPixel(point, color);
}

void Canvas::MoveTo(Point point) {
    position_ = point;
    StateChanged(StateItem::Position);
}

void Canvas::LineTo(Point point) {
    const Point from = position_;
    position_ = point;
    DoLine(from, point);
}

void Canvas::Polyline(std::span<const Point> points) {
    DoPolyline(points);
}
void Canvas::Polygon(std::span<const Point> points) {
    DoPolygon(points);
}
// With zero corners the loop in DoPolygons would never advance, so zero draws nothing.
void Canvas::Polygons(std::span<const Point> points, std::size_t corners) {
    if (corners > 0)
        DoPolygons(points, corners);
}
// Trailing points too few for a whole polygon are dropped: 7 points with 3 corners draw polygons
// from points 0 and 3, and point 6 is left out.
void Canvas::DoPolygons(std::span<const Point> points, std::size_t corners) {
    for (std::size_t at = 0; at + corners <= points.size(); at += corners)
        DoPolygon(points.subspan(at, corners));
}
void Canvas::Rectangle(const Rect& box) {
    DoRectangle(box);
}
void Canvas::FillRect(const Rect& box) {
    DoFillRect(box);
}
void Canvas::Ellipse(const Rect& box) {
    DoEllipse(box);
}
void Canvas::Arc(const Rect& box, Point start, Point end) {
    DoArc(ArcKind::Arc, box, start, end);
}
void Canvas::Pie(const Rect& box, Point start, Point end) {
    DoArc(ArcKind::Pie, box, start, end);
}
void Canvas::Chord(const Rect& box, Point start, Point end) {
    DoArc(ArcKind::Chord, box, start, end);
}
void Canvas::TextOut(Point point, const QString& text) {
    DoTextOut(point, text);
}

// Without a font size the block stays empty and the result is 0. For a single line placed at the
// centre or bottom, the result reaches from the box top to the text's bottom: a top of 10, a line
// top of 30 and a height of 16 give 36. The sum is taken in 64 bits before clamping to int.
int Canvas::DrawText(const Rect& box, const QString& text, unsigned flags) {
    TextBlock block;
    if (HasTextSize())
        block = LayoutText(Widths(), box, text, flags);
    DoDrawText(box, text, flags, block);
    if (block.lines.empty())
        return 0;
    if (flags & DrawTextFlag::SingleLine && flags & (DrawTextFlag::VCenter | DrawTextFlag::Bottom))
        return ClampToInt(std::int64_t{block.lines.front().top} + block.height - box.top);
    return block.height;
}

// Out-of-range opacities are pinned, so 300 draws as 255 and -5 as 0.
void Canvas::DrawImage(const QImage& image, const Rect& box, int alpha) {
    DoDrawImage(image, box, std::clamp(alpha, 0, 255));
}

Rect Canvas::MeasureText(const Rect& box, const QString& text, unsigned flags) {
    // Without a font size the result is an empty box at the top-left.
    if (!HasTextSize())
        return {box.left, box.top, box.left, box.top};
    const TextBlock block = LayoutText(Widths(), box, text, flags);
    return {box.left, box.top, Shifted(box.left, block.width), Shifted(box.top, block.height)};
}

Size Canvas::TextExtent(const QString& text) {
    if (!HasTextSize())
        return {};
    // The height is the font's line height, not the height of these particular glyphs.
    return {Widths().Width(text), Metrics().height()};
}

const QFont& Canvas::QtFont() {
    if (!qtFont_)
        qtFont_ = std::make_unique<QFont>(ToQFont(font_));
    return *qtFont_;
}

FontWidths& Canvas::Widths() {
    if (widths_)
        return *widths_;
    // Kept across canvases, so that every paint of a drawing, each on a canvas
    // of its own, finds the widths the last one measured. A drawing uses a
    // handful of fonts; one that uses many starts again.
    thread_local std::vector<std::pair<Font, std::shared_ptr<FontWidths>>> fonts;
    // The cache is per thread, so each thread measures its own fonts.
    for (const auto& [font, widths] : fonts)
        if (font == font_)
            return *(widths_ = widths);
    constexpr std::size_t kMaxFonts = 16;
    // When 16 fonts are held, the whole list is cleared. Canvases that already hold widths keep
    // them through their own shared pointer.
    if (fonts.size() >= kMaxFonts)
        fonts.clear();
    fonts.emplace_back(font_, std::make_shared<FontWidths>(QtFont()));
    return *(widths_ = fonts.back().second);
}

} // namespace zor::gdi
