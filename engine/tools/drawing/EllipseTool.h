#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/DragShapeTool.h"

namespace zor {

// An ellipse inscribed in the box from corner to corner, its axes along the
// world's; Shift makes it a circle.
class TEllipseTool : public TDragShapeTool {
public:
    std::string GetToolName() const override { return "TEllipseTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    TCADPoint Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const override;
    TCADArrayPoint MakePoints(const TCADPoint& start, const TCADPoint& current) const override;
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Ellipse); }
};

} // namespace zor
