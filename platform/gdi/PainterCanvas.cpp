#include "gdi/PainterCanvas.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

namespace zor::gdi {

namespace {

QBrush ToQBrush(const Brush& brush) {
    const QColor color = ToQColor(brush.color);
    switch (brush.style) {
    case BrushStyle::Clear: return Qt::NoBrush;
    case BrushStyle::Horizontal: return QBrush(color, Qt::HorPattern);
    case BrushStyle::Vertical: return QBrush(color, Qt::VerPattern);
    case BrushStyle::FDiagonal: return QBrush(color, Qt::FDiagPattern);
    case BrushStyle::BDiagonal: return QBrush(color, Qt::BDiagPattern);
    case BrushStyle::Cross: return QBrush(color, Qt::CrossPattern);
    case BrushStyle::DiagCross: return QBrush(color, Qt::DiagCrossPattern);
    case BrushStyle::Solid: break;
    }
    return QBrush(color);
}

bool IsHatch(const Brush& brush) {
    return brush.style != BrushStyle::Solid && brush.style != BrushStyle::Clear;
}

// The stock styles' dashes and gaps in pixels.
std::vector<int> StockPattern(PenStyle style) {
    switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

// Qt wants an even count in units of the pen width; an empty result means solid.
QList<qreal> DashesFor(const std::vector<int>& pattern, int width) {
    QList<qreal> dashes;
    long long sum = 0;
    for (int length : pattern) {
        dashes.append(std::max(length, 0));
        sum += std::max(length, 0);
    }
    if (sum == 0)
        return {};
    if (dashes.size() % 2 != 0)
        dashes.append(QList<qreal>(dashes));
    for (qreal& d : dashes)
        d /= width;
    return dashes;
}

// Wide enough for a step count times a delta of two 32-bit coordinates, doubled.
__extension__ typedef __int128 Wide;

long long FloorDiv(Wide a, Wide b) {
    const Wide q = a / b;
    return static_cast<long long>((a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q);
}

// A line from a to b without b, seen along its longer (major) axis: steps
// first..last are the ones whose major coordinate lies inside the bounds.
struct LineSteps {
    bool xMajor = true;
    long long steps = 0;
    long long major0 = 0;
    long long minor0 = 0;
    long long dir = 1;
    long long minorDelta = 0;
    long long minorLo = 0;
    long long minorHi = 0;
    long long first = 0;
    long long last = -1;

    LineSteps(Point a, Point b, const QRect& bounds) {
        const long long dx = static_cast<long long>(b.x) - a.x;
        const long long dy = static_cast<long long>(b.y) - a.y;
        xMajor = std::llabs(dx) >= std::llabs(dy);
        steps = xMajor ? std::llabs(dx) : std::llabs(dy);
        if (steps == 0)
            return;
        major0 = xMajor ? a.x : a.y;
        minor0 = xMajor ? a.y : a.x;
        dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
        minorDelta = xMajor ? dy : dx;
        const long long lo = xMajor ? bounds.left() : bounds.top();
        const long long hi = xMajor ? bounds.right() : bounds.bottom();
        minorLo = xMajor ? bounds.top() : bounds.left();
        minorHi = xMajor ? bounds.bottom() : bounds.right();
        first = std::max(dir > 0 ? lo - major0 : major0 - hi, 0LL);
        last = std::min(dir > 0 ? hi - major0 : major0 - lo, steps - 1);
    }
    bool Empty() const { return steps == 0 || first > last; }
    // The pixel of step i with the minor coordinate given.
    QPoint Pixel(long long i, long long minor) const {
        const long long major = major0 + dir * i;
        return xMajor ? QPoint(static_cast<int>(major), static_cast<int>(minor))
                      : QPoint(static_cast<int>(minor), static_cast<int>(major));
    }
};

// Calls plot(x, y) for the pixels of the line from a to b without b, limited to
// the bounds: for each step along the longer axis the nearest pixel on the
// shorter one, rounding halves towards the larger coordinate.
template <typename Plot>
void ForEachLinePixel(Point a, Point b, const QRect& bounds, Plot&& plot) {
    const LineSteps line(a, b, bounds);
    if (line.Empty())
        return;
    // minor = minor0 + floor((2 i delta + steps) / (2 steps)), stepped exactly:
    // |delta| <= steps, so the quotient moves by at most one per step.
    const long long denominator = 2 * line.steps;
    const long long increment = 2 * line.minorDelta;
    const Wide numerator = Wide(2) * line.first * line.minorDelta + line.steps;
    long long quotient = FloorDiv(numerator, denominator);
    long long remainder = static_cast<long long>(numerator - Wide(quotient) * denominator);
    for (long long i = line.first; i <= line.last; ++i) {
        const long long minor = line.minor0 + quotient;
        if (minor >= line.minorLo && minor <= line.minorHi) {
            const QPoint pixel = line.Pixel(i, minor);
            plot(pixel.x(), pixel.y());
        }
        remainder += increment;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++quotient;
        } else if (remainder < 0) {
            remainder += denominator;
            --quotient;
        }
    }
}

// The same pixels as ForEachLinePixel, each worked out on its own: the point
// list for devices that are not written directly, and the check on the stepping.
void AppendLinePixels(Point a, Point b, const QRect& bounds, std::vector<QPoint>& out) {
    const LineSteps line(a, b, bounds);
    if (line.Empty())
        return;
    for (long long i = line.first; i <= line.last; ++i) {
        const long long minor =
            line.minor0 + FloorDiv(Wide(2) * i * line.minorDelta + line.steps, Wide(2) * line.steps);
        if (minor >= line.minorLo && minor <= line.minorHi)
            out.push_back(line.Pixel(i, minor));
    }
}

// Sets pixels straight in an RGB32 image as drawPoints would with an opaque
// colour, no clip and a copy or exclusive-or mode, without its cost per point.
struct PixelWriter {
    PixelWriter(QImage& image, QPoint offset, const QColor& color, bool xorMode)
        : bits(image.bits()), stride(image.bytesPerLine()), offset(offset), rgb(color.rgb()), xorMode(xorMode) {}
    void operator()(int x, int y) const {
        auto* pixel = reinterpret_cast<QRgb*>(bits + (y + offset.y()) * stride) + (x + offset.x());
        if (xorMode)
            *pixel ^= rgb & 0x00FFFFFFu; // the raster engine keeps the destination's alpha
        else
            *pixel = rgb;
    }
    uchar* bits;
    qsizetype stride;
    QPoint offset;
    QRgb rgb;
    bool xorMode;
};

// In doubles: a box at the device's limits is wider than an int.
QRectF BoxF(const Rect& r) {
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

QRectF OutlineBox(const Rect& box) {
    // A one-pixel outline of GDI's box runs through its last column and row.
    return BoxF(box.Normalized()).adjusted(0, 0, -1, -1);
}

// Where a device point lands after the painter's whole-pixel offset, or none
// when that is off every int coordinate (and so off the device).
std::optional<QPoint> Offset(Point point, QPoint offset) {
    const std::int64_t x = std::int64_t{point.x} + offset.x();
    const std::int64_t y = std::int64_t{point.y} + offset.y();
    if (ClampToInt(x) != x || ClampToInt(y) != y)
        return std::nullopt;
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// The eccentric angle in degrees (Qt's arc angles) of the ray from the box's centre towards p.
double ArcAngle(const QRectF& box, Point p) {
    const QPointF c = box.center();
    const double a = std::max(box.width() / 2, 1e-9);
    const double b = std::max(box.height() / 2, 1e-9);
    return std::atan2(-(p.y - c.y()) * a, (p.x - c.x()) * b) * 180.0 / std::numbers::pi;
}

} // namespace

PainterCanvas::PainterCanvas(QPaintDevice& device) : PainterCanvas(device, false, false) {}

PainterCanvas::PainterCanvas(QPaintDevice& device, bool exactLines, bool writePixels)
    : device_(device), exactLines_(exactLines) {
    if (!painter_.begin(&device_))
        throw CanvasError("Painting cannot start on the device");
    if (exactLines && writePixels && device.devType() == QInternal::Image) {
        auto& image = static_cast<QImage&>(device);
        if (image.format() == QImage::Format_RGB32)
            image_ = &image;
    }
    rasterOps_ = painter_.paintEngine() && painter_.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    pdf_ = painter_.paintEngine() && painter_.paintEngine()->type() == QPaintEngine::Pdf;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setBackgroundMode(Qt::TransparentMode); // gaps and text cells are filled here, not by Qt
    UpdatePen();
    UpdateRasterMode();
    UpdateTransform();
}

PainterCanvas::~PainterCanvas() {
    if (painter_.isActive())
        painter_.end();
}

bool PainterCanvas::End() {
    return painter_.isActive() && painter_.end();
}

bool PainterCanvas::NewPage() {
    auto* paged = dynamic_cast<QPagedPaintDevice*>(&device_);
    return paged && painter_.isActive() && paged->newPage();
}

DeviceCaps DeviceCapsOf(const QPaintDevice& device) {
    const int width = device.width();
    const int height = device.height();
    const auto* paged = dynamic_cast<const QPagedPaintDevice*>(&device);
    if (!paged)
        return DeviceCaps::Screen(width, height);
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    const QPageLayout layout = paged->pageLayout();
    const QRect paper = layout.fullRectPixels(dpiX);
    const QRect printable = layout.paintRectPixels(dpiX);
    return {dpiX, dpiY, width, height, paper.width(), paper.height(), printable.left(), printable.top()};
}

DeviceCaps PainterCanvas::GetDeviceCaps() const {
    return DeviceCapsOf(device_);
}

void PainterCanvas::StateChanged(StateItem item) {
    switch (item) {
    case StateItem::Pen: UpdatePen(); break;
    case StateItem::RasterMode: UpdateRasterMode(); break;
    case StateItem::WorldTransform:
    case StateItem::ViewportOrigin: UpdateTransform(); break;
    case StateItem::Font: painterHasFont_ = false; break;
    default: break; // read when drawing
    }
}

namespace {

// Qt takes no wider pen; a damaged style may ask for one.
int PenWidth(const Pen& pen) {
    constexpr int kWidestPen = (1 << 15) - 1;
    return std::clamp(pen.width, 1, kWidestPen);
}

// The pen's colour, width, ends and joins (not its dashes).
QPen SolidQPen(const Pen& pen) {
    const int width = PenWidth(pen);
    QPen result(ToQColor(pen.color));
    result.setJoinStyle(Qt::RoundJoin);
    if (width == 1) {
        result.setWidth(1);
        result.setCosmetic(true);
        result.setCapStyle(Qt::FlatCap);
    } else {
        result.setWidth(width);
        result.setCapStyle(pen.cap == PenCap::Flat     ? Qt::FlatCap
                           : pen.cap == PenCap::Square ? Qt::SquareCap
                                                       : Qt::RoundCap);
    }
    return result;
}

} // namespace

void PainterCanvas::UpdatePen() {
    const Pen& pen = GetPen();
    thinSolidPen_ = false;
    backgroundGaps_ = false;
    if (pen.style == PenStyle::Null) {
        pen_ = QPen(Qt::NoPen);
        return;
    }
    const int width = PenWidth(pen);
    pen_ = SolidQPen(pen);
    QList<qreal> dashes;
    if (pen.style == PenStyle::User) {
        dashes = DashesFor(pen.pattern, width);
    } else if (width == 1 && pen.style != PenStyle::Solid) {
        dashes = DashesFor(StockPattern(pen.style), 1);
        backgroundGaps_ = true;
    }
    if (dashes.isEmpty())
        thinSolidPen_ = width == 1;
    else
        pen_.setDashPattern(dashes);
}

void PainterCanvas::UpdateRasterMode() {
    const bool xorMode = GetRasterMode() == RasterMode::Xor && rasterOps_;
    painter_.setCompositionMode(xorMode ? QPainter::RasterOp_SourceXorDestination
                                        : QPainter::CompositionMode_SourceOver);
    painter_.setRenderHint(QPainter::TextAntialiasing, !xorMode);
}

void PainterCanvas::UpdateTransform() {
    const Transform& t = GetWorldTransform();
    const Point origin = GetViewportOrigin();
    painter_.setWorldTransform(QTransform(t.m11, t.m12, t.m21, t.m22, t.dx + origin.x, t.dy + origin.y));
}

bool PainterCanvas::ExactLinesNow(QPoint& offset) const {
    if (!exactLines_)
        return false;
    const QTransform& t = painter_.worldTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy()))
        return false;
    offset = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    return true;
}

bool PainterCanvas::CanWritePixels() const {
    return image_ && !painter_.hasClipping() && painter_.opacity() == 1.0;
}

bool PainterCanvas::XorNow() const {
    return painter_.compositionMode() == QPainter::RasterOp_SourceXorDestination;
}

void PainterCanvas::DrawPixels(const std::vector<QPoint>& pixels, const QColor& color) {
    if (pixels.empty())
        return;
    QPen pen(color, 1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    painter_.save();
    painter_.resetTransform(); // the pixels are device pixels already
    painter_.setPen(pen);
    painter_.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
    painter_.restore();
}

bool PainterCanvas::StampsNow(QPoint& offset) const {
    const Pen& pen = GetPen();
    const Brush& brush = GetBrush();
    return CanWritePixels() && !XorNow() && (pen.style == PenStyle::Solid || pen.style == PenStyle::Null) &&
           (brush.style == BrushStyle::Solid || brush.style == BrushStyle::Clear) && ExactLinesNow(offset);
}

void PainterCanvas::StrokeLines(std::span<const Point> points, bool closed) {
    if (points.size() < 2 || pen_.style() == Qt::NoPen)
        return;
    QPoint offset;
    // Short wide lines (the marks of connection points) recur by the thousand.
    constexpr int kLongestStamp = 64;
    if (!thinSolidPen_ && points.size() == 2 && !closed && StampsNow(offset)) {
        const std::int64_t longDx = std::int64_t{points[1].x} - points[0].x;
        const std::int64_t longDy = std::int64_t{points[1].y} - points[0].y;
        if (std::abs(longDx) <= kLongestStamp && std::abs(longDy) <= kLongestStamp &&
            ShapeStamps::Holds(QSize(static_cast<int>(std::abs(longDx)), static_cast<int>(std::abs(longDy))),
                               pen_.width() + 2)) {
            const int dx = static_cast<int>(longDx);
            const int dy = static_cast<int>(longDy);
            const QPoint start(std::max(-dx, 0), std::max(-dy, 0));
            const ShapeStamps::Key key{ShapeStamps::Kind::Line, dx, dy, GetPen(), {}};
            const auto& stamp = stamps_.Get(key, QSize(std::abs(dx), std::abs(dy)), pen_.width() + 2,
                                            [&](QPainter& painter, QPoint at) {
                                                QPainterPath path;
                                                path.moveTo(at + start);
                                                path.lineTo(at + start + QPoint(dx, dy));
                                                painter.strokePath(path, pen_);
                                            });
            ShapeStamps::Put(stamp, *image_, std::int64_t{points[0].x} + offset.x() - start.x(),
                             std::int64_t{points[0].y} + offset.y() - start.y());
            return;
        }
    }
    if (thinSolidPen_ && ExactLinesNow(offset)) {
        const QRect bounds = QRect(0, 0, device_.width(), device_.height()).translated(-offset);
        if (CanWritePixels()) {
            const PixelWriter write(*image_, offset, pen_.color(), XorNow());
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                ForEachLinePixel(points[i], points[i + 1], bounds, write);
            if (closed)
                ForEachLinePixel(points.back(), points.front(), bounds, write);
            return;
        }
        std::vector<QPoint> pixels;
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            AppendLinePixels(points[i], points[i + 1], bounds, pixels);
        if (closed)
            AppendLinePixels(points.back(), points.front(), bounds, pixels);
        for (QPoint& p : pixels)
            p += offset;
        DrawPixels(pixels, pen_.color());
        return;
    }
    if (pdf_ && !closed && !(backgroundGaps_ && GetBackgroundMode() == BackgroundMode::Opaque)) {
        // An open polyline leaves the brush alone, so the brush of the shapes
        // around it is not written out again for each of them.
        QPolygon line(static_cast<qsizetype>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            line[static_cast<qsizetype>(i)] = QPoint(points[i].x, points[i].y);
        painter_.setPen(pen_);
        painter_.drawPolyline(line);
        return;
    }
    QPainterPath path;
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    if (closed)
        path.closeSubpath();
    Stroke(path);
}

bool PainterCanvas::StampStrokes(Point at, std::span<const ShapeStamps::Stroke> strokes) {
    QPoint offset;
    if (!Active() || strokes.empty() || !CanWritePixels() || XorNow() || !ExactLinesNow(offset))
        return false;
    // Stamped as the lines of such a pen are stamped or set one by one.
    constexpr int kLargestFigure = 64;
    int left = 0, top = 0, right = 0, bottom = 0, margin = 1;
    bool thinSeen = false;
    for (const ShapeStamps::Stroke& stroke : strokes) {
        if (stroke.pen.style != PenStyle::Solid || !stroke.pen.pattern.empty())
            return false;
        // The picture sets its thin strokes over all of its wide ones.
        const bool thin = PenWidth(stroke.pen) == 1;
        if (thinSeen && !thin)
            return false;
        thinSeen = thinSeen || thin;
        for (const Point& p : {stroke.from, stroke.to}) {
            if (std::abs(p.x) > kLargestFigure || std::abs(p.y) > kLargestFigure)
                return false;
            left = std::min(left, p.x);
            top = std::min(top, p.y);
            right = std::max(right, p.x);
            bottom = std::max(bottom, p.y);
        }
        margin = std::max(margin, PenWidth(stroke.pen) + 2);
    }
    if (!ShapeStamps::Holds(QSize(right - left, bottom - top), margin))
        return false;
    // The figure's reference point lies at (-left, -top) of its box.
    const QPoint start(-left, -top);
    const ShapeStamps::Key key{ShapeStamps::Kind::Strokes, 0, 0, {}, {}, {strokes.begin(), strokes.end()}};
    const auto& stamp = stamps_.Get(
        key, QSize(right - left, bottom - top), margin,
        [&](QPainter& painter, QPoint origin) {
            for (const ShapeStamps::Stroke& stroke : strokes) {
                if (PenWidth(stroke.pen) == 1)
                    continue;
                QPainterPath path;
                path.moveTo(origin + start + QPoint(stroke.from.x, stroke.from.y));
                path.lineTo(origin + start + QPoint(stroke.to.x, stroke.to.y));
                painter.strokePath(path, SolidQPen(stroke.pen));
            }
        },
        [&](QImage& image, QPoint origin) {
            const QPoint shift = origin + start;
            const QRect bounds = image.rect().translated(-shift);
            for (const ShapeStamps::Stroke& stroke : strokes)
                if (PenWidth(stroke.pen) == 1)
                    ForEachLinePixel(stroke.from, stroke.to, bounds,
                                     PixelWriter(image, shift, ToQColor(stroke.pen.color), false));
        });
    ShapeStamps::Put(stamp, *image_, std::int64_t{at.x} + offset.x() - start.x(),
                     std::int64_t{at.y} + offset.y() - start.y());
    return true;
}

// The painter's own pen and brush draw here rather than strokePath and
// fillPath, which save and restore the painter around every shape: on a
// printer each of those would be written out, with the pen again.
void PainterCanvas::Stroke(const QPainterPath& path) {
    if (pen_.style() == Qt::NoPen)
        return;
    painter_.setBrush(Qt::NoBrush);
    if (backgroundGaps_ && GetBackgroundMode() == BackgroundMode::Opaque) {
        QPen under = pen_;
        under.setStyle(Qt::SolidLine);
        under.setColor(ToQColor(GetBackgroundColor()));
        painter_.setPen(under);
        painter_.drawPath(path);
    }
    painter_.setPen(pen_);
    painter_.drawPath(path);
}

// The painter takes every brush it is given as a new one unless it is the
// same object, and a PDF writer then writes it out again.
void PainterCanvas::SetPainterBrush(const QBrush& brush) {
    if (painter_.brush() != brush)
        painter_.setBrush(brush);
}

void PainterCanvas::Fill(const QPainterPath& path) {
    const Brush& brush = GetBrush();
    if (brush.style == BrushStyle::Clear)
        return;
    painter_.setPen(Qt::NoPen);
    if (IsHatch(brush) && GetBackgroundMode() == BackgroundMode::Opaque) {
        painter_.setBrush(ToQColor(GetBackgroundColor()));
        painter_.drawPath(path);
    }
    SetPainterBrush(ToQBrush(brush));
    painter_.drawPath(path);
}

void PainterCanvas::FillAndStroke(const QPainterPath& path) {
    const Brush& brush = GetBrush();
    const bool plain = brush.style != BrushStyle::Clear && pen_.style() != Qt::NoPen &&
                       !(IsHatch(brush) && GetBackgroundMode() == BackgroundMode::Opaque) &&
                       !(backgroundGaps_ && GetBackgroundMode() == BackgroundMode::Opaque);
    if (!plain) {
        Fill(path);
        Stroke(path);
        return;
    }
    // One shape, filled then outlined.
    painter_.setPen(pen_);
    SetPainterBrush(ToQBrush(brush));
    painter_.drawPath(path);
}

void PainterCanvas::DoSetPixel(Point point, Color color) {
    if (!Active())
        return;
    QPoint offset;
    if (ExactLinesNow(offset)) {
        const std::optional<QPoint> pixel = Offset(point, offset);
        if (!pixel)
            return;
        if (CanWritePixels()) {
            if (QRect(0, 0, device_.width(), device_.height()).contains(*pixel))
                PixelWriter(*image_, QPoint(), ToQColor(color), XorNow())(pixel->x(), pixel->y());
            return;
        }
        DrawPixels({*pixel}, ToQColor(color));
        return;
    }
    QPen pen(ToQColor(color), 1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::SquareCap);
    painter_.save();
    painter_.setPen(pen);
    painter_.drawPoint(point.x, point.y);
    painter_.restore();
}

void PainterCanvas::DoLine(Point from, Point to) {
    if (!Active())
        return;
    const Point points[] = {from, to};
    StrokeLines(points, false);
}

void PainterCanvas::DoPolyline(std::span<const Point> points) {
    if (!Active())
        return;
    StrokeLines(points, false);
}

void PainterCanvas::DoPolygon(std::span<const Point> points) {
    if (!Active() || points.size() < 2)
        return;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    path.closeSubpath();
    Fill(path);
    StrokeLines(points, true);
}

namespace {

// An unturned rectangle of some width and height with every corner inside.
bool IsRectangleWithin(std::span<const Point> c, const QRect& inside) {
    if (c.size() != 4)
        return false;
    const bool across = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x;
    const bool down = c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y;
    if (!(across || down) || c[0].x == c[2].x || c[0].y == c[2].y)
        return false;
    return std::all_of(c.begin(), c.end(), [&](const Point& p) { return inside.contains(p.x, p.y); });
}

} // namespace

// The outlines of a large selection, one-pixel patterned lines and no fill,
// go to the painter as one path: its thin-line drawing starts each closed
// figure afresh, so each gets the pixels it would get alone. Only whole
// rectangles inside the device: a clipped or flat figure takes over state
// from the figure before it.
void PainterCanvas::DoPolygons(std::span<const Point> points, std::size_t corners) {
    QPoint offset;
    const bool onePath = Active() && corners == 4 && GetBrush().style == BrushStyle::Clear &&
                         pen_.style() != Qt::NoPen && pen_.isCosmetic() && !thinSolidPen_ && !pdf_ && !XorNow() &&
                         !(backgroundGaps_ && GetBackgroundMode() == BackgroundMode::Opaque) && ExactLinesNow(offset);
    if (!onePath) {
        Canvas::DoPolygons(points, corners);
        return;
    }
    const QRect inside = QRect(0, 0, device_.width(), device_.height()).translated(-offset);
    QPainterPath path;
    for (std::size_t at = 0; at + corners <= points.size(); at += corners) {
        const std::span<const Point> box = points.subspan(at, corners);
        if (!IsRectangleWithin(box, inside)) {
            DoPolygon(box);
            continue;
        }
        path.moveTo(box[0].x, box[0].y);
        for (std::size_t i = 1; i < corners; ++i)
            path.lineTo(box[i].x, box[i].y);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        Stroke(path);
}

void PainterCanvas::DoRectangle(const Rect& box) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1)
        return;
    QPainterPath path;
    path.addRect(OutlineBox(r));
    FillAndStroke(path);
}

void PainterCanvas::DoFillRect(const Rect& box) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1)
        return;
    QPainterPath path;
    path.addRect(BoxF(r));
    Fill(path);
}

void PainterCanvas::DoEllipse(const Rect& box) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1)
        return;
    QPoint offset;
    // Circles of a few sizes recur all over a drawing.
    constexpr int kLargestStamp = 256;
    if (r.Width() <= kLargestStamp && r.Height() <= kLargestStamp &&
        ShapeStamps::Holds(QSize(r.Width(), r.Height()), pen_.width() + 2) && StampsNow(offset)) {
        const ShapeStamps::Key key{ShapeStamps::Kind::Ellipse, r.Width(), r.Height(), GetPen(), GetBrush()};
        const auto& stamp =
            stamps_.Get(key, QSize(r.Width(), r.Height()), pen_.width() + 2, [&](QPainter& painter, QPoint at) {
                QPainterPath path;
                path.addEllipse(OutlineBox({at.x(), at.y(), at.x() + r.Width(), at.y() + r.Height()}));
                if (GetBrush().style != BrushStyle::Clear)
                    painter.fillPath(path, ToQBrush(GetBrush()));
                if (pen_.style() != Qt::NoPen)
                    painter.strokePath(path, pen_);
            });
        ShapeStamps::Put(stamp, *image_, std::int64_t{r.left} + offset.x(), std::int64_t{r.top} + offset.y());
        return;
    }
    QPainterPath path;
    path.addEllipse(OutlineBox(r));
    FillAndStroke(path);
}

