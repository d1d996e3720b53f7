// The painter's visits: each geometry kind as canvas calls.

#include "view/render/CADDrawGeometry.h"

#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"
#include "model/math/CADMatrix.h"
#include "model/math/CurveMath.h"
#include "model/math/DeviceRounding.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "view/render/CADViewPort.h"
#include "view/render/PaintedExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace zor {

namespace {

constexpr gdi::Color kBlack = 0x000000;
constexpr gdi::Color kPureBlue = 0xFF0000;

// The lines of a text as a string list takes them: breaks at CR, LF and CR LF,
// and a break at the very end starts no further line.
template <class Visit>
void ForEachLine(const QString& text, Visit visit) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        visit(start, end);
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

// Restores the canvas's transform and viewport origin however the picture's drawing ends.
class TransformScope {
public:
    explicit TransformScope(gdi::Canvas& canvas)
        : canvas_(canvas), transform_(canvas.GetWorldTransform()), origin_(canvas.GetViewportOrigin()) {}
    ~TransformScope() {
        canvas_.SetWorldTransform(transform_);
        canvas_.SetViewportOrigin(origin_);
    }
    TransformScope(const TransformScope&) = delete;
    TransformScope& operator=(const TransformScope&) = delete;

private:
    gdi::Canvas& canvas_;
    gdi::Transform transform_;
    gdi::Point origin_;
};

// How far from its box's centre a text may reach, in any direction, with
// neither its lines nor its widths known: every byte of it (at least one per
// character) taken as a line of its own four ems high and as four ems of
// width, a tab as a whole tab stop more, plus the box's half sizes. Far more
// than any real text, but texts away from the picture are left out without
// being laid out.
double TextReach(int halfWidth, int halfHeight, std::string_view text, int fontHeight) {
    // A positive height is the cell, which the em may exceed a little.
    const double em = fontHeight < 0 ? -double(fontHeight) : 2.0 * fontHeight;
    constexpr double kTabStop = 160; // twice the painter's default
    const auto tabs = static_cast<double>(std::count(text.begin(), text.end(), '\t'));
    return double(halfWidth) + halfHeight + 8 * em * (double(text.size()) + 1) + kTabStop * tabs;
}

// The box of the given offsets from p, clamped: p may lie at the ints' limits.
gdi::Rect DeviceBox(const gdi::Point& p, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    return {ClampToDevice(p.x + left), ClampToDevice(p.y + top), ClampToDevice(p.x + right),
            ClampToDevice(p.y + bottom)};
}

bool IsFinite(const TCADMatrix& m) {
    return std::all_of(&m.M[0][0], &m.M[0][0] + 16, [](double v) { return std::isfinite(v); });
}

} // namespace

bool TDrawGeometry::RectangleCorners(const TRectangleGeometry& geometry, gdi::Point (&corners)[4]) const {
    if (!geometry.HasPoints(3))
        return false;
    const TCADPoint c = geometry.GetCenter();
    const TCADPoint a1 = geometry.GetAxis1();
    const TCADPoint a2 = geometry.GetAxis2();
    corners[0] = ToDevice(TCADPoint{c.X + a1.X + a2.X, c.Y + a1.Y + a2.Y, c.Z});
    corners[1] = ToDevice(TCADPoint{c.X - a1.X + a2.X, c.Y - a1.Y + a2.Y, c.Z});
    corners[2] = ToDevice(TCADPoint{c.X - a1.X - a2.X, c.Y - a1.Y - a2.Y, c.Z});
    corners[3] = ToDevice(TCADPoint{c.X + a1.X - a2.X, c.Y + a1.Y - a2.Y, c.Z});
    return true;
}

void TDrawGeometry::VisitPoint(TPointGeometry& geometry) {
    if (!geometry.HasPoints(1))
        return;
    const gdi::Point p = ToDevice(geometry.GetFirstPoint());
    const int r = ClampToDevice(viewPort_.WorldToPixels(1.0));
    if (r < 2) {
        canvas_->SetPixel(p, mode_ == dmErase ? kBlack : pen_.color);
        return;
    }
    SetBrush(pen_.color, gdi::BrushStyle::Solid);
    Realize();
    canvas_->Ellipse(DeviceBox(p, -r, -r, std::int64_t{r} + 1, std::int64_t{r} + 1));
}

