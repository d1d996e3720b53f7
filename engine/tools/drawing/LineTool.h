#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/DragShapeTool.h"

namespace zor {

// A straight line, or with the arrow flag an arrow pointing at the release
// point. Shift keeps it horizontal, vertical or at 45 degrees.
class TLineTool : public TDragShapeTool {
public:
    explicit TLineTool(bool isArrow = false) : isArrow_(isArrow) {}

    // "TArrowLineTool" for the arrow.
    std::string GetToolName() const override;
    bool IsArrow() const { return isArrow_; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    TCADPoint Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const override;
    TCADArrayPoint MakePoints(const TCADPoint& start, const TCADPoint& current) const override;
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Line); }

private:
    bool isArrow_;
};

} // namespace zor
