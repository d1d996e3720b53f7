#pragma once

#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADTypes.h"

#include <cstddef>

namespace zor {

// The world extent of every geometry accepted since creation; starts empty.
// Curves count with their polyline and polygon approximations.
class TElementRange : public TGeometryVisitor {
public:
    const TCADRect& GetRange() const { return range_; }

    void VisitPoint(TPointGeometry& geometry) override;
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    // The extent of the arc's polyline, from its outermost points alone.
    void VisitArc(TArcGeometry& geometry) override;
    // A text's or picture's frame was counted by its rectangle visit.
    void VisitText(TTextGeometry&) override {}
    void VisitImage(TImageGeometry&) override {}

private:
    void Unite(const TCADRect& rect);
    void UnitePoints(const TCADArrayPoint& stored);
    void UnitePoints(const TCADPoint* stored, std::size_t count);

    TCADRect range_{};
};

} // namespace zor