void PainterCanvas::DoArc(ArcKind kind, const Rect& box, Point start, Point end) {
    const Rect r = box.Normalized();
    if (!Active() || r.Width() < 1 || r.Height() < 1)
        return;
    const QRectF outline = OutlineBox(r);
    const double from = ArcAngle(outline, start);
    double sweep = ArcAngle(outline, end) - from;
    while (sweep <= 0)
        sweep += 360.0;
    while (sweep > 360.0)
        sweep -= 360.0;
    QPainterPath path;
    if (kind == ArcKind::Pie)
        path.moveTo(outline.center());
    else
        path.arcMoveTo(outline, from);
    path.arcTo(outline, from, sweep);
    if (kind == ArcKind::Arc) {
        Stroke(path);
        return;
    }
    path.closeSubpath();
    FillAndStroke(path);
}

// Text takes only the pen's colour. The rest stays as the lines left it: a
// PDF writer starts its graphics state afresh whenever the pen turns cosmetic
// or back, which a pen of its own would do around every text.
QPen PainterCanvas::TextPen() const {
    QPen pen = painter_.pen().style() != Qt::NoPen ? painter_.pen()
               : pen_.style() != Qt::NoPen         ? pen_
                                                   : QPen(Qt::black, 0);
    pen.setStyle(Qt::SolidLine);
    pen.setColor(ToQColor(GetTextColor()));
    return pen;
}

