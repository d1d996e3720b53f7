/*
 * Supplies the open polyline geometry and figure line style that the segment tool builds its
 * figure from.
 */
#include "tools/drawing/PolyLineTool.h"

#include "tools/drawing/DrawingStyles.h"

namespace zor {

std::unique_ptr<TSimpleGeometry> TPolyLineTool::NewGeometry() const {
    return std::make_unique<TPolyLineGeometry>();
}

std::unique_ptr<TStyle> TPolyLineTool::NewStyle() const {
    return NewFigureLineStyle();
}

} // namespace zor
