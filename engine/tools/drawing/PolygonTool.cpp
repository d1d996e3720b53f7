/*
 * Supplies a closed polygon geometry and a white-filled figure area style for the segment tool's
 * figure.
 */
#include "tools/drawing/PolygonTool.h"

#include "tools/drawing/DrawingStyles.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TPolygonTool::NewGeometry() const {
    return std::make_unique<TPolygonGeometry>();
}

std::unique_ptr<TStyle> TPolygonTool::NewStyle() const {
    return NewFigureAreaStyle(kWhite);
}

} // namespace zor
