#pragma once

#include "tools/drawing/RubberBandTool.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <memory>

namespace zor {

// Writes a text in a box: a drag marks the box, or a click places one of the
// default size there; the view's in-place editor opens over it, and the next
// press on the view, or leaving the tool, adds the typed text as a text
// element sized to the text at the zoom of the moment.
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
    // The box from the press to the press plus size, in window pixels.
    void SetBoxToCorner(const QSize& size);
    // The box of columns characters of the preview's font, in window pixels.
    QSize ClickBoxSize(int columns) const;
    void OpenEditor(const QRect& box);

    // How many characters a clicked box holds before the editor grows.
    static constexpr int kClickBoxColumns = 10;

    std::unique_ptr<TElement> preview_;
    TCADPoint start_{};
    QPoint pressPixel_;
    bool drawing_ = false;
    // The editor is open over this tool's box.
    bool editing_ = false;
    // The box was placed by a click, not dragged.
    bool clicked_ = false;
};

} // namespace zor
