#include "view/render/PaintedExtent.h"

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/elements/Elements.h"
#include "model/geometry/CADGeometries.h"
#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADMath.h"
#include "model/math/CADMatrix.h"

#include <cstdint>

namespace zor {

namespace {

void Unite(TCADRect& rect, const TCADRect& more) {
    if (IsCADRectEmpty(rect))
        rect = more;
    else
        UnionCADRect(rect, rect, more);
}

// Walks a geometry as the painter does, following the style the painter
// would hold at each arrow head.
class ArrowHeadRange : public TSelectiveGeometryVisitor {
public:
    ArrowHeadRange(TCADRect& rect, const TStyle* style, bool overridden)
        : rect_(rect), style_(style), overridden_(overridden) {}

    // Under an override the inner styles are not applied.
    void VisitStyleGeometry(TStyleGeometry& geometry) override {
        if (!overridden_ && geometry.GetStyle())
            style_ = geometry.GetStyle();
        TGeometryVisitor::VisitStyleGeometry(geometry);
    }
    // A curve's approximation holds no arrow head: not worth making.
    void VisitArc(TArcGeometry&) override {}
    void VisitEllipse(TEllipseGeometry&) override {}
    void VisitEllipticArc(TEllipticArcGeometry&) override {}
    void VisitArrowHead(TArrowHeadGeometry& geometry) override {
        const TCADArrayPoint triangle = ArrowHeadTriangle(geometry, style_);
        if (!triangle.empty())
            Unite(rect_, PointsBounds(triangle));
    }

private:
    TCADRect& rect_;
    const TStyle* style_;
    bool overridden_;
};

// The painter draws an element's own geometry and then its children.
void UniteArrowHeads(TCADRect& rect, const TElement& element, const TStyle* override) {
    if (TGeometry* geometry = element.GetGeometry()) {
        ArrowHeadRange range(rect, override ? override : element.GetStyle(), override != nullptr);
        geometry->Accept(range);
    }
    for (const TElement* child : element.GetChildren().Items())
        UniteArrowHeads(rect, *child, override);
}

} // namespace

TCADArrayPoint ArrowHeadTriangle(const TArrowHeadGeometry& geometry, const TStyle* style) {
    if (!geometry.HasPoints(2))
        return {};
    const std::int32_t size = style ? style->GetLineProperties().GetArrowSize() : 0;
    const double halfWidth = size * 0.1 + 0.5;
    const double length = size * 0.2 + 2;
    // Pointing along +X with its tip at the origin, then turned into the
    // line's direction and moved to the line's second point.
    const TCADArrayPoint& stored = geometry.GetPointArray();
    const TCADPoint from = stored[0];
    const TCADPoint to{stored[0].X + stored[1].X, stored[0].Y + stored[1].Y, stored[1].Z};
    const TCADMatrix place = MatrixMultiply(RotateMatrix(LineAngle(from, to)), TranslateMatrix(to.X, to.Y, 0));
    TCADArrayPoint triangle = {TCADPoint{}, TCADPoint{-length, -halfWidth, 0}, TCADPoint{-length, halfWidth, 0}};
    for (TCADPoint& p : triangle)
        p = TransformPoint(p, place);
    return triangle;
}

TCADRect PaintedExtent(const TElement& element, const TStyle* override) {
    TCADRect rect = element.GetRect();
    UniteArrowHeads(rect, element, override);
    return rect;
}

TCADRect PaintedExtent(const TElements& elements) {
    TCADRect rect = elements.GetRect();
    for (const TElement* element : elements.Items())
        UniteArrowHeads(rect, *element, LayerStyle(element->GetLayer()));
    return rect;
}

TCADRect PaintedExtent(const TCADViewData& document) {
    TCADRect rect = document.GetRect();
    for (const TLayer* layer : document.GetLayers().Items()) {
        if (!layer->GetVisible())
            continue;
        for (const TElement* element : layer->GetElements().Items())
            UniteArrowHeads(rect, *element, LayerStyle(layer));
    }
    return rect;
}

const TStyle* LayerStyle(const TLayer* layer) {
    return layer && layer->GetUseDefaultStyle() ? &layer->GetDefaultStyle() : nullptr;
}

} // namespace zor
