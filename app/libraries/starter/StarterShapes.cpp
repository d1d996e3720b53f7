/*
 * Records a symbol's drawing as lists of shapes, ports and label fields, then turns it into an
 * element tree. The drawing calls only append to shapes_. Build calls Children to turn each
 * non-label shape into a styled child element shifted by offset, and pads the extent so the centre
 * lands on the port grid. It then adds the ports as connection points relative to that centre and
 * turns each Field into a label with an empty property. Every style is black with no fill, except
 * dots, so a symbol draws the same under any drawing defaults.
 */
#include "starter/StarterShapes.h"

#include "model/elements/LabelElement.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/math/CADMath.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyleProperties.h"

#include <cmath>

namespace zor::app::starter {

namespace {

// The painter's line types of the pens.
constexpr std::uint8_t kDashedLine = 3;
constexpr std::uint8_t kDashDotLine = 4;
// Head of a flow arrow: 3.2 mm long, 2.2 mm wide.
constexpr std::int32_t kArrowSize = 6;
// Fill type for the solid interior of a dot.
constexpr std::uint8_t kSolidFill = 0;

// Position of value within its grid step, in [0, kPortGrid). For a grid g, 2.25g gives 0.25g, and
// -0.25g gives 0.75g because floor rounds down.
double Offset(double value) {
    const double steps = value / kPortGrid;
    return (steps - std::floor(steps)) * kPortGrid;
}

// Counts as on the grid when the remainder is within 1e-9 of 0 or of a whole step, because a value
// just below a multiple gives nearly kPortGrid.
bool OnGrid(double value) {
    const double rest = Offset(value);
    return rest < 1e-9 || kPortGrid - rest < 1e-9;
}

// Builds a bare element whose geometry T holds the given points after PointsToRelative; callers
// set its style.
template <class T>
std::unique_ptr<TElement> Plain(std::vector<TCADPoint> absolute) {
    auto geometry = std::make_unique<T>();
    TCADArrayPoint points(absolute.begin(), absolute.end());
    PointsToRelative(points);
    geometry->SetPointArray(points);
    auto element = std::make_unique<TElement>();
    element->SetGeometry(std::move(geometry));
    return element;
}

// Every shape has a style of its own, so a symbol looks the same whatever a
// drawing's defaults: black outlines without fill.
std::unique_ptr<TComplexStyle> ShapeStyle(TLineKind pen) {
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetColor(0);
    // Solid pens map to line type 0.
    style->GetLineProperties().SetLineType(pen == TLineKind::Dashed    ? kDashedLine
                                           : pen == TLineKind::DashDot ? kDashDotLine
                                                                       : 0);
    style->GetAreaProperties().SetFillType(kNoFill);
    return style;
}

// A text style with no outline or fill. Centred text is centred both ways; otherwise it hangs from
// the top left.
std::unique_ptr<TComplexStyle> TextStyle(const TTextLook& look) {
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetLineType(kNoOutline);
    style->GetAreaProperties().SetFillType(kNoFill);
    TTextStyleProperties& text = style->GetTextProperties();
    text.GetFont().SetSize(look.points);
    text.GetFont().SetColor(0);
    if (look.bold)
        text.GetFont().SetStyle(fsBold);
    text.SetHorizontalAlign(look.centred ? thaCenter : thaLeft);
    text.SetVerticalAlign(look.centred ? tvaMiddle : tvaTop);
    return style;
}

// The frame points are stored as given, with no offset applied, so callers shift the centre first.
std::unique_ptr<TTextGeometry> TextGeometry(const std::vector<TCADPoint>& frame, const std::string& text) {
    auto geometry = std::make_unique<TTextGeometry>();
    geometry->SetText(text);
    geometry->SetPointArray(TCADArrayPoint(frame.begin(), frame.end()));
    return geometry;
}

} // namespace

void TSymbolDrawing::Line(TCADPoint a, TCADPoint b, TLineKind pen) {
    Polyline({a, b}, pen);
}

void TSymbolDrawing::Polyline(std::vector<TCADPoint> points, TLineKind pen) {
    shapes_.push_back({TShapeKind::Polyline, std::move(points), {}, pen});
}

void TSymbolDrawing::Box(TCADPoint centre, double halfWidth, double halfHeight, TLineKind pen) {
    // A box is its centre followed by two axis vectors: the half height upward and the half width
    // along negative x. Text and Field use the same layout.
    shapes_.push_back({TShapeKind::Box, {centre, {0, halfHeight, 0}, {-halfWidth, 0, 0}}, {}, pen});
}

void TSymbolDrawing::Circle(TCADPoint centre, double radius) {
    // Circle and Dot take no pen and keep the shape's default one; the radius is stored as an axis
    // vector along x.
    shapes_.push_back({TShapeKind::Circle, {centre, {radius, 0, 0}}, {}});
}

void TSymbolDrawing::Dot(TCADPoint centre, double radius) {
    shapes_.push_back({TShapeKind::Dot, {centre, {radius, 0, 0}}, {}});
}

void TSymbolDrawing::Arrow(TCADPoint from, TCADPoint to) {
    shapes_.push_back({TShapeKind::Arrow, {from, to}, {}});
}

void TSymbolDrawing::Text(TCADPoint centre, const std::string& text, double halfWidth, double halfHeight,
                          TTextLook look) {
    shapes_.push_back({TShapeKind::Text, {centre, {0, halfHeight, 0}, {-halfWidth, 0, 0}}, text, {}, look});
}

void TSymbolDrawing::Field(TCADPoint centre, const std::string& property, double halfWidth, double halfHeight,
                           TTextLook look) {
    shapes_.push_back({TShapeKind::Label, {centre, {0, halfHeight, 0}, {-halfWidth, 0, 0}}, property, {}, look});
}

std::vector<std::unique_ptr<TElement>> TSymbolDrawing::Children(TCADPoint offset) const {
    std::vector<std::unique_ptr<TElement>> children;
    // shape is a copy, so applying offset never changes the stored drawing.
    for (TShape shape : shapes_) {
        // Labels become label elements in Build, not child shapes.
        if (shape.kind == TShapeKind::Label)
            continue;
        // The first point is a position; the rest of a box, circle or text are axes.
        const bool path = shape.kind == TShapeKind::Polyline || shape.kind == TShapeKind::Arrow;
        for (std::size_t i = 0; i < (path ? shape.points.size() : 1); ++i) {
            shape.points[i].X += offset.X;
            shape.points[i].Y += offset.Y;
        }
        std::unique_ptr<TElement> element;
        switch (shape.kind) {
        case TShapeKind::Polyline:
            element = Plain<TPolyLineGeometry>(shape.points);
            element->SetStyle(ShapeStyle(shape.pen));
            break;
        case TShapeKind::Arrow: {
            element = Plain<TArrowHeadGeometry>(shape.points);
            auto style = ShapeStyle(TLineKind::Solid);
            // Arrows are always solid and carry the fixed head size.
            style->GetLineProperties().SetArrowSize(kArrowSize);
            element->SetStyle(std::move(style));
            break;
        }
        case TShapeKind::Text:
            element = std::make_unique<TElement>();
            element->SetGeometry(TextGeometry(shape.points, shape.text));
            element->SetStyle(TextStyle(shape.look));
            break;
        case TShapeKind::Circle:
        case TShapeKind::Dot:
        case TShapeKind::Box: {
            // Centre and axis vectors: stored as they are, not as a path.
            std::unique_ptr<TSimpleGeometry> geometry;
            if (shape.kind == TShapeKind::Box)
                geometry = std::make_unique<TRectangleGeometry>();
            else
                geometry = std::make_unique<TCircleGeometry>();
            geometry->SetPointArray(TCADArrayPoint(shape.points.begin(), shape.points.end()));
            element = std::make_unique<TElement>();
            element->SetGeometry(std::move(geometry));
            auto style = ShapeStyle(shape.pen);
            // A dot is a circle filled solid black.
            if (shape.kind == TShapeKind::Dot) {
                style->GetAreaProperties().SetFillType(kSolidFill);
                style->GetAreaProperties().SetColor(0);
            }
            element->SetStyle(std::move(style));
            break;
        }
        case TShapeKind::Label:
            break;
        }
        children.push_back(std::move(element));
    }
    return children;
}

// Returns the index of the first port with this name, in the order the ports were added. An
// unknown name throws, naming what.
int TSymbolDrawing::PortIndex(const std::string& name, const std::string& what) const {
    for (std::size_t i = 0; i < portNames_.size(); ++i)
        if (portNames_[i] == name)
            return static_cast<int>(i);
    throw TStarterError(what + ": no port \"" + name + "\"");
}

std::unique_ptr<TElement> TSymbolDrawing::Build(const std::string& what, TCADPoint offset) const {
    auto symbol = std::make_unique<TElement>();
    symbol->SetKind(etElement);
    // Listed in parts lists, as a symbol made as one is.
    symbol->SetShowInDetailList(listed_);
    for (std::unique_ptr<TElement>& child : Children(offset))
        symbol->AddChild(std::move(child));
    // The centre of a symbol is the middle of its extent, which need not fall
    // on the ports' grid: an invisible pad widens the extent on one side
    // until it does. Ports that disagree among themselves stay off the grid.
    if (!ports_.empty()) {
        // dx and dy use only the first port. For a grid g, a remainder of 0.25g widens the right
        // side by 0.5g, which moves the centre 0.25g right onto the port's grid. A remainder of
        // 0.75g widens the left side by 0.5g, which moves the centre 0.25g left.
        const TCADPoint centre = symbol->GetCenter();
        const TCADRect extent = symbol->GetRect();
        // How far the centre must move up (or, as the rest of a step, down).
        const double dx = Offset(ports_[0].X + offset.X - centre.X);
        const double dy = Offset(ports_[0].Y + offset.Y - centre.Y);
        const auto grow = [](double rest, double& low, double& high) {
            if (rest < 1e-9 || kPortGrid - rest < 1e-9)
                return false;
            if (rest <= kPortGrid / 2)
                high += 2 * rest;
            else
                low -= 2 * (kPortGrid - rest);
            return true;
        };
        TCADRect padded = extent;
        const bool x = grow(dx, padded.Left, padded.Right);
        const bool y = grow(dy, padded.Bottom, padded.Top);
        if (x || y) {
            // The pad is a two-point diagonal across the padded extent with no outline: invisible,
            // but it still counts in GetRect.
            auto pad = Plain<TPolyLineGeometry>({{padded.Left, padded.Bottom, 0}, {padded.Right, padded.Top, 0}});
            auto style = ShapeStyle(TLineKind::Solid);
            style->GetLineProperties().SetLineType(kNoOutline);
            pad->SetStyle(std::move(style));
            symbol->AddChild(std::move(pad));
        }
    }
    // The centre is taken again after any pad, so the ports are measured from the final centre.
    const TCADPoint centre = symbol->GetCenter();
    for (const TCADPoint& port : ports_) {
        const TCADPoint relative{port.X + offset.X - centre.X, port.Y + offset.Y - centre.Y, 0};
        // Every port, not only the first, must sit on the grid around that centre; any other port
        // fails the build.
        if (!OnGrid(relative.X) || !OnGrid(relative.Y))
            throw TStarterError(what + ": a port lies off the " + std::to_string(static_cast<int>(kPortGrid)) +
                                " mm grid around the symbol's centre");
        // Exactly on it: sums of millimetres leave a trace of rounding.
        const auto snap = [](double v) { return std::nearbyint(v / kPortGrid) * kPortGrid; };
        symbol->GetConnectionPoints().Add({snap(relative.X), snap(relative.Y), 0});
    }
    // Labels come last. Each names a property that is created empty and marked as not a title, and
    // its frame centre is shifted by offset like the shapes.
    for (const TShape& shape : shapes_) {
        if (shape.kind != TShapeKind::Label)
            continue;
        auto label = std::make_unique<TLabelElement>();
        label->SetLabelName(shape.text);
        std::vector<TCADPoint> frame = shape.points;
        frame[0].X += offset.X;
        frame[0].Y += offset.Y;
        label->SetGeometry(TextGeometry(frame, {}));
        label->SetStyle(TextStyle(shape.look));
        symbol->AddLabel(std::move(label));
        TCustomProperties& properties = symbol->GetProperties();
        properties.SetValue(shape.text, com::Variant::FromString(u""));
        // Filled in by the user, never a column of a parts list.
        properties.SetIsTitles(properties.IndexOfName(shape.text), false);
    }
    return symbol;
}

} // namespace zor::app::starter
