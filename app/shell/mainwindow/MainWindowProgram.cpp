#include "ProgramVariant.h"
#include "ProgramWindow.h"

// Where the two programs differ, the main window asks its program's part.
namespace zor::app {

namespace variant {

bool KeepsFileHistory() {
    return LinkedProgram().KeepsFileHistory();
}

} // namespace variant

TFrmDrawCAD* TFrmMain::ActiveDrawingWindow() const {
    return programWindow_->ActiveDrawingWindow();
}

vecdraft::IVecdraft* TFrmMain::CurrentDrawingControl() const {
    return programWindow_->CurrentDrawingControl();
}

TPropertyNameLists* TFrmMain::CurrentPropertyNames() const {
    return programWindow_->CurrentPropertyNames();
}

TElementNameList* TFrmMain::CurrentElementNames() const {
    return programWindow_->CurrentElementNames();
}

bool TFrmMain::LibraryDragAllowed() const {
    return programWindow_->LibraryDragAllowed();
}

std::vector<TFrmMain::TDropTarget> TFrmMain::LibraryDropTargets() const {
    return programWindow_->LibraryDropTargets();
}

bool TFrmMain::Preview() const {
    return programWindow_->Preview();
}

void TFrmMain::ActNewExecute() {
    programWindow_->ActNewExecute();
}

void TFrmMain::ActSaveExecute() {
    programWindow_->ActSaveExecute();
}

void TFrmMain::ActCloseExecute() {
    programWindow_->ActCloseExecute();
}

void TFrmMain::OpenDrawing(const QString& path) {
    programWindow_->OpenDrawing(path);
}

void TFrmMain::RebuildPartClassTree() {
    programWindow_->RebuildPartClassTree();
}

void TFrmMain::AfterDrawingTranslated() {
    programWindow_->AfterDrawingTranslated();
    // The status bar's texts are the code's, not the form's: set them anew.
    RepaintFrame();
}

} // namespace zor::app
