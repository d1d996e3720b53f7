#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include <QMdiArea>

namespace zor::app {

TFrmDrawCAD* TFrmMain::ActiveDrawingWindow() const {
    QMdiSubWindow* window = mdi_->activeSubWindow();
    if (!window)
        window = mdi_->currentSubWindow();
    return dynamic_cast<TFrmDrawCAD*>(window);
}

vecdraft::IVecdraft* TFrmMain::CurrentDrawingControl() const {
    TFrmDrawCAD* window = ActiveDrawingWindow();
    return window ? window->Host().Control() : nullptr;
}

} // namespace zor::app
