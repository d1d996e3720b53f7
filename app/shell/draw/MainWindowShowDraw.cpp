#include "CommandLine.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

#include <cmath>
#include <filesystem>

namespace zor::app {

void TFrmMain::FormShow() {
    TFrmDrawCAD* first = NewDrawingWindow();
    const QString path = DrawingFileArgument(options_.arguments);
    if (!path.isEmpty())
        OpenDrawing(*first, path);
    std::error_code ignored;
    if (std::filesystem::exists(FormInfoPath(), ignored))
        LoadLayout();
    // The clipboard page shows a small page whole.
    vecdraft::IVecdraft& clipboard = clipboardHost_->Checked();
    Check(clipboard.ShowRuler(com::VARIANT_FALSE));
    Check(clipboard.ShowGrid(com::VARIANT_FALSE));
    Check(clipboard.put_PageWidth(200.0));
    Check(clipboard.put_PageHeight(200.0));
    Check(clipboard.Fit());
    Check(clipboard.put_DisplayScale(0.75));
    Check(clipboard.put_ZoomFactor(std::sqrt(2.0)));
    StartBackups();
}

} // namespace zor::app
