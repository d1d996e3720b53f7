#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/ThreePointTool.h"

namespace zor {

// A circular arc from its start through a point on it to its end, one press each.
class TArcTool : public TThreePointTool {
public:
    std::string GetToolName() const override { return "TArcTool"; }

protected:
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override;
    std::unique_ptr<TStyle> NewStyle() const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Arc); }
};

} // namespace zor
