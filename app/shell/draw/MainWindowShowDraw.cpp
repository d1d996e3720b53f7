#include "CommandLine.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"

namespace zor::app {

void TFrmMain::FormShow() {
    TFrmDrawCAD* first = NewDrawingWindow();
    const QString path = DrawingFileArgument(options_.arguments);
    if (!path.isEmpty())
        OpenDrawing(*first, path);
}

} // namespace zor::app
