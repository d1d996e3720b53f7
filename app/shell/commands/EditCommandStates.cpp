#include "EditCommands.h"

#include "CommandWorkspace.h"
#include "Commands.h"
#include "SelectionAccess.h"

#include <QAction>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

// The kind of selection the items are shown by.
std::uint8_t SelectionKind(IVecdraft* control) {
    if (!control)
        return ipWithNone;
    com::ComPtr<vecdraft::IElements> selection = SelectionOf(*control);
    const std::int32_t count = CountOf(*selection.Get());
    if (count == 0)
        return ipWithNone;
    if (count > 1)
        return ipWithMany;
    com::ComPtr<vecdraft::IElement> element = ItemOf(*selection.Get(), 0);
    const vecdraft::TxElementType type = KindOf(*element.Get());
    if (type == vecdraft::etGrid)
        return ipWithGrid;
    if (type == vecdraft::etGeometry && CountOf(*ChildrenOf(*element.Get()).Get()) > 1)
        return ipWithGroup;
    return ipWithOne;
}

bool ControlFlag(IVecdraft* control, com::HRESULT (IVecdraft::*get)(com::VARIANT_BOOL*)) {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    if (control)
        Check((control->*get)(&value));
    return value != com::VARIANT_FALSE;
}

} // namespace

void TEditCommands::UpdateCommandStates(bool noDrawing, bool tool) {
    open_ = !noDrawing;
    // A failing control leaves the states it had; the counts still decide alignment and spacing.
    bool failed = false;
    if (!noDrawing) {
        try {
            ShowBySelection(SelectionKind(CurrentControl()));
        } catch (const std::exception&) {
            failed = true;
        }
    }
    // Every row's rule comes last: the change may have set some of their items.
    UpdateRuledStates(!noDrawing, !failed, false, tool);
}

void TEditCommands::ShowBySelection(std::uint8_t kind) const {
    ForEachPlace(ContextFrame(), [this, kind](const TFramePlace& place) {
        if (place.flags & ipWithAny)
            if (QAction* item = Item(QString::fromLatin1(place.name)))
                item->setVisible(place.flags & kind);
    });
}

void TEditCommands::FindState(bool drawing) {
    state_ = TCommandState();
    state_.drawing = drawing;
    state_.picture = picture_;
    state_.open = open_;
    state_.previewed = PreviewShown();
    IVecdraft* control = CurrentControl();
    // A failing control counts as nothing selected, nothing to undo.
    try {
        state_.selected = SelectionCount(control);
        state_.ungroup = UngroupEnabled(control);
    } catch (const std::exception&) {
    }
    try {
        state_.undo = ControlFlag(control, &IVecdraft::get_EnableUndo);
        state_.redo = ControlFlag(control, &IVecdraft::get_EnableRedo);
    } catch (const std::exception&) {
    }
    // A failing control leaves the parts list's command as it was.
    if (control)
        try {
            std::int32_t grids = 0;
            Check(control->get_ElementListGridCount(&grids));
            state_.grid = grids > 0;
        } catch (const std::exception&) {
        }
}

void TEditCommands::FindIdleState() {
    state_.idle = true;
    FindSettingChecks();
    IVecdraft* control = CurrentControl();
    if (!control)
        return;
    try {
        state_.checked[ckPartsList] = ControlFlag(control, &IVecdraft::get_ElementListGridVisible);
    } catch (const std::exception&) {
    }
}

void TEditCommands::ApplyRules(bool change) {
    for (const auto& [command, row] : ruled_)
        ApplyCommandRule(*command, *row, state_, change);
}

void TEditCommands::CreateUpdateHandlers() {
    for (const TCommandRow& row : CommandRows())
        if (row.needs != cnNone || row.check != ckNone)
            ruled_.emplace_back(&Command(row.id), &row);
    // The idle update finds the state once, then applies every ruled row to
    // it; the clipboard is read when it changes, not here.
    main_.Commands().OnUpdateRules = [this] {
        FindState(CurrentControl() && !PreviewShown());
        FindIdleState();
        ApplyRules(false);
    };
}

void TEditCommands::SymbolToolSelectionChange() {
    UpdateCommandStates(false, true);
    TDrawingHost* tool = main_.SymbolToolVecdraft();
    if (tool && SelectionCount(tool->Control()) == 0)
        CheckSelectTool();
}

} // namespace zor::app
