// Steps of the main window that belong to the library panes and the user
// library. Each is called in its place of the show (and the
// tree rebuild on a message); a step whose part is not built yet does nothing.
#include "FrmMain.h"
#include "LibraryPanes.h"
#include "MainFrame.h"

namespace zor::app {

// The panes are made with the first step of the show, when the frame exists.
void TFrmMain::SetSymbolClassIcons() {
    if (!frame_)
        return;
    if (!libraryPanes_)
        libraryPanes_ = new TLibraryPanes(*this, *frame_);
    libraryPanes_->LoadSymbolClassTree();
    libraryPanes_->SetClassTreeIcons();
}

void TFrmMain::FillSeriesList() {
    if (libraryPanes_)
        libraryPanes_->FillSeriesList();
}

void TFrmMain::ArrangeLibraryLists() {
    if (libraryPanes_)
        libraryPanes_->ArrangeLists();
}

void TFrmMain::LoadLibraryTrees() {
    if (!libraryPanes_)
        return;
    libraryPanes_->LoadCircuitClassTree();
    libraryPanes_->LoadPartClassTree();
}

void TFrmMain::SizeModelGrids() {
    if (libraryPanes_)
        libraryPanes_->SetModelGridColWidths();
}

} // namespace zor::app
