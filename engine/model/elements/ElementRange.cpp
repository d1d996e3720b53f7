#include "model/elements/ElementRange.h"

#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"

namespace zor {

void TElementRange::Unite(const TCADRect& rect) {
    if (IsCADRectEmpty(range_))
        range_ = rect;
    else
        UnionCADRect(range_, range_, rect);
}

void TElementRange::UnitePoints(const TCADArrayPoint& stored) {
    TCADArrayPoint points = stored;
    PointsToAbsolute(points);
    Unite(PointsBounds(points));
}

void TElementRange::VisitPoint(TPointGeometry& geometry) {
    const TCADPoint p = geometry.GetFirstPoint();
    Unite(CADRectFromPoints(p, p));
}

void TElementRange::VisitPolyLine(TPolyLineGeometry& geometry) {
    UnitePoints(geometry.GetPointArray());
}

void TElementRange::VisitPolygon(TPolygonGeometry& geometry) {
    UnitePoints(geometry.GetPointArray());
}

void TElementRange::VisitRectangle(TRectangleGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return;
    TPolygonGeometry corners;
    corners.SetPointArray(RectangleToPolygon(geometry.GetPointArray()));
    corners.Accept(*this);
}

void TElementRange::VisitCircle(TCircleGeometry& geometry) {
    Unite(SquareAroundPoint(geometry.GetCenter(), geometry.GetRadius()));
}

} // namespace zor
