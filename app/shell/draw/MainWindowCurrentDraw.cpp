/*
 * Decides which drawing window and control the main window's commands act on, and in what order
 * library drops try the drawing windows. Every lookup except the drop order starts from
 * ActiveDrawingWindow and answers null or false when there is no drawing window.
 */
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include <QApplication>
#include <QMdiArea>

namespace zor::app {

TFrmDrawCAD* TFrmMain::ActiveDrawingWindow() const {
    QMdiSubWindow* window = mdi_->activeSubWindow();
    // With no active sub-window the current one is used. The cast gives null for a sub-window that
    // is not a drawing window.
    if (!window)
        window = mdi_->currentSubWindow();
    return dynamic_cast<TFrmDrawCAD*>(window);
}

namespace {

bool HasFocus(const TDrawingHost* host) {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* view = host ? host->View() : nullptr;
    // True when the focus widget is the host's view or lies inside it. A null host or view counts
    // as unfocused.
    return focus && view && (focus == view || view->isAncestorOf(focus));
}

} // namespace

// The focused control of the active drawing window, else the focused
// clipboard page, else the active window's control.
vecdraft::IVecdraft* TFrmMain::CurrentDrawingControl() const {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    // With no drawing window this answers null, even when the clipboard page has the focus.
    if (!window)
        return nullptr;
    if (HasFocus(&window->Host()))
        return window->Host().Control();
    if (HasFocus(clipboardHost_.get()))
        return clipboardHost_->Control();
    return window->Host().Control();
}

TPropertyNameLists* TFrmMain::CurrentPropertyNames() const {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    return window ? &window->PropertyNames() : nullptr;
}

TElementNameList* TFrmMain::CurrentElementNames() const {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    return window ? &window->ElementNames() : nullptr;
}

bool TFrmMain::LibraryDragAllowed() const {
    const TFrmDrawCAD* window = ActiveDrawingWindow();
    return window && !window->Preview();
}

std::vector<TFrmMain::TDropTarget> TFrmMain::LibraryDropTargets() const {
    QList<TFrmDrawCAD*> windows = DrawingWindows();
    TFrmDrawCAD* active = ActiveDrawingWindow();
    // The active window goes first, once, ahead of the rest in their own order. Windows that
    // already agreed to close are left out, so a drop never lands on one.
    windows.removeAll(active);
    if (active)
        windows.prepend(active);
    std::vector<TDropTarget> targets;
    for (TFrmDrawCAD* window : windows)
        if (!window->Destroying())
            targets.push_back({&window->Control(), &window->PropertyNames()});
    return targets;
}

} // namespace zor::app
