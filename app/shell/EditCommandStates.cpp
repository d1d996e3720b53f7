/*
 * Sets which menu items, tool bars and context items of the main window are enabled or shown, from
 * whether a drawing is open and what the current control has selected. It also installs the idle
 * update handlers of the undo and redo commands, the ruled commands and the parts-list commands.
 * UpdateCommandStates first sets whole item lists, then the per-selection items, and ends with
 * UpdateRuledStates so that the table's rules win over the lists. Items are looked up by name
 * through Item, and the state the rules read comes from FindState.
 */
#include "EditCommands.h"

#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"
#include "SelectionAccess.h"

#include "settings/CADInfo.h"

#include <QAction>
#include <QToolBar>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

// Cleared when no drawing is open; NNew and NOpen are among them and are turned back on right
// after.
constexpr const char* kFileItems[] = {"NNew",      "NOpen",  "NClose",    "NSave",         "NSaveAS",
                                      "NPageSetup", "NPrint", "NPrintPre", "NExportDiagram"};
// Items of the Edit, View and Insert menus that need a drawing; the actions
// among them are named with their items.
constexpr const char* kEditViewItems[] = {
    "NCut",          "NCopy",        "NPaste",  "NSelectPaste",    "NDelete", "NSelectAll", "NDuplication",
    "NRotate",       "NMirror",      "NAlign",  "NProperty",       "NFittoWindow", "NFittoPageWidth", "NZoomToFit",
    "NZoom",         "NRuler",       "NGrid",   "NAccessList",     "NPartsList",   "NImage",     "NDXFfile",
    "NText",         "NLine",        "Polygon1", "Polygon2"};
constexpr const char* kInsertToolWindowItems[] = {
    "NArrow", "NEllipse",   "NArc",      "NRectangle",   "NTriangle",  "NCheckcircuit", "NSymbolTool", "NGridSet",
    "NOriginSet", "NLayerSet", "NLanguageset", "NOption", "NHorizontal", "NVertical",     "NCascade"};
constexpr const char* kToolBars[] = {"TbStandard", "TbDrawing", "TbZoom", "TbRotate", "TbAlignment", "TbNudge", "TbLayout"};
// Enabled only while the current control has at least one element selected.
constexpr const char* kSelectionItems[] = {
    "NCut",           "NCopy",           "NDelete",         "NDuplication",     "NRotate",           "NMirror",
    "NAlign",         "NProperty",       "NRightMenuCopy",  "NRightMenuCut",    "NRightMenuDelete",  "NRightMenuShpae",
    "NRightMenuLables", "NRightMenuProperties", "TbtnCut",  "TbtnCopy",         "TbtnRotateLeft",    "TbtnRotateRight",
    "TbtnFilpVertical", "TbtnFilpHorizontal", "TbtnAligntop", "TbtnAlignmiddle", "TbtnAlignbottom", "TbtnAlignleft",
    "TbtnAligncenter", "TbtnAlignright", "TbtnNudgeUp",     "TbtnNudgeDown",    "TbtnNudgeLeft",     "TbtnNudgeRigth",
    "TbtnSpaceAcross", "TbtnSpaceDown",  "TbtnFront",       "TbtnBack",         "TbtnForward",       "TbtnBackward"};

// The selection kinds the context menu shows its items by.
enum TSelectionKind { skNone = 0, skOne = 1, skMany = 2, skGroup = 3, skGrid = 4 };

// A single selected geometry element holding more than one child counts as skGroup, and one
// holding a single child as skOne; any count above one is skMany, whatever the kinds.
TSelectionKind SelectionKind(IVecdraft* control) {
    if (!control)
        return skNone;
    com::ComPtr<vecdraft::IElements> selection = SelectionOf(*control);
    const std::int32_t count = CountOf(*selection.Get());
    if (count == 0)
        return skNone;
    if (count > 1)
        return skMany;
    com::ComPtr<vecdraft::IElement> element = ItemOf(*selection.Get(), 0);
    const vecdraft::TxElementType type = KindOf(*element.Get());
    if (type == vecdraft::etGrid)
        return skGrid;
    if (type == vecdraft::etGeometry && CountOf(*ChildrenOf(*element.Get()).Get()) > 1)
        return skGroup;
    return skOne;
}

