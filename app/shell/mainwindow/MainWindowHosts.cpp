// The main window as the host of the option dialog and the language switch.
#include "EditCommands.h"
#include "FrmMain.h"
#include "LibraryPanes.h"

namespace zor::app {

void TFrmMain::UpdateSpanLineButtons() {
    if (editCommands_)
        editCommands_->UpdateSpanLineButtons();
}

void TFrmMain::ApplySpanLineType() {
    if (editCommands_)
        editCommands_->ApplySpanLineType();
}

void TFrmMain::ApplyConnectorCodeVisibility() {
    if (editCommands_)
        editCommands_->ApplyConnectorCodeVisibility();
}

QTreeWidget* TFrmMain::SymbolClassTree() {
    return libraryPanes_ ? libraryPanes_->TreeView1 : nullptr;
}

QTreeWidget* TFrmMain::CircuitClassTree() {
    return libraryPanes_ ? libraryPanes_->tvCircuitClass : nullptr;
}

// The switch has just refilled the tree: its nodes get their folder pictures back first.
void TFrmMain::SymbolClassTreeChanged(QTreeWidgetItem* node) {
    if (!libraryPanes_)
        return;
    libraryPanes_->SetClassTreeIcons();
    libraryPanes_->TreeView1Change(node);
}

} // namespace zor::app
