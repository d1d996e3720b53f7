#include "CommandLine.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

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
}

} // namespace zor::app
