/*
 * Edit commands of the drawing program that reach through the main window to its drawing windows:
 * the current tool, the span line type, preview state and whether Ungroup is allowed.
 */
#include "EditCommands.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "SelectionAccess.h"

#include "settings/CADInfo.h"

namespace zor::app {

void TEditCommands::SetCurrentTool(int index) {
    const std::u16string name = GetToolName(index);
    // Every drawing window gets the tool by name, not only the active one.
    for (TFrmDrawCAD* window : main_.DrawingWindows())
        Check(window->Control().SetCurrTool(name));
}

void TEditCommands::ApplySpanLineType() {
    // A setting of 1 picks round spans and any other value picks crosses. The type goes to the
    // active window and, when it has a control, to the clipboard page.
    const auto type = TCADInfo(main_.DataFolder()).GetSpanLineType() == 1 ? vecdraft::tslRoundness : vecdraft::tslCross;
    if (TFrmDrawCAD* window = main_.ActiveDrawingWindow())
        Check(window->Control().put_SpanLineType(type));
    if (TDrawingHost* clipboard = main_.Vecdraft1(); clipboard && clipboard->Control())
        Check(clipboard->Control()->put_SpanLineType(type));
}

bool TEditCommands::PreviewShown() const {
    const TFrmDrawCAD* window = main_.ActiveDrawingWindow();
    return window && window->Preview();
}

bool TEditCommands::UngroupEnabled(vecdraft::IVecdraft* control) const {
    // No selection gives false. One item allows ungrouping only when its kind is not etElement.
    // Two or more always allow it.
    const std::int32_t count = SelectionCount(control);
    // A symbol is one piece.
    return count == 1 ? KindOf(*ItemOf(*SelectionOf(*control).Get(), 0).Get()) != vecdraft::etElement : count > 1;
}

} // namespace zor::app
