/*
 * Bodies of TEditCommands and TPrintCommands members that forward to the workspace, or read its
 * settings and program, at each call.
 */
#include "CommandWorkspace.h"
#include "EditCommands.h"
#include "PrintCommands.h"
#include "Program.h"
#include "SelectionAccess.h"

#include "settings/CADInfo.h"

// The commands' steps that differ between the programs, asked of the main
// window's program.
namespace zor::app {

void TEditCommands::SetCurrentTool(int index) {
    main_.SetCurrentTool(GetToolName(index));
}

void TEditCommands::ApplySpanLineType() {
    // Read from the data folder's settings on each call: a span line type of 1 selects
    // tslRoundness, any other value tslCross.
    const auto type = TCADInfo(main_.DataFolder()).GetSpanLineType() == 1 ? vecdraft::tslRoundness : vecdraft::tslCross;
    main_.SetSpanLineType(type);
}

bool TEditCommands::PreviewShown() const {
    return main_.Preview();
}

bool TEditCommands::UngroupEnabled(vecdraft::IVecdraft* control) const {
    const std::int32_t count = SelectionCount(control);
    if (!main_.Program().SymbolIsOnePiece())
        return count > 0;
    // With one-piece symbols, a single selected item can be ungrouped only when it is not a plain
    // element; two or more always can, and none never can.
    return count == 1 ? KindOf(*ItemOf(*SelectionOf(*control).Get(), 0).Get()) != vecdraft::etElement : count > 1;
}

void TPrintCommands::ActPreviewExecute() {
    main_.PreviewDrawing();
}

} // namespace zor::app
