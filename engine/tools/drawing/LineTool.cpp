/*
 * Fills in the drag tool's hooks for a line, or for an arrow when isArrow_ is set; both use the
 * outline style. The flag chooses the tool name and the geometry.
 */
#include "tools/drawing/LineTool.h"

#include "model/math/CADMath.h"
#include "tools/drawing/DrawingStyles.h"
#include "tools/drawing/ShapeConstraints.h"

namespace zor {

std::string TLineTool::GetToolName() const {
    return isArrow_ ? "TArrowLineTool" : "TLineTool";
}

std::unique_ptr<TSimpleGeometry> TLineTool::NewGeometry() const {
    if (isArrow_)
        return std::make_unique<TArrowHeadGeometry>();
    return std::make_unique<TPolyLineGeometry>();
}

TCADPoint TLineTool::Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const {
    return shift ? DirectionConstraint(start, point) : point;
}

TCADArrayPoint TLineTool::MakePoints(const TCADPoint& start, const TCADPoint& current) const {
    // Stores the start, then the offset to the release point: (2,2) to (5,6) gives {(2,2),(3,4)}.
    return {start, PointSub(current, start)};
}

std::unique_ptr<TStyle> TLineTool::NewStyle() const {
    return NewFigureLineStyle();
}

} // namespace zor
