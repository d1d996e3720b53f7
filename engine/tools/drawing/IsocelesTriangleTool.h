#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/DragShapeTool.h"

namespace zor {

// An isosceles triangle: its base at the pointer's height, its apex midway
// above (or below) at the press point's height. Shift makes it equilateral.
class TIsocelesTriangleTool : public TDragShapeTool {
public:
    std::string GetToolName() const override { return "TIsocelesTriangleTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    TCADPoint Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const override;
    TCADArrayPoint MakePoints(const TCADPoint& start, const TCADPoint& current) const override;
    std::unique_ptr<TStyle> NewStyle() const override;
    // The undo caption has always read "rectangle" here; hosts show it as it is.
    std::string Caption() const override { return UndoCaption(TUndoCaption::Rectangle); }
};

} // namespace zor
