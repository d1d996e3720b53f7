/*
 * Forces the rectangle tool's square constraint whatever the Shift state.
 */
#include "tools/drawing/SquareTool.h"

namespace zor {

TCADPoint TSquareTool::Constrain(const TCADPoint& start, const TCADPoint& point, bool) const {
    return TRectangleTool::Constrain(start, point, true);
}

} // namespace zor
