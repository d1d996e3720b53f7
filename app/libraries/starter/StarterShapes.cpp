#include "starter/StarterShapes.h"

#include "model/geometry/SimpleGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/math/CADMath.h"
#include "model/styles/ComplexStyle.h"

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
    shapes_.push_back({TShape::Polyline, std::move(points), {}});
}

void TSymbolDrawing::Box(TCADPoint centre, double halfWidth, double halfHeight) {
    shapes_.push_back({TShape::Box, {centre, {0, halfHeight, 0}, {-halfWidth, 0, 0}}, {}});
}

void TSymbolDrawing::Circle(TCADPoint centre, double radius) {
    shapes_.push_back({TShape::Circle, {centre, {radius, 0, 0}}, {}});
}

void TSymbolDrawing::Arrow(TCADPoint from, TCADPoint to) {
    shapes_.push_back({TShape::Arrow, {from, to}, {}});
}

void TSymbolDrawing::Text(TCADPoint centre, const std::string& text, double halfWidth, double halfHeight) {
    shapes_.push_back({TShape::Text, {centre, {0, halfHeight, 0}, {-halfWidth, 0, 0}}, text});
}

std::vector<std::unique_ptr<TElement>> TSymbolDrawing::Children() const {
    std::vector<std::unique_ptr<TElement>> children;
    for (const TShape& shape : shapes_) {
        switch (shape.kind) {
        case TShape::Polyline:
            children.push_back(Plain<TPolyLineGeometry>(shape.points));
            break;
        case TShape::Arrow:
            children.push_back(Plain<TArrowHeadGeometry>(shape.points));
            break;
        case TShape::Circle:
        case TShape::Box:
        case TShape::Text: {
            // Centre and axis vectors: stored as they are, not as a path.
            std::unique_ptr<TSimpleGeometry> geometry;
            if (shape.kind == TShape::Circle)
                geometry = std::make_unique<TCircleGeometry>();
            else if (shape.kind == TShape::Box)
                geometry = std::make_unique<TRectangleGeometry>();
            else {
                auto text = std::make_unique<TTextGeometry>();
                text->SetText(shape.text);
                geometry = std::move(text);
            }
            geometry->SetPointArray(TCADArrayPoint(shape.points.begin(), shape.points.end()));
            auto element = std::make_unique<TElement>();
            element->SetGeometry(std::move(geometry));
            if (shape.kind == TShape::Text)
                element->SetStyle(std::make_unique<TComplexStyle>());
            children.push_back(std::move(element));
            break;
        }
        }
    }
    return children;
}

std::unique_ptr<TElement> TSymbolDrawing::Build(const std::string& what) const {
    auto symbol = std::make_unique<TElement>();
    symbol->SetKind(etElement);
    for (std::unique_ptr<TElement>& child : Children())
        symbol->AddChild(std::move(child));
    const TCADPoint centre = symbol->GetCenter();
    for (const TCADPoint& port : ports_) {
        const TCADPoint relative{port.X - centre.X, port.Y - centre.Y, 0};
        if (!OnGrid(relative.X) || !OnGrid(relative.Y))
            throw TStarterError(what + ": a port lies off the " + std::to_string(static_cast<int>(kPortGrid)) +
                                " mm grid around the symbol's centre");
        symbol->GetConnectionPoints().Add(relative);
    }
    return symbol;
}

} // namespace zor::app::starter
