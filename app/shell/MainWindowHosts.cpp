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

void TFrmMain::SymbolClassTreeChanged(QTreeWidgetItem* node) {
    if (libraryPanes_)
        libraryPanes_->TreeView1Change(node);
}

} // namespace zor::app
