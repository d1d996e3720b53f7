#include "starter/StarterShapes.h"

#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/math/CADMath.h"
#include "model/styles/ComplexStyle.h"
#include "model/styles/LineStyleProperties.h"

#include <cmath>

namespace zor::app::starter {

namespace {

bool OnGrid(double value) {
    const double steps = value / kPortGrid;
    return std::abs(steps - std::nearbyint(steps)) < 1e-9;
}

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

} // namespace

void TSymbolDrawing::Line(TCADPoint a, TCADPoint b) {
    Polyline({a, b});
}

void TSymbolDrawing::Polyline(std::vector<TCADPoint> points) {
    shapes_.push_back({TShapeKind::Polyline, std::move(points), {}});
}

void TSymbolDrawing::Box(TCADPoint centre, double halfWidth, double halfHeight) {
    shapes_.push_back({TShapeKind::Box, {centre, {0, halfHeight, 0}, {-halfWidth, 0, 0}}, {}});
}

void TSymbolDrawing::Circle(TCADPoint centre, double radius) {
    shapes_.push_back({TShapeKind::Circle, {centre, {radius, 0, 0}}, {}});
}

void TSymbolDrawing::Arrow(TCADPoint from, TCADPoint to) {
    shapes_.push_back({TShapeKind::Arrow, {from, to}, {}});
}

void TSymbolDrawing::Text(TCADPoint centre, const std::string& text, double halfWidth, double halfHeight) {
    shapes_.push_back({TShapeKind::Text, {centre, {0, halfHeight, 0}, {-halfWidth, 0, 0}}, text});
}

std::vector<std::unique_ptr<TElement>> TSymbolDrawing::Children(TCADPoint offset) const {
    std::vector<std::unique_ptr<TElement>> children;
    for (TShape shape : shapes_) {
        // The first point is a position; the rest of a box, circle or text are axes.
        const bool path = shape.kind == TShapeKind::Polyline || shape.kind == TShapeKind::Arrow;
        for (std::size_t i = 0; i < (path ? shape.points.size() : 1); ++i) {
            shape.points[i].X += offset.X;
            shape.points[i].Y += offset.Y;
        }
        switch (shape.kind) {
        case TShapeKind::Polyline:
            children.push_back(Plain<TPolyLineGeometry>(shape.points));
            break;
        case TShapeKind::Arrow:
            children.push_back(Plain<TArrowHeadGeometry>(shape.points));
            break;
        case TShapeKind::Circle:
        case TShapeKind::Box:
        case TShapeKind::Text: {
            // Centre and axis vectors: stored as they are, not as a path.
            std::unique_ptr<TSimpleGeometry> geometry;
            if (shape.kind == TShapeKind::Circle)
                geometry = std::make_unique<TCircleGeometry>();
            else if (shape.kind == TShapeKind::Box)
                geometry = std::make_unique<TRectangleGeometry>();
            else {
                auto text = std::make_unique<TTextGeometry>();
                text->SetText(shape.text);
                geometry = std::move(text);
            }
            geometry->SetPointArray(TCADArrayPoint(shape.points.begin(), shape.points.end()));
            auto element = std::make_unique<TElement>();
            element->SetGeometry(std::move(geometry));
            if (shape.kind == TShapeKind::Text) {
                // The text alone: its rectangle is not drawn.
                auto style = std::make_unique<TComplexStyle>();
                style->GetLineProperties().SetLineType(kNoOutline);
                element->SetStyle(std::move(style));
            }
            children.push_back(std::move(element));
            break;
        }
        }
    }
    return children;
}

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
    symbol->SetShowInDetailList(true);
    for (std::unique_ptr<TElement>& child : Children(offset))
        symbol->AddChild(std::move(child));
    const TCADPoint centre = symbol->GetCenter();
    for (const TCADPoint& port : ports_) {
        const TCADPoint relative{port.X + offset.X - centre.X, port.Y + offset.Y - centre.Y, 0};
        if (!OnGrid(relative.X) || !OnGrid(relative.Y))
            throw TStarterError(what + ": a port lies off the " + std::to_string(static_cast<int>(kPortGrid)) +
                                " mm grid around the symbol's centre");
        symbol->GetConnectionPoints().Add(relative);
    }
    return symbol;
}

} // namespace zor::app::starter
