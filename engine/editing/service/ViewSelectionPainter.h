/*
 * Adapts a TCADView to ISelectionPainter: repainting the window becomes a view refresh, and frames
 * are drawn as the view's elements in normal mode.
 */
#pragma once

#include "editing/selection/SelectionPainter.h"
#include "view/CADView.h"
#include "view/render/CADDrawGeometry.h"

namespace zor {

// Shows the selection's frames on a view's window.
class TViewSelectionPainter final : public ISelectionPainter {
public:
    explicit TViewSelectionPainter(TCADView& view) : view_(view) {}

    void RepaintWindow() override { view_.Refresh(false); }
    void DrawFrames(const std::vector<TElement*>& frames) override { view_.DrawElements(frames, nullptr, dmNormal); }

private:
    TCADView& view_;
};

} // namespace zor
