#include "FrmMain.h"
#include "LibraryPanes.h"

#include <QTreeWidget>

namespace zor::app {

void TFrmMain::FormCreate() {
    // The drawing program never offers the database editor.
    CreateMainForm(false);
    // The class trees are there, empty, from creation on: the show fills them.
    libraryPanes_ = new TLibraryPanes(*this, *frame_);
    libraryPanes_->TreeView1->clear();
    libraryPanes_->tvCircuitClass->clear();
    ListenForMessages();
}

} // namespace zor::app
