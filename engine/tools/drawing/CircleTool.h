#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/DragShapeTool.h"

namespace zor {

// A circle from its centre (the press) out to the pointer.
class TCircleTool : public TDragShapeTool {
public:
    std::string GetToolName() const override { return "TCircleTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    TCADArrayPoint MakePoints(const TCADPoint& start, const TCADPoint& current) const override;
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Circle); }
    // A circle of radius 0 is not shown.
    bool ShowsAt(const TCADPoint& start, const TCADPoint& current) const override;
};

} // namespace zor
