#pragma once

#include "editing/history/UndoCaptions.h"
#include "tools/drawing/RectangleTool.h"

namespace zor {

// The rectangle tool that always draws squares.
class TSquareTool : public TRectangleTool {
public:
    std::string GetToolName() const override { return "TSquareTool"; }

protected:
    TCADPoint Constrain(const TCADPoint& start, const TCADPoint& point, bool shift) const override;
    std::string Caption() const override { return UndoCaption(TUndoCaption::Square); }
};

} // namespace zor
