/*
 * Produces copies of a geometry's points in absolute positions. A rectangle is first expanded into
 * its corner polygon.
 */
#include "editing/capture/GeometryPoints.h"

#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"

namespace zor {

TCADArrayPoint AbsolutePoints(const TSimpleGeometry& geometry) {
    // This works on a copy, so the stored geometry is left unchanged.
    TCADArrayPoint points = geometry.GetPointArray();
    PointsToAbsolute(points);
    return points;
}

TCADArrayPoint AbsoluteCorners(const TSimpleGeometry& rectangle) {
    TCADArrayPoint corners = RectangleToPolygon(rectangle.GetPointArray());
    PointsToAbsolute(corners);
    return corners;
}

} // namespace zor