// A null control reads as false, while a failing getter throws through Check instead of returning
// false.
bool ControlFlag(IVecdraft* control, com::HRESULT (IVecdraft::*get)(com::VARIANT_BOOL*)) {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    if (control)
        Check((control->*get)(&value));
    return value != com::VARIANT_FALSE;
}

} // namespace

// The tool bar must not be null; every action on it, separators included, takes the state.
void TEditCommands::SetToolBarEnabled(QToolBar* toolBar, bool enabled) {
    for (QAction* button : toolBar->actions())
        button->setEnabled(enabled);
}

void TEditCommands::UpdateCommandStates(bool noDrawing) {
    TMainFrame& frame = *main_.Frame();
    const auto set = [this](const auto& names, bool enabled) {
        for (const char* name : names)
            if (QAction* item = Item(QString::fromLatin1(name)))
                item->setEnabled(enabled);
    };
    const auto command = [this](const char* name) -> TCommand& { return Command(name); };
    // The property command is the property dialogs' own; its state is set when it is there.
    const auto property = [this](bool enabled) {
        if (TCommand* found = main_.Commands().Find(QStringLiteral("ActProperty")))
            found->SetEnabled(enabled);
    };
    // Null when there is no current drawing control, which SelectionKind and ControlFlag both
    // treat as nothing selected and flags off.
    IVecdraft* control = CurrentControl();
    // A failing control leaves the states it had; the counts still decide alignment and spacing.
    try {
        // Order matters in both branches: a later call overrides items that an earlier list also
        // named, as with NNew and NOpen here.
        if (noDrawing) {
            set(kFileItems, false);
            set(std::initializer_list<const char*>{"NNew", "NOpen"}, true);
            set(std::initializer_list<const char*>{"NUndo", "NRedo"}, false);
            set(kEditViewItems, false);
            property(false);
            command("actRuler").SetEnabled(false);
            // Item is dereferenced without a check here and in show below, so these names must
            // exist in the frame.
            Item(QStringLiteral("NToolBar"))->setEnabled(true);
            set(kInsertToolWindowItems, false);
            for (const char* bar : kToolBars)
                SetToolBarEnabled(frame.ToolBar(QString::fromLatin1(bar)), false);
            SetToolBarEnabled(frame.ToolBar(QStringLiteral("TbStruceure")), false);
            SetToolBarEnabled(frame.ToolBar(QStringLiteral("TbSnap")), false);
            set(std::initializer_list<const char*>{"TbtnNew", "TbtnOpen"}, true);
        } else {
            set(kFileItems, true);
            set(kEditViewItems, true);
            property(true);
            command("actRuler").SetEnabled(true);
            Item(QStringLiteral("NToolBar"))->setEnabled(true);
            set(kInsertToolWindowItems, true);
            for (const char* bar : kToolBars)
                SetToolBarEnabled(frame.ToolBar(QString::fromLatin1(bar)), true);
            SetToolBarEnabled(frame.ToolBar(QStringLiteral("TbSnap")), true);
            const TSelectionKind kind = SelectionKind(control);
            const auto show = [this](std::initializer_list<const char*> names, bool visible) {
                for (const char* name : names)
                    Item(QString::fromLatin1(name))->setVisible(visible);
            };
            // With nothing selected the context menu offers the paste and insert items; with a
            // selection it offers the edit items instead.
            show({"NPrevAction", "Select1", "ConnectLine1", "NRightMenuPaste", "NInsert1"}, kind == skNone);
            show({"NRightMenuCut", "NRightMenuCopy", "NRightMenuDelete", "NRightMenuShpae", "NRightMenuProperties"},
                 kind != skNone);
            // Labels and diagram export show for skOne, skMany and skGroup, but not for a grid or
            // an empty selection; Group1 shows only for several elements and UnGroup1 only for a
            // group.
            show({"NRightMenuLables", "NExportDiagram2"}, kind == skOne || kind == skMany || kind == skGroup);
            show({"Group1"}, kind == skMany);
            show({"UnGroup1"}, kind == skGroup);
            // The parts-list export is shown only when the one selected element is a grid.
            command("ActExportPartsList").SetVisible(kind == skGrid);
            Item(QStringLiteral("NLabelConnectorCode"))
                ->setEnabled(TCADInfo(main_.DataFolder()).GetShowConnectorCodeType() == 0);
            Item(QStringLiteral("NUndo"))->setEnabled(ControlFlag(control, &IVecdraft::get_EnableUndo));
            Item(QStringLiteral("NRedo"))->setEnabled(ControlFlag(control, &IVecdraft::get_EnableRedo));
            // Set after the wider lists so that, for example, NCut follows the selection even
            // though kEditViewItems enabled it.
            const bool selection = SelectionCount(control) > 0;
            set(kSelectionItems, selection);
            property(selection);
        }
    } catch (const std::exception&) {
    }
    // The rules of the table come last: the lists above set some of their items.
    UpdateRuledStates(!noDrawing);
}

