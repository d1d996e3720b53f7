#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include <QMdiArea>

namespace zor::app {

TFrmDrawCAD* TFrmMain::ActiveDrawingWindow() const {
    return dynamic_cast<TFrmDrawCAD*>(mdi_->activeSubWindow());
}

// Every command acts on the work area's control.
vecdraft::IVecdraft* TFrmMain::CurrentDrawingControl() const {
    return toolHost_ ? toolHost_->Control() : nullptr;
}

TPropertyNameLists* TFrmMain::CurrentPropertyNames() const {
    return globalNames_.get();
}

TElementNameList* TFrmMain::CurrentElementNames() const {
    return globalElementNames_.get();
}

// Only a preview, once shown, stops them.
bool TFrmMain::LibraryDragAllowed() const {
    return !preview_;
}

std::vector<TFrmMain::TDropTarget> TFrmMain::LibraryDropTargets() const {
    if (vecdraft::IVecdraft* control = CurrentDrawingControl())
        return {{control, globalNames_.get()}};
    return {};
}

} // namespace zor::app