void TDrawGeometry::VisitPolyLine(TPolyLineGeometry& geometry) {
    if (!geometry.HasPoints(2))
        return;
    const std::vector<gdi::Point>& points = ToDevice(geometry.GetPointArray());
    if (HiddenStroke(points))
        return;
    Realize();
    canvas_->Polyline(points);
}

void TDrawGeometry::VisitPolygon(TPolygonGeometry& geometry) {
    if (!geometry.HasPoints(2))
        return;
    const std::vector<gdi::Point>& points = ToDevice(geometry.GetPointArray());
    if (HiddenStroke(points))
        return;
    Realize();
    canvas_->Polygon(points);
}

void TDrawGeometry::VisitRectangle(TRectangleGeometry& geometry) {
    gdi::Point corners[4];
    if (!RectangleCorners(geometry, corners) || HiddenStroke(corners))
        return;
    Realize();
    canvas_->Polygon(corners);
}

void TDrawGeometry::VisitCircle(TCircleGeometry& geometry) {
    if (!geometry.HasPoints(2))
        return;
    const TCADArrayPoint& stored = geometry.GetPointArray();
    const gdi::Point c = ToDevice(stored[0]);
    const gdi::Point edge = ToDevice(TCADPoint{stored[0].X + stored[1].X, stored[0].Y + stored[1].Y, stored[1].Z});
    const double radius = std::hypot(double(edge.x) - c.x, double(edge.y) - c.y);
    const int r = RoundToDevice(radius);
    if (r < 2) {
        canvas_->SetPixel(c, pen_.color);
        return;
    }
    if (Hidden(double(c.x) - r, double(c.y) - r, double(c.x) + r, double(c.y) + r, std::max(pen_.width, 1) + 2.0))
        return;
    Realize();
    if (r > 2)
        canvas_->Ellipse(DeviceBox(c, -r, -r, r, r));
    else
        canvas_->FillRect(DeviceBox(c, -1, -1, 1, 1));
}

bool TDrawGeometry::DrawArcAsCurve(const TArcGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return false;
    const TCADArrayPoint& stored = geometry.GetPointArray();
    const TCADPoint& s = stored[0];
    const TCADPoint m = PointAdd(s, stored[1]);
    const TCADPoint e = PointAdd(s, stored[2]);
    TCircleThrough3 circle;
    if (!CircleFrom3Points(s, m, e, circle))
        return false; // collinear: the straight segment, as the polyline has it
    const auto device = [this](const TCADPoint& p) { return viewPort_.WorldToDevice(p.X, p.Y, p.Z); };
    const TCADPoint c = device(TCADPoint{circle.Center.X, circle.Center.Y, s.Z});
    const TCADPoint ds = device(s);
    const TCADPoint dm = device(m);
    const TCADPoint de = device(e);
    const double radius = std::hypot(ds.X - c.X, ds.Y - c.Y);
    // Far beyond the sheet, or too small to tell the ends apart: as a polyline.
    constexpr double kLargestRadius = 1 << 24;
    if (!std::isfinite(radius) || radius < 1 || radius > kLargestRadius || !std::isfinite(c.X) || !std::isfinite(c.Y) ||
        std::fabs(c.X) > kLargestRadius || std::fabs(c.Y) > kLargestRadius)
        return false;
    const gdi::Point start = ToDevice(s);
    const gdi::Point end = ToDevice(e);
    if (std::abs(std::int64_t{start.x} - end.x) + std::abs(std::int64_t{start.y} - end.y) < 2)
        return false; // equal ends would make the canvas draw the whole circle
    const int cx = RoundToDevice(c.X);
    const int cy = RoundToDevice(c.Y);
    const int r = RoundToDevice(radius);
    Realize();
    // The canvas runs counter-clockwise as the device shows it (Y down).
    const bool counterClockwise = (dm.X - ds.X) * (de.Y - ds.Y) - (dm.Y - ds.Y) * (de.X - ds.X) < 0;
    const gdi::Rect box{cx - r, cy - r, cx + r + 1, cy + r + 1};
    if (counterClockwise)
        canvas_->Arc(box, start, end);
    else
        canvas_->Arc(box, end, start);
    return true;
}

