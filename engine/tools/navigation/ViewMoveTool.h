#pragma once

#include "tools/CADTool.h"

namespace zor {

// Shifts the view by a dragged distance, at the release: the drawing point
// under the press comes under the release point. The view does not follow
// the pointer while dragging. No snapping; the context menu is allowed.
class TViewMoveTool : public TCADTool {
public:
    std::string GetToolName() const override { return "TViewMoveTool"; }
    void MouseDown(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;

private:
    TCADPoint startPoint_{};
    bool pressed_ = false;
};

} // namespace zor
