#include "SymbolWindow.h"

#include "EditCommands.h"
#include "ElementAccess.h"
#include "FrmDrawCAD.h"
#include "LibraryPanes.h"
#include "MainFrame.h"
#include "OpenFailure.h"

#include "database/DMSymbol.h"
#include "database/LibraryClassTree.h"
#include "dialogs/LanguageSet.h"

#include <QMdiArea>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>

namespace zor::app {

TFrmDrawCAD* TSymbolWindow::ActiveDrawingWindow() const {
    return dynamic_cast<TFrmDrawCAD*>(main_.MdiArea()->activeSubWindow());
}

// Every command acts on the work area's control.
vecdraft::IVecdraft* TSymbolWindow::CurrentDrawingControl() const {
    TDrawingHost* tool = main_.SymbolToolVecdraft();
    return tool ? tool->Control() : nullptr;
}

// Only a preview, once shown, stops them.
bool TSymbolWindow::LibraryDragAllowed() const {
    return !preview_;
}

std::vector<TFrmMain::TDropTarget> TSymbolWindow::LibraryDropTargets() const {
    if (vecdraft::IVecdraft* control = CurrentDrawingControl())
        return {{control, globalNames_.get()}};
    return {};
}

// Offered nowhere in the tool: a window for the shared routines that make one.
void TSymbolWindow::ActNewExecute() {
    main_.NewDrawingWindow();
    main_.UpdateCommandStates(false);
}

// Symbols are kept in the user library, not in files.
void TSymbolWindow::ActSaveExecute() {}

// A window the hidden New made goes; else the work area's drawing leaves its
// preview, and library drags work again.
void TSymbolWindow::ActCloseExecute() {
    if (TFrmDrawCAD* window = ActiveDrawingWindow()) {
        window->close();
        return;
    }
    if (!preview_)
        return;
    vecdraft::IVecdraft& control = main_.SymbolToolVecdraft()->Checked();
    Check(control.PrintPreview(com::VARIANT_FALSE, 0));
    preview_ = false;
    main_.Frame()->ToolBar(QStringLiteral("TbPrintPer"))->hide();
    Check(control.put_EnabledEdit(com::VARIANT_TRUE));
    main_.UpdateCommandStates(false);
}

// The work area's drawing is replaced; the title, the File menu and the
// recent files stay as they are. A file that cannot be read leaves the
// drawing as it was.
void TSymbolWindow::OpenDrawing(const QString& path) {
    vecdraft::IVecdraft& control = main_.SymbolToolVecdraft()->Checked();
    const com::HRESULT loaded = control.LoadFromFile(Wide(path));
    main_.Commands().Find(QStringLiteral("ActSelectTool"))->Execute();
    main_.UpdateCommandStates(false);
    CheckOpened(loaded, path);
}

// Not offered in the tool: the work-area drawing is previewed, the main
// window notes it, and the preview tool bar's close button ends it.
void TSymbolWindow::ActPreviewExecute() {
    vecdraft::IVecdraft& control = main_.SymbolToolVecdraft()->Checked();
    Check(control.PrintPreview(com::VARIANT_TRUE, 0));
    main_.Frame()->ToolBar(QStringLiteral("TbPrintPer"))->show();
    preview_ = true;
    Check(control.put_EnabledEdit(com::VARIANT_FALSE));
    main_.UpdateCommandStates(true);
}

void TSymbolWindow::SetCurrentTool(const std::u16string& name) {
    if (TDrawingHost* tool = main_.SymbolToolVecdraft())
        Check(tool->Checked().SetCurrTool(name));
}

// The clipboard page keeps its own.
void TSymbolWindow::ApplySpanLineType(vecdraft::TxSpanLineType type) {
    if (TDrawingHost* tool = main_.SymbolToolVecdraft())
        Check(tool->Checked().put_SpanLineType(type));
}

// The part classes in the new language, the chosen node's place shown again.
// Its change handler is not run: the parts list keeps its items.
void TSymbolWindow::RebuildPartClassTree() {
    TLibraryPanes* panes = main_.LibraryPanes();
    QTreeWidget* tree = panes ? panes->tvPartClass : nullptr;
    TDMSymbol* library = main_.DMSymbol();
    if (!tree || !library)
        return;
    const int index = tree->currentItem() ? AbsoluteIndex(*tree, tree->currentItem()) : 0;
    const QSignalBlocker quiet(tree);
    library->LoadPartClassTree(tree);
    TFrmLanguageSet::ExpandNodeParents(ItemAtAbsoluteIndex(*tree, index));
}

void TSymbolWindow::AfterDrawingTranslated() {
    RebuildPartClassTree();
}

} // namespace zor::app