void TDrawGeometry::VisitArc(TArcGeometry& geometry) {
    // A printer takes the arc as a curve: as a polyline of one-degree steps
    // it would be a hundred lines and more in the print file.
    if (viewPort_.IsPrinting() && DrawArcAsCurve(geometry))
        return;
    // Damaged arcs of other than three points go the visitor's way.
    if (geometry.GetPointArray().size() != 3) {
        TGeometryVisitor::VisitArc(geometry);
        return;
    }
    const std::vector<gdi::Point>& points = ArcToDevice(geometry.GetPointArray());
    if (points.size() < 2 || HiddenStroke(points))
        return;
    Realize();
    canvas_->Polyline(points);
}

void TDrawGeometry::VisitStyleGeometry(TStyleGeometry& geometry) {
    const TStyle* inner = geometry.GetStyle();
    if (HasOverride()) {
        // Highlighted cells keep only their blue text and their bold face.
        fontColor_ = static_cast<gdi::Color>(overrideStyle_->GetLineProperties().GetColor());
        font_.weight = 400;
        font_.italic = font_.underline = font_.strikeOut = false;
        if (inner && inner->StyleType() == ComplexStyleKind) {
            const TCADFont& innerFont = static_cast<const TComplexStyle*>(inner)->GetTextProperties().GetFont();
            if (static_cast<gdi::Color>(innerFont.GetColor()) == kPureBlue)
                fontColor_ = kPureBlue;
            if (innerFont.GetStyle() == fsBold)
                font_.weight = 700;
        }
        fontChanged_ = true;
    } else {
        ApplyStyle(inner, &geometry);
        ApplyRubberBandColors();
    }
    DrawGeometry(geometry.GetGeometry());
}

void TDrawGeometry::VisitArrowHead(TArrowHeadGeometry& geometry) {
    const TStyle* lineStyle = currentStyle_;
    TCADArrayPoint triangle = ArrowHeadTriangle(geometry, lineStyle);
    if (triangle.empty())
        return;
    auto style = std::make_unique<TAreaStyle>();
    if (lineStyle)
        style->GetLineProperties().Assign(lineStyle->GetLineProperties());
    style->GetAreaProperties().SetFillType(0);
    style->GetAreaProperties().SetColor(style->GetLineProperties().GetColor());

    PointsToRelative(triangle);
    auto polygon = std::make_unique<TPolygonGeometry>();
    polygon->SetPointArray(triangle);

    TStyleGeometry head;
    head.SetStyle(std::move(style));
    head.SetGeometry(std::move(polygon));
    head.Accept(*this);
    // The head's style goes with it.
    currentStyle_ = lineStyle;
}