void PainterCanvas::DrawTextLine(QPoint point, const QString& text, unsigned align) {
    const QFontMetrics& metrics = Metrics();
    const int width = Widths().Width(text);
    int x = 0;
    if ((align & TextAlign::HorizontalMask) == TextAlign::Center)
        x = -width / 2;
    else if ((align & TextAlign::HorizontalMask) == TextAlign::Right)
        x = -width;
    int baseline = metrics.ascent();
    if ((align & TextAlign::VerticalMask) == TextAlign::Baseline)
        baseline = 0;
    else if ((align & TextAlign::VerticalMask) == TextAlign::Bottom)
        baseline = -metrics.descent();

    if (GetFont().escapement == 0 && !XorNow()) {
        // Level text: drawn at its place, with no painter state of its own
        // to save and restore (on a printer each would be written out).
        // In doubles: the place may lie at the ints' limits.
        const QPointF at(double(point.x()) + x, double(point.y()) + baseline);
        if (GetBackgroundMode() == BackgroundMode::Opaque)
            painter_.fillRect(QRectF(at.x(), at.y() - metrics.ascent(), width, metrics.height()),
                              ToQColor(GetBackgroundColor()));
        // Set once per font: each setFont gives the painter a new font of
        // the device's resolution, whose glyph engine is looked up afresh.
        if (!painterHasFont_) {
            painter_.setFont(QtFont());
            painterHasFont_ = true;
        }
        painter_.setPen(TextPen());
        painter_.drawText(at, text);
        return;
    }
    QFont font = QtFont();
    if (GetRasterMode() == RasterMode::Xor)
        font.setStyleStrategy(QFont::NoAntialias); // xor needs every pixel fully on or off
    painter_.save();
    painter_.translate(point);
    painter_.rotate(-(GetFont().escapement / 10.0));
    if (GetBackgroundMode() == BackgroundMode::Opaque)
        painter_.fillRect(QRect(x, baseline - metrics.ascent(), width, metrics.height()),
                          ToQColor(GetBackgroundColor()));
    painter_.setFont(font);
    painter_.setPen(TextPen());
    painter_.drawText(QPoint(x, baseline), text);
    painter_.restore();
}

