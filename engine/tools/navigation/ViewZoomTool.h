#pragma once

#include "tools/CADTool.h"

#include <memory>

namespace zor {

class TElement;
struct TEditTempElement;

// Zooms the view, never the drawing: a click zooms one step about the point
// (out with the right button), a drag fits the dragged band into the window.
// No snapping and no context menu while it is current; the edit service's
// grid snapping is off meanwhile and comes back as it was.
class TViewZoomTool : public TCADTool {
public:
    TViewZoomTool();
    ~TViewZoomTool() override;

    std::string GetToolName() const override { return "TViewZoomTool"; }
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;
    void Deactivate() override;

    bool IsDragging() const { return dragging_; }
    // The band as shown now; none while no band shows.
    const TElement* ShownBand() const;

private:
    void ZoomAt(double worldX, double worldY, bool zoomOut);

    std::unique_ptr<TElement> band_;
    TEditTempElement* bandHolder_ = nullptr;
    TCADPoint startPoint_{};
    bool dragging_ = false;
    bool savedSnapGrid_ = true;
};

} // namespace zor
