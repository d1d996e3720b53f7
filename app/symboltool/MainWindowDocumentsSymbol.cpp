#include "ElementAccess.h"
#include "FrmMain.h"

namespace zor::app {

// Offered nowhere in the tool: a window for the shared routines that make one.
void TFrmMain::ActNewExecute() {
    NewDrawingWindow();
    UpdateCommandStates(false);
}

// Symbols are kept in the user library, not in files.
void TFrmMain::ActSaveExecute() {}

// The work area's drawing is replaced; the title, the File menu and the
// recent files stay as they are. A file that cannot be read leaves the
// drawing as it was.
void TFrmMain::OpenDrawing(const QString& path) {
    vecdraft::IVecdraft& control = toolHost_->Checked();
    const com::HRESULT loaded = control.LoadFromFile(Wide(path));
    commands_->Find(QStringLiteral("ActSelectTool"))->Execute();
    UpdateCommandStates(false);
    Check(loaded);
}

} // namespace zor::app