void PainterCanvas::DoTextOut(Point point, const QString& text) {
    if (!Active() || !HasTextSize() || text.isEmpty())
        return;
    DrawTextLine(QPoint(point.x, point.y), text, GetTextAlign());
}

void PainterCanvas::DoDrawText(const Rect& box, const QString& /*text*/, unsigned flags, const TextBlock& block) {
    if (!Active() || block.lines.empty())
        return;
    const bool clip = !(flags & DrawTextFlag::NoClip);
    const bool hadFont = painterHasFont_;
    if (clip) {
        const Rect r = box.Normalized();
        painter_.save();
        painter_.setClipRect(BoxF(r), Qt::IntersectClip);
    }
    for (const TextLine& line : block.lines) {
        if (!line.text.isEmpty())
            DrawTextLine(QPoint(line.left, line.top), line.text, TextAlign::Left | TextAlign::Top);
    }
    if (clip) {
        painter_.restore();
        painterHasFont_ = hadFont; // a font set inside went with the saved state
    }
}

void PainterCanvas::DoDrawImage(const QImage& image, const Rect& box, int alpha) {
    const Rect r = box.Normalized();
    if (!Active() || image.isNull() || alpha == 0 || r.Width() < 1 || r.Height() < 1)
        return;
    painter_.save();
    painter_.setOpacity(alpha / 255.0);
    painter_.drawImage(BoxF(r), image);
    painter_.restore();
}

} // namespace zor::gdi
