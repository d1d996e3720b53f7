/*
 * Gives the three-point base tool a fresh arc geometry and an outline-only figure style for each
 * arc.
 */
#include "tools/drawing/ArcTool.h"

#include "tools/drawing/DrawingStyles.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TArcTool::NewGeometry() const {
    return std::make_unique<TArcGeometry>();
}

std::unique_ptr<TStyle> TArcTool::NewStyle() const {
    return NewFigureLineStyle();
}

} // namespace zor
