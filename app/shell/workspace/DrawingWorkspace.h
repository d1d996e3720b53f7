#pragma once

#include "IWorkspace.h"

namespace zor::app {

class IProgram;

// What a drawing window needs of the workspace beyond what every part does:
// what goes with a save of its drawing, the status line's scale, and what
// follows its preview and its added elements.
class IDrawingWorkspace : public virtual IWorkspace {
public:
    virtual const IProgram& Program() const = 0;
    // Runs before every save of drawing: false when the program is ending
    // and the save must not go on.
    virtual bool AutoBackupStep(IDrawing& drawing) = 0;
    // The name the save dialog proposes: the one chosen last in this program.
    virtual QString& SaveDialogName() = 0;
    // A drawing was written to path: the title and the recent files follow.
    virtual void DrawingSaved(const QString& path) = 0;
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
