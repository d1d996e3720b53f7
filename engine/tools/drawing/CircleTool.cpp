/*
 * Fills in the drag tool's hooks for a circle: its geometry, its points and a white-filled area
 * style.
 */
#include "tools/drawing/CircleTool.h"

#include "model/math/CADMath.h"
#include "tools/drawing/DrawingStyles.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TCircleTool::NewGeometry() const {
    return std::make_unique<TCircleGeometry>();
}

// Stored as the centre and the offset to the pointer: press (10,10) with pointer (13,14) gives
// {(10,10),(3,4)}, radius 5.
TCADArrayPoint TCircleTool::MakePoints(const TCADPoint& start, const TCADPoint& current) const {
    return {start, PointSub(current, start)};
}

std::unique_ptr<TStyle> TCircleTool::NewStyle() const {
    return NewFigureAreaStyle(kWhite);
}

bool TCircleTool::ShowsAt(const TCADPoint& start, const TCADPoint& current) const {
    return current.X != start.X || current.Y != start.Y;
}

} // namespace zor
