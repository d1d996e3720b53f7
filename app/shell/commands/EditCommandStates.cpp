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

void TEditCommands::UpdateCommandStates(bool noDrawing) {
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
    UpdateRuledStates(!noDrawing, !failed);
}

void TEditCommands::ShowBySelection(std::uint8_t kind) const {
    ForEachPlace(ContextFrame(), [this, kind](const TFramePlace& place) {
        if (place.flags & ipWithAny)
            if (QAction* item = Item(QString::fromLatin1(place.name)))
                item->setVisible(place.flags & kind);
    });
}

void TEditCommands::FindState(bool drawing) {
    state_ = {.drawing = drawing, .picture = picture_, .open = open_, .previewed = PreviewShown(), .clipboard = std::nullopt};
    // A failing control counts as nothing selected.
    try {
        IVecdraft* control = CurrentControl();
        state_.selected = SelectionCount(control);
        state_.ungroup = UngroupEnabled(control);
        state_.undo = ControlFlag(control, &IVecdraft::get_EnableUndo);
        state_.redo = ControlFlag(control, &IVecdraft::get_EnableRedo);
    } catch (const std::exception&) {
    }
}

void TEditCommands::CreateUpdateHandlers() {
    // Undo and redo follow the control, their menu items on each change.
    const auto history = [this](const char* name, com::HRESULT (IVecdraft::*get)(com::VARIANT_BOOL*)) {
        Command(name).OnUpdate = [this, get](TCommand& self) { self.Enabled = ControlFlag(CurrentControl(), get); };
    };
    history("ActUndo", &IVecdraft::get_EnableUndo);
    history("ActRedo", &IVecdraft::get_EnableRedo);
    // The idle update finds the state once, then each ruled command applies
    // its row's rule to it; the clipboard is read when it changes, not here.
    main_.Commands().OnUpdateRules = [this] { FindState(CurrentControl() && !PreviewShown()); };
    for (const TCommandRow& row : CommandRows())
        if (row.needs != cnNone && !(row.needs & cnOnChange))
            Command(row.id).OnUpdate = [this, &row](TCommand& self) { ApplyCommandRule(self, row, state_, false); };
    Command("ActShowPartsList").OnUpdate = [this](TCommand& self) {
        IVecdraft* control = CurrentControl();
        if (!control)
            return;
        std::int32_t grids = 0;
        Check(control->get_ElementListGridCount(&grids));
        self.Enabled = grids > 0;
        self.Checked = ControlFlag(control, &IVecdraft::get_ElementListGridVisible);
    };
    Command("ActExportPartsList").OnUpdate = [](TCommand&) {};
}

void TEditCommands::SymbolToolSelectionChange() {
    UpdateCommandStates(false);
    TDrawingHost* tool = main_.SymbolToolVecdraft();
    QAction* point = Item(QStringLiteral("TbtnConectionPoint"));
    if (tool && SelectionCount(tool->Control()) == 0) {
        CheckSelectTool();
        point->setEnabled(false);
    } else {
        point->setEnabled(true);
    }
}

} // namespace zor::app
