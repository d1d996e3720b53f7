/*
 * Fills in the drag tool's hooks for an isosceles triangle drawn as a white-filled polygon; when
 * Shift is held, TriangleConstraint makes it equilateral.
 */
#include "tools/drawing/IsocelesTriangleTool.h"

#include "model/math/CADMath.h"
#include "tools/drawing/DrawingStyles.h"
#include "tools/drawing/ShapeConstraints.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TIsocelesTriangleTool::NewGeometry() const {
    return std::make_unique<TPolygonGeometry>();
}

TCADPoint TIsocelesTriangleTool::Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const {
    return shift ? TriangleConstraint(start, point) : point;
}

TCADArrayPoint TIsocelesTriangleTool::MakePoints(const TCADPoint& start, const TCADPoint& current) const {
    // From press (0,0) to pointer (4,3), the base corners are (0,3) and (4,3) and the apex is
    // (2,0). PointsToRelative then turns them into the relative form that is stored.
    TCADArrayPoint points{MakeCADPoint(start.X, current.Y), MakeCADPoint(current.X, current.Y),
                          MakeCADPoint((start.X + current.X) / 2, start.Y)};
    PointsToRelative(points);
    return points;
}

std::unique_ptr<TStyle> TIsocelesTriangleTool::NewStyle() const {
    return NewFigureAreaStyle(kWhite);
}

} // namespace zor
