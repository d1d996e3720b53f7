/*
 * File commands of the drawing program, acting on the active drawing window. With none active,
 * Save and Close do nothing.
 */
#include "FrmDrawCAD.h"
#include "FrmMain.h"

namespace zor::app {

void TFrmMain::ActNewExecute() {
    NewDrawingWindow();
    WriteBackup();
}

void TFrmMain::ActSaveExecute() {
    // An unnamed drawing asks for its name through the save dialog.
    if (TFrmDrawCAD* window = ActiveDrawingWindow())
        SaveDrawing(*window, window->FileName(), window->FileName().isEmpty());
}

void TFrmMain::ActCloseExecute() {
    if (TFrmDrawCAD* window = ActiveDrawingWindow())
        window->close();
}

void TFrmMain::OpenDrawing(const QString& path) {
    OpenDrawing(path, true);
}

} // namespace zor::app
