#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/ThreePointTool.h"

namespace zor {

// An ellipse by its centre and the ends of its two semi-axes, one press each.
class TEllipseBy3PointTool : public TThreePointTool {
public:
    std::string GetToolName() const override { return "TEllipseBy3PointTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Ellipse); }
};

} // namespace zor
