/*
 * Carries out TDrawWindow's commands and queries. Almost all of them first find the active drawing
 * window through the MDI area, then act on its control, its name lists or its preview state. The
 * clipboard page (Vecdraft1) is also considered when deciding which control has the focus and when
 * setting the span line type. Control calls go through Check.
 */
#include "DrawWindow.h"

#include "EditCommands.h"
#include "FrmDrawCAD.h"
#include "MainFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QToolBar>

namespace zor::app {

TFrmDrawCAD* TDrawWindow::ActiveDrawingWindow() const {
    // activeSubWindow is null while another window, such as a dialog, is active; currentSubWindow
    // still gives the last active one. dynamic_cast gives null for a sub-window that is not a
    // drawing window.
    QMdiSubWindow* window = main_.MdiArea()->activeSubWindow();
    if (!window)
        window = main_.MdiArea()->currentSubWindow();
    return dynamic_cast<TFrmDrawCAD*>(window);
}

namespace {

bool HasFocus(const TDrawingHost* host) {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* view = host ? host->View() : nullptr;
    // True when the focus widget is the view itself or inside it; no focus, no host or no view
    // gives false.
    return focus && view && (focus == view || view->isAncestorOf(focus));
}

} // namespace

// The focused control of the active drawing window, else the focused
// clipboard page, else the active window's control.
vecdraft::IVecdraft* TDrawWindow::CurrentDrawingControl() const {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    if (!window)
        return nullptr;
    if (HasFocus(&window->Host()))
        return window->Host().Control();
    if (TDrawingHost* clipboard = main_.Vecdraft1(); HasFocus(clipboard))
        return clipboard->Control();
    return window->Host().Control();
}

TPropertyNameLists* TDrawWindow::CurrentPropertyNames() const {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    return window ? &window->PropertyNames() : nullptr;
}

TElementNameList* TDrawWindow::CurrentElementNames() const {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    return window ? &window->ElementNames() : nullptr;
}

bool TDrawWindow::LibraryDragAllowed() const {
    const TFrmDrawCAD* window = ActiveDrawingWindow();
    // No library drag into a window that is in preview.
    return window && !window->Preview();
}

std::vector<TFrmMain::TDropTarget> TDrawWindow::LibraryDropTargets() const {
    QList<TFrmDrawCAD*> windows = main_.DrawingWindows();
    TFrmDrawCAD* active = ActiveDrawingWindow();
    // removeAll followed by prepend puts the active window first without listing it twice; with no
    // active window the order stays as DrawingWindows gives it.
    windows.removeAll(active);
    if (active)
        windows.prepend(active);
    std::vector<TFrmMain::TDropTarget> targets;
    for (TFrmDrawCAD* window : windows)
        if (!window->Destroying())
            targets.push_back({&window->Control(), &window->PropertyNames()});
    return targets;
}

bool TDrawWindow::Preview() const {
    const TFrmDrawCAD* window = ActiveDrawingWindow();
    return window && window->Preview();
}

void TDrawWindow::ActNewExecute() {
    main_.NewDrawingWindow();
    main_.WriteBackup();
}

void TDrawWindow::ActSaveExecute() {
    if (TFrmDrawCAD* window = ActiveDrawingWindow())
        window->Document().SaveInPlace();
}

void TDrawWindow::ActCloseExecute() {
    if (TFrmDrawCAD* window = ActiveDrawingWindow())
        window->close();
}

void TDrawWindow::OpenDrawing(const QString& path) {
    main_.OpenDrawing(path, true);
}

// Preview belongs to the drawing window: its close query ends it, so it is
// entered on that window's control even when the clipboard page has the focus.
void TDrawWindow::ActPreviewExecute() {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    if (!window)
        return;
    vecdraft::IVecdraft& control = window->Control();
    // Preview is entered on the window's own control; the window is then marked as in preview and
    // editing is switched off.
    Check(control.PrintPreview(com::VARIANT_TRUE, 0));
    if (TMainFrame* frame = main_.Frame())
        frame->ToolBar(QStringLiteral("TbPrintPer"))->show();
    window->SetPreview(true);
    Check(control.put_EnabledEdit(com::VARIANT_FALSE));
    main_.UpdateCommandStates(true);
}

// Every drawing window takes the tool.
void TDrawWindow::SetCurrentTool(const std::u16string& name) {
    for (TFrmDrawCAD* window : main_.DrawingWindows())
        Check(window->Control().SetCurrTool(name));
}

void TDrawWindow::ApplySpanLineType(vecdraft::TxSpanLineType type) {
    if (TFrmDrawCAD* window = ActiveDrawingWindow())
        Check(window->Control().put_SpanLineType(type));
    // The clipboard page gets the same line type, but only if it has a control.
    if (TDrawingHost* clipboard = main_.Vecdraft1(); clipboard && clipboard->Control())
        Check(clipboard->Control()->put_SpanLineType(type));
}

} // namespace zor::app
