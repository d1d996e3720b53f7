#include "PrintCommands.h"

#include "EditCommands.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include <QToolBar>

namespace zor::app {

using vecdraft::IVecdraft;

// Preview belongs to the drawing window: its close query ends it, so it is
// entered on that window's control even when the clipboard page has the focus.
void TPrintCommands::ActPreviewExecute() {
    TFrmDrawCAD* window = main_.ActiveDrawingWindow();
    if (!window)
        return;
    IVecdraft& control = window->Control();
    Check(control.PrintPreview(com::VARIANT_TRUE, 0));
    if (TMainFrame* frame = main_.Frame())
        frame->ToolBar(QStringLiteral("TbPrintPer"))->show();
    window->SetPreview(true);
    Check(control.put_EnabledEdit(com::VARIANT_FALSE));
    main_.UpdateCommandStates(true);
    if (TMainFrame* frame = main_.Frame())
        main_.EditCommands()->SetToolBarEnabled(frame->ToolBar(QStringLiteral("TbZoom")), true);
}

} // namespace zor::app
