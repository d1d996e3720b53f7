#include "ElementAccess.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "OpenFailure.h"

#include <QToolBar>

namespace zor::app {

// Offered nowhere in the tool: a window for the shared routines that make one.
void TFrmMain::ActNewExecute() {
    NewDrawingWindow();
    UpdateCommandStates(false);
}

// Symbols are kept in the user library, not in files.
void TFrmMain::ActSaveExecute() {}

// A window the hidden New made goes; else the work area's drawing leaves its
// preview, and library drags work again.
void TFrmMain::ActCloseExecute() {
    if (TFrmDrawCAD* window = ActiveDrawingWindow()) {
        window->close();
        return;
    }
    if (!preview_)
        return;
    vecdraft::IVecdraft& control = toolHost_->Checked();
    Check(control.PrintPreview(com::VARIANT_FALSE, 0));
    preview_ = false;
    frame_->ToolBar(QStringLiteral("TbPrintPer"))->hide();
    Check(control.put_EnabledEdit(com::VARIANT_TRUE));
    UpdateCommandStates(false);
}

// The work area's drawing is replaced; the title, the File menu and the
// recent files stay as they are. A file that cannot be read leaves the
// drawing as it was.
void TFrmMain::OpenDrawing(const QString& path) {
    vecdraft::IVecdraft& control = toolHost_->Checked();
    const com::HRESULT loaded = control.LoadFromFile(Wide(path));
    commands_->Find(QStringLiteral("ActSelectTool"))->Execute();
    UpdateCommandStates(false);
    CheckOpened(loaded, path);
}

} // namespace zor::app
