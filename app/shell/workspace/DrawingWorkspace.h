#pragma once

#include "IWorkspace.h"

namespace zor::app {

class IProgram;
class TFrmDrawCAD;

// What a drawing window needs of the workspace beyond what every part does:
// the save its close asks for, the status line's scale, and what follows
// its preview and its added elements.
class IDrawingWorkspace : public virtual IWorkspace {
public:
    virtual const IProgram& Program() const = 0;
    // Saves window's drawing under name, or under the name the save dialog
    // asks for. False when nothing was saved: the dialog was cancelled, or the
    // control's error was shown and the window keeps its name.
    virtual bool SaveDrawing(TFrmDrawCAD& window, const QString& name, bool ask) = 0;
    // The status line's scale for a control's own display scale.
    virtual void ShowScaleOf(vecdraft::IVecdraft& control) = 0;
    // A drawing left print preview: its tool bar goes and the commands follow.
    virtual void DrawingLeftPreview() = 0;
    // The select tool comes back after an element was added, unless the user keeps the tool.
    virtual void ReturnSelectTool() = 0;

protected:
    ~IDrawingWorkspace() = default;
};

} // namespace zor::app
