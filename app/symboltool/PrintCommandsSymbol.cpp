#include "PrintCommands.h"

#include "EditCommands.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include <QToolBar>

namespace zor::app {

// Not offered in the tool: the work-area drawing is previewed, the main
// window notes it, and the preview tool bar's close button ends it.
void TPrintCommands::ActPreviewExecute() {
    vecdraft::IVecdraft& control = main_.SymbolToolVecdraft()->Checked();
    Check(control.PrintPreview(com::VARIANT_TRUE, 0));
    main_.Frame()->ToolBar(QStringLiteral("TbPrintPer"))->show();
    main_.SetPreview(true);
    Check(control.put_EnabledEdit(com::VARIANT_FALSE));
    main_.UpdateCommandStates(true);
    main_.EditCommands()->SetToolBarEnabled(main_.Frame()->ToolBar(QStringLiteral("TbZoom")), true);
}

} // namespace zor::app