void TDrawGeometry::VisitText(TTextGeometry& geometry) {
    if (mode_ == dmRubberBand || !geometry.GetVisible() || geometry.GetText().empty())
        return;
    // A height of 0 would mean the device's default size: the text is too small to show.
    if (font_.height == 0)
        return;
    gdi::Point corners[4];
    if (!RectangleCorners(geometry, corners))
        return;
    const gdi::Point center = ToDevice(geometry.GetCenter());
    const auto distance = [](const gdi::Point& a, const gdi::Point& b) {
        return IntPointDistance(TPoint{a.x, a.y}, TPoint{b.x, b.y});
    };
    const int a = ClampToDevice(distance(corners[0], corners[3]) / 2);
    const int b = ClampToDevice(distance(corners[0], corners[1]) / 2);
    if (Hidden(center.x, center.y, center.x, center.y, TextReach(a, b, geometry.GetText(), font_.height)))
        return;
    const gdi::Rect box = DeviceBox(center, -std::int64_t{a}, -std::int64_t{b}, a, b);

    RealizeFont();
    gdi::Color textColor = fontColor_;
    if (HasOverride() && overrideStyle_->StyleType() != ComplexStyleKind)
        textColor = static_cast<gdi::Color>(overrideStyle_->GetLineProperties().GetColor());
    if (canvas_->GetTextColor() != textColor)
        canvas_->SetTextColor(textColor);
    const double turn = viewPort_.GetRotation() + elementAngle_;

    const QString text = QString::fromUtf8(geometry.GetText());
    constexpr unsigned kBlockFlags = gdi::DrawTextFlag::EditControl | gdi::DrawTextFlag::NoClip;
    constexpr unsigned kLineFlags = kBlockFlags | gdi::DrawTextFlag::SingleLine;
    gdi::Rect block = canvas_->MeasureText(box, text, kBlockFlags);
    const int blockWidth = block.Width();
    block.right = box.right;
    // Sums in 64 bits from here: the box may lie at the ints' limits.
    std::int64_t shift = 0;
    if (textVerticalAlign_ == tvaMiddle)
        shift = center.y - (std::int64_t{block.top} + block.bottom) / 2;
    else if (textVerticalAlign_ == tvaBottom)
        shift = std::int64_t{box.bottom} - block.bottom;
    block.top = ClampToDevice(block.top + shift);
    block.bottom = ClampToDevice(block.bottom + shift);

    int lineHeight = -1; // measured once a second line comes
    std::int64_t top = block.top;
    QString line;
    ForEachLine(text, [&](qsizetype start, qsizetype end) {
        // A text without line breaks is its only line and is measured already.
        const bool whole = start == 0 && end == text.size();
        if (!whole)
            line = text.mid(start, end - start);
        const QString& current = whole ? text : line;
        const int width = whole ? blockWidth : canvas_->MeasureText(block, current, kLineFlags).Width();
        const std::int64_t right = std::int64_t{block.left} + width;
        std::int64_t left = block.left;
        if (textHorizontalAlign_ == thaCenter)
            left += center.x - (left + right) / 2;
        else if (textHorizontalAlign_ == thaRight)
            left += box.right - right;
        const TCADPoint corner = RotatePoint(TCADPoint{double(left), double(top), 0},
                                             TCADPoint{double(center.x), double(center.y), 0}, -turn);
        const int x = RoundToDevice(corner.X);
        const int y = RoundToDevice(corner.Y);
        const std::int64_t below = std::max<std::int64_t>(block.bottom - top, 0);
        canvas_->DrawText({x, y, ClampToDevice(std::int64_t{x} + width), ClampToDevice(y + below)}, current, kLineFlags);
        if (end < text.size()) {
            if (lineHeight < 0)
                lineHeight = canvas_->TextExtent(QStringLiteral("A")).cy;
            top += lineHeight;
        }
    });
}

void TDrawGeometry::VisitImage(TImageGeometry& geometry) {
    if (mode_ == dmRubberBand || geometry.GetBitmap().Empty())
        return;
    gdi::Point corners[4];
    if (!RectangleCorners(geometry, corners))
        return;
    std::int64_t minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const gdi::Point& p : corners) {
        minX = std::min<std::int64_t>(minX, p.x);
        maxX = std::max<std::int64_t>(maxX, p.x);
        minY = std::min<std::int64_t>(minY, p.y);
        maxY = std::max<std::int64_t>(maxY, p.y);
    }
    const gdi::Point center{ClampToDevice((minX + maxX) / 2), ClampToDevice((minY + maxY) / 2)};
    const TCADMatrix m = MatrixMultiply(geometry.GetMatrix(), viewPort_.GetWorldToDeviceMatrix());
    if (!IsFinite(m))
        return;
    const QImage picture = geometry.GetBitmap().ToImage();
    if (picture.isNull())
        return;
    // Translucent pictures are drawn under the same transform as opaque ones,
    // with a constant opacity.
    const std::int32_t opacity = geometry.GetOpacity();
    const int alpha = opacity < 100 ? RoundToDevice(opacity * 255.0 / 100.0) : 255;
    const int width = geometry.GetBitmap().Width();
    const int height = geometry.GetBitmap().Height();

    TransformScope scope(*canvas_);
    canvas_->SetViewportOrigin(center);
    canvas_->SetWorldTransform({m.M[0][0], m.M[0][1], m.M[1][0], m.M[1][1], 0, 0});
    canvas_->DrawImage(picture, {-width / 2, -height / 2, -width / 2 + width, -height / 2 + height}, alpha);
}

} // namespace zor
