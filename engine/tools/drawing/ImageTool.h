#pragma once

#include "tools/drawing/RubberBandTool.h"

#include <functional>
#include <memory>
#include <string>

namespace zor {

class IFileChooser;
class TPicOpenDialog;

// Places a picture from a BMP or JPEG file at its natural size on a screen of
// 96 pixels per inch: selected by name it asks for the file at once and
// places the picture at the view's centre; a click places it at the click, a
// dragged box at the box's centre. The picture is kept in the element as a BMP.
class TImageTool : public TRubberBandTool {
public:
    TImageTool();
    ~TImageTool() override;

    std::string GetToolName() const override { return "TImageTool"; }
    void MouseDown(TPointerEvent& event) override;
    void MouseMove(TPointerEvent& event) override;
    void MouseUp(TPointerEvent& event) override;
    void Activate(TEditService& editService) override;
    void Deactivate() override;
    void Execute() override;

    bool IsDrawing() const { return drawing_; }
    // Not owned; none: the tool's own file dialog over the view.
    void SetFileChooser(IFileChooser* chooser) { chooser_ = chooser; }
    // Why a picture could not be placed; unset: a message box over the view.
    std::function<void(const std::string& message)> OnError;

    // Loads the file and adds its picture centred on the point; false, with
    // the reason reported, when it cannot be loaded.
    bool PlacePicture(const std::string& path, const TCADPoint& centre);

private:
    // Asks for a file and places its picture; nothing when the user cancels.
    void ChooseAndPlace(const TCADPoint& centre);
    void Report(const std::string& message);

    IFileChooser* chooser_ = nullptr;
    std::unique_ptr<TPicOpenDialog> dialog_;
    std::unique_ptr<TElement> preview_;
    TCADPoint start_{};
    bool drawing_ = false;
};

} // namespace zor
