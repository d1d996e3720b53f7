/*
 * Gives the three-point base tool an ellipse geometry and an unfilled area style with fill colour
 * 0 for each ellipse.
 */
#include "tools/drawing/EllipseBy3PointTool.h"

#include "tools/drawing/DrawingStyles.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TEllipseBy3PointTool::NewGeometry() const {
    return std::make_unique<TEllipseGeometry>();
}

std::unique_ptr<TStyle> TEllipseBy3PointTool::NewStyle() const {
    return NewFigureAreaStyle(0);
}

} // namespace zor
