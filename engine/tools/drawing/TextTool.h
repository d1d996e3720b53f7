#pragma once

#include "tools/drawing/RubberBandTool.h"

#include <QPoint>

#include <memory>

namespace zor {

// Writes a text in a box: a drag marks the box, the view's in-place editor
// opens over it, and the next press on the view, or leaving the tool, adds
// the typed text as a text element sized to the text at the zoom of the
// moment. A click without a drag opens no editor.
class TTextTool : public TRubberBandTool {
public:
    TTextTool();
    ~TTextTool() override;

    std::string GetToolName() const override { return "TTextTool"; }
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;
    // Adds what the editor holds.
    void Deactivate() override;

    bool IsDrawing() const { return drawing_; }

private:
    // Adds the editor's text, when it holds any, and closes the editor.
    void Commit();
    void SetBox(const TCADPoint& current);

    std::unique_ptr<TElement> preview_;
    TCADPoint start_{};
    QPoint pressPixel_;
    bool drawing_ = false;
    // The editor is open over this tool's box.
    bool editing_ = false;
};

} // namespace zor
