/*
 * Fills in the drag tool's hooks for an axis-aligned ellipse; when Shift is held, SquareConstraint
 * squares the box.
 */
#include "tools/drawing/EllipseTool.h"

#include "model/math/CADMath.h"
#include "tools/drawing/DrawingStyles.h"
#include "tools/drawing/ShapeConstraints.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TEllipseTool::NewGeometry() const {
    return std::make_unique<TEllipseGeometry>();
}

TCADPoint TEllipseTool::Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const {
    return shift ? SquareConstraint(start, point) : point;
}

TCADArrayPoint TEllipseTool::MakePoints(const TCADPoint& start, const TCADPoint& current) const {
    const TCADPoint centre = MidPoint(start, current);
    // Stores the centre, then the two semi-axis vectors. From (0,0) to (6,4) the centre is (3,2),
    // which gives {(3,2),(3,0),(0,-2)}.
    return {centre, MakeCADPoint(current.X - centre.X, 0), MakeCADPoint(0, start.Y - centre.Y)};
}

std::unique_ptr<TStyle> TEllipseTool::NewStyle() const {
    return NewFigureAreaStyle(0);
}

} // namespace zor
