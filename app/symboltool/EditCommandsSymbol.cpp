#include "EditCommands.h"
#include "FrmMain.h"
#include "SelectionAccess.h"

#include "settings/CADInfo.h"

namespace zor::app {

void TEditCommands::SetCurrentTool(int index) {
    if (TDrawingHost* tool = main_.SymbolToolVecdraft())
        Check(tool->Checked().SetCurrTool(GetToolName(index)));
}

// The clipboard page keeps its own.
void TEditCommands::ApplySpanLineType() {
    const auto type = TCADInfo(main_.DataFolder()).GetSpanLineType() == 1 ? vecdraft::tslRoundness : vecdraft::tslCross;
    if (TDrawingHost* tool = main_.SymbolToolVecdraft())
        Check(tool->Checked().put_SpanLineType(type));
}

bool TEditCommands::PreviewShown() const {
    return main_.Preview();
}

// A symbol being drawn is taken apart again.
bool TEditCommands::UngroupEnabled(vecdraft::IVecdraft* control) const {
    return SelectionCount(control) > 0;
}

} // namespace zor::app
