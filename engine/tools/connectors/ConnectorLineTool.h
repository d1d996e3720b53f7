#pragma once

#include "editing/capture/CapturedElement.h"
#include "tools/CADTool.h"
#include "tools/connectors/ConnectionCapture.h"

#include <memory>

namespace zor {

class TConnectorElement;
struct TEditTempElement;

// Draws a connector from a free connection point to another free connection
// point, or onto a connector's segment, where a socket joins them. The
// connector is added with the route the preview showed last, as one undo
// step. A press away from any free point draws only a preview. No snapping;
// the context menu is allowed.
class TConnectorLineTool : public TCADTool {
public:
    TConnectorLineTool();
    ~TConnectorLineTool() override;

    std::string GetToolName() const override { return "TConnectorLineTool"; }
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;
    void Deactivate() override;

    bool IsDrawing() const { return drawing_; }
    // The preview as shown now; none while none shows.
    const TElement* ShownPreview() const;
    TMarkHandle GetHoverMark() const { return hoverMark_; }

private:
    // The path (absolute) from the start to the end point, onto the target
    // when one was found (a free point, or a segment of a connector).
    TCADArrayPoint Route(const TCapturedElement& target, const TCADPoint& endPoint) const;
    void Commit(const TCADPoint& endPoint);
    void RemoveHoverMark();
    void EndDrawing();

    std::unique_ptr<TConnectorElement> preview_;
    TEditTempElement* previewHolder_ = nullptr;
    TCADPoint startPoint_{};
    bool drawing_ = false;
    TConnectionCapture capture_;
    bool hasTarget_ = false;
    TCapturedElement targetCapture_;
    TCapturedElement beginCapture_;
    TCapturedElement endCapture_;
    TMarkHandle hoverMark_ = kNoMark;
};

} // namespace zor
