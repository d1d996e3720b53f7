/*
 * Gives the drag-shape tool a rectangle geometry and a white-filled area style. The stored points
 * are taken along the window's axes using the view's rotation, so the rectangle stays upright on
 * screen.
 */
#include "tools/drawing/RectangleTool.h"

#include "tools/drawing/DrawingStyles.h"
#include "tools/drawing/ShapeConstraints.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TRectangleTool::NewGeometry() const {
    return std::make_unique<TRectangleGeometry>();
}

TCADPoint TRectangleTool::Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const {
    // With Shift the drag is squared in the window's axes; otherwise the pointer point is used
    // unchanged.
    return shift ? SquareConstraint(start, point, ViewRotation()) : point;
}

TCADArrayPoint TRectangleTool::MakePoints(const TCADPoint& start, const TCADPoint& current) const {
    return WindowRectanglePoints(start, current, ViewRotation());
}

std::unique_ptr<TStyle> TRectangleTool::NewStyle() const {
    return NewFigureAreaStyle(kWhite);
}

} // namespace zor