// The handlers installed here run each time the event loop goes idle; installing them again
// replaces the earlier ones.
void TEditCommands::CreateUpdateHandlers() {
    // Undo and redo follow the control; their buttons rest while the drawing
    // is previewed, and take that state each time, as the tool bar's own
    // state may have been set since.
    const auto history = [this](const char* name, const char* button, com::HRESULT (IVecdraft::*get)(com::VARIANT_BOOL*)) {
        // The menu command only stores Enabled, while the button command goes through SetEnabled
        // and then pushes that state onto each linked item.
        Command(name).OnUpdate = [this, get](TCommand& self) { self.Enabled = ControlFlag(CurrentControl(), get); };
        Command(button).OnUpdate = [this, get](TCommand& self) {
            self.SetEnabled(ControlFlag(CurrentControl(), get) && !PreviewShown());
            for (QAction* item : self.Items())
                if (item)
                    item->setEnabled(self.Enabled);
        };
    };
    history("ActUndo", "ActUndoButton", &IVecdraft::get_EnableUndo);
    history("ActRedo", "ActRedoButton", &IVecdraft::get_EnableRedo);
    // The table's rules at idle read the state found once before them; the
    // clipboard is read when it changes, not here.
    main_.Commands().OnUpdateRules = [this] { FindState(CurrentControl() && !PreviewShown()); };
    // Every row with needs gets a handler that reads state_ as FindState last left it.
    for (const TCommandRow& row : CommandRows())
        if (row.needs != cnNone)
            Command(row.id).OnUpdate = [this, needs = row.needs](TCommand& self) { self.Enabled = Allows(needs, state_); };
    // Enabled when the control has at least one parts-list grid and checked while that list is
    // shown; with no control the last states stay.
    Command("ActShowPartsList").OnUpdate = [this](TCommand& self) {
        IVecdraft* control = CurrentControl();
        if (!control)
            return;
        std::int32_t grids = 0;
        Check(control->get_ElementListGridCount(&grids));
        self.Enabled = grids > 0;
        self.Checked = ControlFlag(control, &IVecdraft::get_ElementListGridVisible);
    };
    // Does nothing at idle, so the visibility that UpdateCommandStates gave it by selection kind
    // stays.
    Command("ActExportPartsList").OnUpdate = [](TCommand&) {};
}

void TEditCommands::SymbolToolSelectionChange() {
    // All states are recomputed first. Then, when the symbol tool's control has nothing selected,
    // the select tool is checked again and the connection-point button is disabled; with no symbol
    // tool host the button is enabled.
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
