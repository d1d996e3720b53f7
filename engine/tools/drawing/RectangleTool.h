#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/DragShapeTool.h"

namespace zor {

// A rectangle from corner to corner with its sides along the window's edges,
// also on a rotated view. Shift makes it a square.
class TRectangleTool : public TDragShapeTool {
public:
    std::string GetToolName() const override { return "TRectangleTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    TCADPoint Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const override;
    TCADArrayPoint MakePoints(const TCADPoint& start, const TCADPoint& current) const override;
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Rectangle); }
};

} // namespace zor
