/*
 * Paints elements and their geometries onto a gdi canvas through the view port's world-to-device
 * transform. One of three factories makes a painter: two own a canvas they make for a bitmap or a
 * paint device, and the third borrows the caller's canvas. ApplyStyle turns an element's style, or
 * an override style adapted to it, into a pending pen, brush and font, each with a changed flag.
 * Realize, RealizeBrush and RealizeFont push a pending tool to the canvas only when it differs
 * from what the canvas holds. DrawElement draws the geometry through the visitor, then the
 * children and labels, then the connection-point marks. Hidden and HiddenStroke skip work outside
 * the visible area when one is set.
 */
#include "view/render/CADDrawGeometry.h"

#include "model/styles/StyleProperties.h"
#include "view/render/CanvasFont.h"

#include "gdi/ImageCanvas.h"
#include "gdi/PainterCanvas.h"
#include "model/connectors/ConnectorElement.h"
#include "model/elements/Element.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/DeviceRounding.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/TextStyle.h"
#include "view/render/CADViewPort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <utility>

namespace zor {

namespace {

constexpr gdi::Color kBlack = 0x000000;
constexpr gdi::Color kBlue = 0xFF0000;
// Fill types 0 to 7 map straight onto brush styles; any higher type becomes a clear brush.
constexpr std::uint8_t kLastFillType = 7;

// Dash and gap lengths in device pixels of the user-pattern line types 2, 3, 5, 6, 7 and 8.
struct DashPattern {
    std::uint8_t lineType;
    std::span<const int> screen;
    std::span<const int> print;
};
// Each array alternates dash and gap, starting with a dash. The print lengths are used while the
// view port is printing.
constexpr int kScreen2[] = {14, 7};
constexpr int kPrint2[] = {64, 28};
constexpr int kScreen3[] = {10, 5};
constexpr int kPrint3[] = {40, 20};
constexpr int kScreen5[] = {10, 2, 2, 2};
constexpr int kPrint5[] = {40, 8, 8, 8};
constexpr int kScreen6[] = {20, 10, 1, 10, 1, 10};
constexpr int kPrint6[] = {80, 40, 4, 40, 4, 40};
constexpr int kScreen7[] = {30, 6, 6, 6, 6, 6};
constexpr int kPrint7[] = {120, 24, 24, 24, 24, 24};
constexpr int kScreen8[] = {14, 7, 14, 7, 1, 7};
constexpr int kPrint8[] = {64, 28, 64, 28, 4, 28};
constexpr DashPattern kDashPatterns[] = {
    {2, kScreen2, kPrint2}, {3, kScreen3, kPrint3}, {5, kScreen5, kPrint5},
    {6, kScreen6, kPrint6}, {7, kScreen7, kPrint7}, {8, kScreen8, kPrint8},
};

int Degrees(double radians) {
    // E.g. 0.5 rad is 28.65 degrees, which rounds to 29.
    return RoundToDevice(radians * 180.0 / std::numbers::pi);
}

gdi::Color ToColor(std::int32_t color) {
    return static_cast<gdi::Color>(color);
}

} // namespace

std::unique_ptr<TDrawGeometry> TDrawGeometry::CreateForBitmap(QImage& bitmap, const TCADViewPort& viewPort,
                                                              std::uint8_t mode) {
    // The painter owns this canvas. The visible area is the bitmap's bounds, so anything off the
    // bitmap is culled.
    auto canvas = std::make_unique<gdi::ImageCanvas>(bitmap);
    gdi::Canvas& target = *canvas;
    std::unique_ptr<TDrawGeometry> painter(new TDrawGeometry(std::move(canvas), target, viewPort, mode));
    painter->SetVisibleArea(gdi::Rect{0, 0, bitmap.width(), bitmap.height()});
    return painter;
}

std::unique_ptr<TDrawGeometry> TDrawGeometry::CreateForDC(QPaintDevice& device, const TCADViewPort& viewPort,
                                                          std::uint8_t mode) {
    // The painter owns this canvas too, but it sets no visible area, so nothing is culled until
    // SetVisibleArea is called.
    auto canvas = std::make_unique<gdi::PainterCanvas>(device);
    gdi::Canvas& target = *canvas;
    return std::unique_ptr<TDrawGeometry>(new TDrawGeometry(std::move(canvas), target, viewPort, mode));
}

std::unique_ptr<TDrawGeometry> TDrawGeometry::CreateForCanvas(gdi::Canvas& canvas, const TCADViewPort& viewPort,
                                                              std::uint8_t mode) {
    // Nothing is owned here: the caller's canvas must outlive the painter.
    return std::unique_ptr<TDrawGeometry>(new TDrawGeometry(nullptr, canvas, viewPort, mode));
}

// stamper_ is set only for a PainterCanvas; on other canvases the marks are drawn stroke by
// stroke. The device's vertical resolution is read once here.
TDrawGeometry::TDrawGeometry(std::unique_ptr<gdi::Canvas> owned, gdi::Canvas& canvas, const TCADViewPort& viewPort,
                             std::uint8_t mode)
    : ownedCanvas_(std::move(owned)),
      canvas_(&canvas),
      stamper_(dynamic_cast<gdi::PainterCanvas*>(&canvas)),
      viewPort_(viewPort),
      mode_(mode),
      devicePixelsPerInchY_(canvas.GetDeviceCaps().logPixelsY) {}

TDrawGeometry::~TDrawGeometry() = default;

void TDrawGeometry::SetOverrideStyle(const TStyle* style) {
    // The override is applied at once; a null override resets the tools to a black pen and a white
    // brush.
    overrideStyle_ = style;
    ApplyStyle(style, nullptr);
}

void TDrawGeometry::ApplyStyle(const TStyle* style, const TGeometry* geometry) {
    // With no style, currentStyle_ and the font keep their earlier values.
    if (!style) {
        pen_.color = kBlack;
        pen_.width = 1;
        pen_.style = gdi::PenStyle::Solid;
        pen_.cap = gdi::PenCap::Round;
        pen_.pattern.clear();
        penChanged_ = true;
        SetBrush(kWhite, gdi::BrushStyle::Solid);
        return;
    }
    currentStyle_ = style;
    const TLineStyleProperties& line = style->GetLineProperties();
    pen_.color = ToColor(line.GetColor());
    pen_.width = line.GetWidth();
    penChanged_ = true;
    const auto applyArea = [this](const TAreaStyleProperties& area) {
        const std::uint8_t fill = area.GetFillType();
        // Fill types share the brush styles' numbering; unknown ones leave the area empty.
        SetBrush(ToColor(area.GetColor()),
                 fill <= kLastFillType ? static_cast<gdi::BrushStyle>(fill) : gdi::BrushStyle::Clear);
    };
    // Area and complex styles set the brush, and text and complex styles load the font. Any other
    // kind keeps the brush and font left by the previous element.
    switch (style->StyleType()) {
    case AreaStyleKind: applyArea(static_cast<const TAreaStyle*>(style)->GetAreaProperties()); break;
    case TextStyleKind:
        ApplyTextProperties(static_cast<const TTextStyle*>(style)->GetTextProperties(), geometry);
        break;
    case ComplexStyleKind: {
        const auto* complex = static_cast<const TComplexStyle*>(style);
        applyArea(complex->GetAreaProperties());
        ApplyTextProperties(complex->GetTextProperties(), geometry);
        break;
    }
    default: break;
    }
    // The line type is applied last, so its cap and dash pattern replace the defaults set above.
    ApplyLineType(line.GetLineType());
}

// E.g. type 5 on screen gives a user pen with flat caps and the pattern {10, 2, 2, 2}. Round caps
// would lengthen each dash by half the pen. Types 1, 4 and 9 use fixed styles, and every other
// type is solid.
void TDrawGeometry::ApplyLineType(std::uint8_t lineType) {
    penChanged_ = true;
    pen_.cap = gdi::PenCap::Round;
    switch (lineType) {
    case 1: pen_.style = gdi::PenStyle::Dot; break;
    case 4: pen_.style = gdi::PenStyle::DashDot; break;
    case 9: pen_.style = gdi::PenStyle::Null; break;
    default: pen_.style = gdi::PenStyle::Solid; break;
    }
    for (const DashPattern& dashes : kDashPatterns) {
        if (dashes.lineType == lineType) {
            const std::span<const int> lengths = viewPort_.IsPrinting() ? dashes.print : dashes.screen;
            pen_.style = gdi::PenStyle::User;
            pen_.cap = gdi::PenCap::Flat;
            pen_.pattern.assign(lengths.begin(), lengths.end());
            return;
        }
    }
    // Clearing the pattern stops a pattern from an earlier element lingering on a non-user pen.
    pen_.pattern.clear();
}

void TDrawGeometry::ApplyTextProperties(const TTextStyleProperties& properties, const TGeometry* geometry) {
    LoadFont(properties, geometry);
    textHorizontalAlign_ = properties.GetHorizontalAlign();
    textVerticalAlign_ = properties.GetVerticalAlign();
}

void TDrawGeometry::LoadFont(const TTextStyleProperties& properties, const TGeometry* geometry) {
    const TCADFont& font = properties.GetFont();
    // The point size holds on devices of another resolution.
    int height = font.GetHeight();
    // E.g. a 10 pt font on a 144 dpi device gets height -(10 x 144 / 72) = -20. The result is
    // clamped to the device range.
    if (devicePixelsPerInchY_ != TCADFont::PixelsPerInch)
        height = ClampToDevice(-std::int64_t{MulDiv(font.GetSize(), devicePixelsPerInchY_, 72)});
    // The face name is converted only when it changes, so a run of elements in one font reuses it.
    if (!faceNameLoaded_ || font.GetName() != faceNameSource_) {
        faceNameLoaded_ = true;
        faceNameSource_ = font.GetName();
        font_.faceName = QString::fromUtf8(faceNameSource_);
    }
    // E.g. a height of -20 at display scale 1.5 becomes -30.
    font_.height = RoundToDevice(height * viewPort_.GetDisplayScale());
    font_.width = 0;
    // Tenths of a degree, from the view's rotation plus the element's angle, each first rounded to
    // whole degrees. E.g. π/2 and 0.5236 rad give (90 + 30) x 10 = 1200. It is 0 without a
    // geometry, as in SetOverrideStyle.
    font_.escapement =
        geometry ? RoundToDevice((double(Degrees(viewPort_.GetRotation())) + Degrees(elementAngle_)) * 10) : 0;
    SetCanvasFontStyle(font, font_);
    fontColor_ = ToColor(font.GetColor());
    fontChanged_ = true;
}

void TDrawGeometry::SetBrush(gdi::Color color, gdi::BrushStyle style) {
    brush_.color = color;
    brush_.style = style;
    brushChanged_ = true;
}

bool TDrawGeometry::HasOverride() const {
    // An override counts only when the flag is set and a style is given.
    return hasOverrideStyle_ && overrideStyle_;
}

// The source is returned unchanged unless the override is complex and the element's style is
// complex or area. The copy then takes the element's fill type, coloured in the override's line
// colour unless the fill is kNoFill. A complex element also passes on its font and alignment, with
// the font recoloured to that line colour. E.g. a red-lined override over a blue hatched area
// paints a red hatch. The returned reference is overwritten by the next call.
const TStyle& TDrawGeometry::OverrideFor(const TStyle* elementStyle) {
    const TStyle& source = *overrideStyle_;
    if (!elementStyle || source.StyleType() != ComplexStyleKind)
        return source;
    const std::uint8_t elementKind = elementStyle->StyleType();
    if (elementKind != ComplexStyleKind && elementKind != AreaStyleKind)
        return source;
    // The override is usually a layer's default style, which is saved with
    // the drawing: the element's adaptations go to a copy.
    if (!overrideCopy_ || overrideCopy_->StyleType() != ComplexStyleKind)
        overrideCopy_ = source.Clone();
    else
        overrideCopy_->Assign(source);
    auto& copy = static_cast<TComplexStyle&>(*overrideCopy_);
    const std::int32_t lineColor = copy.GetLineProperties().GetColor();
    const TAreaStyleProperties& elementArea = elementKind == ComplexStyleKind
                                                  ? static_cast<const TComplexStyle*>(elementStyle)->GetAreaProperties()
                                                  : static_cast<const TAreaStyle*>(elementStyle)->GetAreaProperties();
    copy.GetAreaProperties().SetFillType(elementArea.GetFillType());
    if (elementArea.GetFillType() != kNoFill)
        copy.GetAreaProperties().SetColor(lineColor);
    if (elementKind == ComplexStyleKind) {
        const TTextStyleProperties& elementText = static_cast<const TComplexStyle*>(elementStyle)->GetTextProperties();
        TTextStyleProperties& text = copy.GetTextProperties();
        TCADFont& font = text.GetFont();
        font.SetCharset(elementText.GetFont().GetCharset());
        font.SetName(elementText.GetFont().GetName());
        font.SetStyle(elementText.GetFont().GetStyle());
        font.SetSize(elementText.GetFont().GetSize());
        text.SetVerticalAlign(elementText.GetVerticalAlign());
        text.SetHorizontalAlign(elementText.GetHorizontalAlign());
        font.SetColor(lineColor);
    }
    return copy;
}

void TDrawGeometry::ApplyRubberBandColors() {
    // In XOR mode black leaves pixels as they are, so black pen and brush colours become white,
    // which does show.
    if (mode_ != dmRubberBand)
        return;
    if (pen_.color == kBlack) {
        pen_.color = kWhite;
        penChanged_ = true;
    }
    if (brush_.color == kBlack)
        SetBrush(kWhite, brush_.style);
}

bool TDrawGeometry::LeftOut(const TElement& member) const {
    // All and None are fixed answers. Asked defers to skipMember_; with none set, every member is
    // drawn.
    switch (membersLeftOut_) {
    case TMembersLeftOut::All: return true;
    case TMembersLeftOut::None: return false;
    case TMembersLeftOut::Asked: break;
    }
    return skipMember_ && skipMember_(member);
}

void TDrawGeometry::DrawElement(TElement& element, const TCADPoint* centre) {
    // This is set before ApplyStyle, because LoadFont reads it for the text's escapement.
    elementAngle_ = element.GetAngle();
    const TStyle* own = std::as_const(element).GetStyle();
    if (!HasOverride()) {
        ApplyStyle(own, element.GetGeometry());
    } else {
        ApplyStyle(&OverrideFor(own), element.GetGeometry());
        // The element keeps its dash pattern under a highlight, unless that is dotted.
        if (own && pen_.style != gdi::PenStyle::Dot)
            ApplyLineType(own->GetLineProperties().GetLineType());
    }
    const gdi::RasterMode raster = mode_ == dmRubberBand ? gdi::RasterMode::Xor : gdi::RasterMode::Copy;
    // The raster mode is changed only when it differs, which saves a canvas call per element.
    if (canvas_->GetRasterMode() != raster)
        canvas_->SetRasterMode(raster);
    ApplyRubberBandColors();

    TGeometry* shape = element.GetGeometry();
    // Only normal painting uses the crossings; other modes draw the connector's plain path.
    if (mode_ == dmNormal && element.GetKind() == etConnector) {
        // Crossings are computed before a document is painted; until then a
        // connector is its plain path.
        TGeometries& crossings = static_cast<TConnectorElement&>(element).GetCrossings();
        if (crossings.GetCount() > 0)
            shape = &crossings;
    }
    DrawGeometry(shape);
    // Each child is drawn with no centre given, so its marks sit around its own centre, and it
    // applies its own style over the parent's. Labels are never left out.
    for (TElement* child : std::as_const(element).GetChildren().Items())
        if (!LeftOut(*child))
            DrawElement(*child);
    for (TElement* label : std::as_const(element).GetLabels().Items())
        DrawElement(*label);

    // The marks come after the children and labels, so they lie on top of them.
    if (drawConnectionPoints_ && mode_ != dmRubberBand) {
        const TCADArrayPoint& points = std::as_const(element).GetConnectionPoints().GetPointArray();
        if (!points.empty()) {
            const TCADPoint center = centre ? *centre : element.GetCenter();
            for (const TCADPoint& point : points)
                DrawConnectionPointMark(center, point);
        }
    }
}

void TDrawGeometry::DrawGeometry(TGeometry* geometry) {
    if (geometry)
        geometry->Accept(*this);
}

void TDrawGeometry::DrawConnectionPointMark(const TCADPoint& elementCenter, const TCADPoint& connectionPoint) {
    // Connection points are offsets from the centre, e.g. a centre of (100, 50, 0) and a point of
    // (5, -2, 0) mark the world point (105, 48, 0).
    const gdi::Point p = ToDevice(TCADPoint{elementCenter.X + connectionPoint.X, elementCenter.Y + connectionPoint.Y,
                                            elementCenter.Z + connectionPoint.Z});
    // Three pixels each way with a pen of two, and its round ends.
    if (Hidden(p.x, p.y, p.x, p.y, 5))
        return;
    // A white cross under a blue one, the same at every mark: one stamp.
    static const gdi::ShapeStamps::Stroke kMark[] = {
        {{kWhite, 2}, {-3, -3}, {3, 3}},
        {{kWhite, 2}, {3, -3}, {-3, 3}},
        {{kBlue, 1}, {-2, -2}, {3, 3}},
        {{kBlue, 1}, {2, -2}, {-3, 3}},
    };
    // StampStrokes may decline, returning false; the marks are then drawn line by line below.
    if (stamper_ && stamper_->StampStrokes(p, kMark)) {
        // What drawing them one by one leaves; the pen reaches the canvas
        // only when it is used.
        RealizeBrush();
        // The pen is left pending, so the next Realize compares it with the canvas before setting
        // it.
        pen_ = kMark[3].pen;
        penChanged_ = true;
        return;
    }
    // Offsets from p, clamped: p may lie at the ints' limits.
    const auto line = [this, p](int x1, int y1, int x2, int y2) {
        canvas_->MoveTo({gdi::Shifted(p.x, x1), gdi::Shifted(p.y, y1)});
        canvas_->LineTo({gdi::Shifted(p.x, x2), gdi::Shifted(p.y, y2)});
    };
    const auto solidPen = [this](gdi::Color color, int width) {
        pen_.color = color;
        pen_.width = width;
        pen_.style = gdi::PenStyle::Solid;
        pen_.cap = gdi::PenCap::Round;
        pen_.pattern.clear();
        penChanged_ = true;
        // Each pen change is pushed at once, because the lines go straight to the canvas.
        Realize();
    };
    solidPen(kWhite, 2);
    line(-3, -3, 3, 3);
    line(3, -3, -3, 3);
    solidPen(kBlue, 1);
    line(-2, -2, 3, 3);
    line(2, -2, -3, 3);
}

void TDrawGeometry::Realize() {
    if (penChanged_) {
        // The flag is cleared whether or not the canvas needed the pen, so later calls skip the
        // comparison.
        if (!(canvas_->GetPen() == pen_))
            canvas_->SetPen(pen_);
        penChanged_ = false;
    }
    RealizeBrush();
}

void TDrawGeometry::RealizeBrush() {
    if (brushChanged_) {
        if (!(canvas_->GetBrush() == brush_))
            canvas_->SetBrush(brush_);
        // As the class library's canvas does: a solid brush also gives the
        // background of text cells and pen gaps, any other leaves them clear.
        const bool solid = brush_.style == gdi::BrushStyle::Solid;
        // E.g. a hatched brush leaves the background transparent, so the gaps show what lies under
        // them.
        const gdi::BackgroundMode mode = solid ? gdi::BackgroundMode::Opaque : gdi::BackgroundMode::Transparent;
        if (canvas_->GetBackgroundMode() != mode)
            canvas_->SetBackgroundMode(mode);
        if (solid && canvas_->GetBackgroundColor() != brush_.color)
            canvas_->SetBackgroundColor(brush_.color);
        brushChanged_ = false;
    }
}

void TDrawGeometry::RealizeFont() {
    if (fontChanged_) {
        if (!(canvas_->GetFont() == font_))
            canvas_->SetFont(font_);
        fontChanged_ = false;
    }
}

bool TDrawGeometry::Hidden(double left, double top, double right, double bottom, double reach) const {
    if (!visibleArea_)
        return false;
    const gdi::Rect& area = *visibleArea_;
    // The right and bottom edges are exclusive. E.g. with area {0, 0, 100, 100}, a point at x = -4
    // with reach 5 is kept, since -4 + 5 = 1 is not below 0.
    return right + reach < area.left || left - reach >= area.right || bottom + reach < area.top ||
           top - reach >= area.bottom;
}

bool TDrawGeometry::HiddenStroke(std::span<const gdi::Point> points) const {
    // With no visible area, or no points, nothing is hidden.
    if (!visibleArea_ || points.empty())
        return false;
    int left = points.front().x, right = left, top = points.front().y, bottom = top;
    for (const gdi::Point& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Half the pen past the points at round or square ends and joins, and
    // a pixel of smoothing; a whole pen and two pixels to spare.
    return Hidden(left, top, right, bottom, double(std::max(pen_.width, 1)) + 2);
}

gdi::Point TDrawGeometry::ToDevice(const TCADPoint& point) const {
    const TPoint p = viewPort_.WorldToWindow(point);
    return {p.X, p.Y};
}

namespace {

// Whether a device coordinate found within margin of the exact one may round
// otherwise than it: near a half, or far out where rounding clamps.
bool MayRoundOtherwise(double value, double margin) {
    // NaN and infinities fail the < 1e9 test, so they also take the exact path. E.g. 12.49 with
    // margin 0.02 is 0.01 from the half, so it is not trusted.
    return !(std::fabs(value) < 1e9) || std::fabs(value - std::floor(value) - 0.5) <= margin;
}

} // namespace

// Device points of an arc's steps. Each quick point is transformed in doubles and used only when
// no value within the margin of it lies near a rounding boundary. Otherwise that step's exact
// point goes through the view port's transform.
const std::vector<gdi::Point>& TDrawGeometry::ArcToDevice(const TCADArrayPoint& arc) {
    const TArcSteps steps(arc, TGeometryVisitor::kArcStepDegrees);
    const auto& m = viewPort_.GetWorldToDeviceMatrix().M;
    // How far a quick point's device coordinates can be from the exact
    // point's, twice over; and the rounding of the transform itself.
    const double spread = 2 * steps.Tolerance() *
                          (std::fabs(m[0][0]) + std::fabs(m[1][0]) + std::fabs(m[0][1]) + std::fabs(m[1][1]));
    constexpr double kRounding = 4 * std::numeric_limits<double>::epsilon();
    // The buffer is shared with ToDevice for point arrays; the returned reference changes on the
    // next call of either.
    devicePoints_.resize(static_cast<std::size_t>(steps.Count()));
    for (int i = 0; i < steps.Count(); ++i) {
        const TCADPoint quick = steps.Quick(i);
        // In doubles, which take a fraction of the view port's long doubles:
        // each of the three sums rounds by at most an ulp of the largest
        // term, which the margin takes in.
        const double tx[] = {quick.X * m[0][0], quick.Y * m[1][0], quick.Z * m[2][0], m[3][0]};
        const double ty[] = {quick.X * m[0][1], quick.Y * m[1][1], quick.Z * m[2][1], m[3][1]};
        // The sums are added in a fixed order, which is the order the rounding margin below is
        // worked out for.
        const TCADPoint d{((tx[0] + tx[1]) + tx[2]) + tx[3], ((ty[0] + ty[1]) + ty[2]) + ty[3], 0};
        const double terms = std::fabs(tx[0]) + std::fabs(tx[1]) + std::fabs(tx[2]) + std::fabs(tx[3]) +
                             std::fabs(ty[0]) + std::fabs(ty[1]) + std::fabs(ty[2]) + std::fabs(ty[3]);
        const double margin = spread + kRounding * (std::fabs(d.X) + std::fabs(d.Y) + terms + 1);
        devicePoints_[static_cast<std::size_t>(i)] =
            MayRoundOtherwise(d.X, margin) || MayRoundOtherwise(d.Y, margin)
                ? ToDevice(steps.Exact(i))
                : gdi::Point{RoundToDevice(d.X), RoundToDevice(d.Y)};
    }
    return devicePoints_;
}

// The first stored point is absolute and the rest are X and Y offsets from it, while Z is taken as
// stored. E.g. {(10, 10, 0), (5, 0, 0)} gives the world points (10, 10, 0) and (15, 10, 0).
const std::vector<gdi::Point>& TDrawGeometry::ToDevice(const TCADArrayPoint& stored) {
    devicePoints_.resize(stored.size());
    if (!stored.empty()) {
        const TCADPoint& origin = stored.front();
        devicePoints_[0] = ToDevice(origin);
        for (std::size_t i = 1; i < stored.size(); ++i)
            devicePoints_[i] = ToDevice(TCADPoint{origin.X + stored[i].X, origin.Y + stored[i].Y, stored[i].Z});
    }
    return devicePoints_;
}

} // namespace zor
