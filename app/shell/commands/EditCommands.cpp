/*
 * Builds the commands that act directly on the current drawing control: a table of commands that
 * each call one or two of its members, four nudges, and Copy and Paste, which go to their own
 * handlers. The constructor makes the context menus, links the command table's rows to their
 * items, creates each group of commands, and then installs the update handlers. Clipboard changes
 * and the symbol tool's selection changes are wired to the state updates. Each command looks up
 * the control only when it runs, so it does nothing while no control is current.
 */
#include "EditCommands.h"

#include "CodeBatch.h"
#include "CommandTable.h"
#include "CommandWorkspace.h"
#include "Commands.h"
#include "FrameParts.h"
#include "IDrawing.h"
#include "Program.h"
#include "SelectionAccess.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

using TCall = void (*)(IVecdraft&);

// A command that calls members of the current control and nothing else.
// Pastes: the call adds the clipboard's elements.
struct TOneMember {
    const char* name;
    TCall call;
    // When set, the call runs inside a TCodeBatch for the control's drawing window.
    bool pastes = false;
};

void Align(IVecdraft& control, vecdraft::TxAlignElement align) {
    Check(control.AlignElement(align));
}

// With all set, VARIANT_TRUE goes to BringToFront or SendToBack; Front and Back use it, while
// Forward and Backward pass VARIANT_FALSE.
void ToFrontOrBack(IVecdraft& control, bool front, bool all) {
    com::ComPtr<vecdraft::IElements> selection = SelectionOf(control);
    const com::VARIANT_BOOL value = all ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    Check(front ? selection->BringToFront(value) : selection->SendToBack(value));
}

constexpr TOneMember kOneMember[] = {
    {"ActUndo", [](IVecdraft& c) { Check(c.Undo()); }},
    {"ActRedo", [](IVecdraft& c) { Check(c.Redo()); }},
    {"ActCut",
     [](IVecdraft& c) {
         // Copy must come first: deleting first would leave nothing selected to copy.
         Check(c.Copy());
         Check(c.Delete());
     }},
    {"ActselectivityPaste", [](IVecdraft& c) { Check(c.Paste(com::VARIANT_TRUE)); }, true},
    {"ActDel", [](IVecdraft& c) { Check(c.Delete()); }},
    {"ActSelectAll", [](IVecdraft& c) { Check(c.SelectAll()); }},
    {"ActDuplication",
     [](IVecdraft& c) {
         // This pastes with VARIANT_FALSE, where selectivity paste passes VARIANT_TRUE; because it
         // pastes, the entry is marked so that it runs in a code batch.
         Check(c.Copy());
         Check(c.Paste(com::VARIANT_FALSE));
     },
     true},
    {"ActGroup", [](IVecdraft& c) { Check(c.Combination()); }},
    {"ActUnGroup", [](IVecdraft& c) { Check(c.UnCombination(0)); }},
    {"ActRotate90", [](IVecdraft& c) { Check(c.Rotate(90.0)); }},
    {"ActRotate180", [](IVecdraft& c) { Check(c.Rotate(180.0)); }},
    {"ActRotate270", [](IVecdraft& c) { Check(c.Rotate(270.0)); }},
    {"ActRotateLeft", [](IVecdraft& c) { Check(c.Rotate(90.0)); }},
    {"ActRotateRight", [](IVecdraft& c) { Check(c.Rotate(-90.0)); }},
    {"ActFilpVertical", [](IVecdraft& c) { Check(c.Mirror(1, 0)); }},
    {"ActFilpHorizontal", [](IVecdraft& c) { Check(c.Mirror(0, 1)); }},
    {"ActAligntop", [](IVecdraft& c) { Align(c, vecdraft::aeTop); }},
    {"ActAlignmiddle", [](IVecdraft& c) { Align(c, vecdraft::aeVerticalClient); }},
    {"ActAlignbottom", [](IVecdraft& c) { Align(c, vecdraft::aeBottom); }},
    {"ActAlignleft", [](IVecdraft& c) { Align(c, vecdraft::aeLeft); }},
    {"ActAligncenter", [](IVecdraft& c) { Align(c, vecdraft::aeHorizontalClient); }},
    {"ActAlignright", [](IVecdraft& c) { Align(c, vecdraft::aeRight); }},
    {"ActSpaceequallyH", [](IVecdraft& c) { Check(c.SpaceElement(0)); }},
    {"ActSpaceequallyV", [](IVecdraft& c) { Check(c.SpaceElement(1)); }},
    {"ActSamewidth", [](IVecdraft& c) { Check(c.SameSize(vecdraft::ssWidth)); }},
    {"ActSameheight", [](IVecdraft& c) { Check(c.SameSize(vecdraft::ssHeight)); }},
    {"ActSamesize",
     [](IVecdraft& c) {
         // Same size is two calls, width then height, each a separate call on the control.
         Check(c.SameSize(vecdraft::ssWidth));
         Check(c.SameSize(vecdraft::ssHeight));
     }},
    {"ActFront", [](IVecdraft& c) { ToFrontOrBack(c, true, true); }},
    {"ActBack", [](IVecdraft& c) { ToFrontOrBack(c, false, true); }},
    {"ActForward", [](IVecdraft& c) { ToFrontOrBack(c, true, false); }},
    {"ActBackward", [](IVecdraft& c) { ToFrontOrBack(c, false, false); }},
    {"ActZoomTo100", [](IVecdraft& c) { Check(c.put_DisplayScale(1.0)); }},
    {"ActZoomIn", [](IVecdraft& c) { Check(c.Zoom(com::VARIANT_FALSE)); }},
    {"ActZoomOut", [](IVecdraft& c) { Check(c.Zoom(com::VARIANT_TRUE)); }},
    {"ActZoomToFit", [](IVecdraft& c) { Check(c.Fit()); }},
    {"ActZoomToPageWidth", [](IVecdraft& c) { Check(c.FitTo(vecdraft::faPageWidth)); }},
    {"ActZoomToSelection", [](IVecdraft& c) { Check(c.FitTo(vecdraft::faSelection)); }},
};

// Nudges move by one world unit, Y upwards.
struct TNudge {
    const char* name;
    double x, y;
};
constexpr TNudge kNudges[] = {
    {"ActNudgeup", 0, 1},
    {"ActNudgedown", 0, -1},
    {"ActNudgeleft", -1, 0},
    {"ActNudgeRight", 1, 0},
};

} // namespace

// LinkCommandRows finds items through Item, which reads contextItems_, so the context menus must
// exist before it runs.
TEditCommands::TEditCommands(ICommandWorkspace& main) : QObject(&main.Window()), main_(main) {
    setObjectName(QStringLiteral("EditCommands"));
    CreateContextMenus();
    LinkCommandRows(
        main_.Commands(), [this](const QString& name) { return Item(name); }, main_.Program().CommandProgram());
    CreateOneMemberCommands();
    CreateToolCommands();
    CreateLabelCommands();
    CreateViewCommands();
    CreateWindowCommands();
    CreateUpdateHandlers();
    // A copy here or in another program changes what Paste can do at once.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { Guarded([this] { UpdateRuledStates(CurrentControl() != nullptr); }); });
    // The symbol tool's drawing may be absent; then its selection changes have no handler. Guarded
    // wraps both handlers.
    if (TDrawingHost* tool = main_.SymbolToolVecdraft())
        tool->Events().OnSelectionChange = [this] { Guarded([this] { SymbolToolSelectionChange(); }); };
}

TCommand& TEditCommands::Command(const char* name) {
    // The command's name is read as Latin-1 and handed to the workspace command list's Add.
    return main_.Commands().Add(QString::fromLatin1(name));
}

IVecdraft* TEditCommands::CurrentControl() const {
    // A given source replaces the main window's control, so the commands act on whatever it
    // returns, null included.
    return controlSource_ ? controlSource_() : main_.CurrentDrawingControl();
}

IDrawing* TEditCommands::WindowOf(const IVecdraft* control) const {
    // The match is by address: the drawing whose Control() is this very object. With no match the
    // result is null, and a TCodeBatch then gets null.
    for (IDrawing* window : main_.Drawings())
        if (&window->Control() == control)
            return window;
    return nullptr;
}

QAction* TEditCommands::Item(const QString& name) const {
    // The lookup order is context-menu items, then frame actions, then frame submenus, so a
    // context item hides a frame action of the same name.
    if (QAction* item = contextItems_.value(name))
        return item;
    if (QAction* item = main_.FrameParts()->Action(name))
        return item;
    // A submenu is enabled and shown through its heading item.
    QMenu* menu = main_.FrameParts()->Menu(name);
    return menu ? menu->menuAction() : nullptr;
}

void TEditCommands::CreateOneMemberCommands() {
    for (const TOneMember& entry : kOneMember) {
        Command(entry.name).OnExecute = [this, call = entry.call, pastes = entry.pastes] {
            if (IVecdraft* control = CurrentControl()) {
                // The batch lives until the call returns; commands that do not paste get a null
                // window.
                const TCodeBatch batch(pastes ? WindowOf(control) : nullptr);
                call(*control);
            }
        };
    }
    for (const TNudge& entry : kNudges) {
        Command(entry.name).OnExecute = [this, entry] {
            if (IVecdraft* control = CurrentControl()) {
                // The step is kept in nudge_ before the call; for example, ActNudgeleft gives {-1,
                // 0, 0}, with z always 0.
                nudge_ = {entry.x, entry.y, 0};
                Check(control->Inching(nudge_));
            }
        };
    }
    // Copy and Paste have their own handlers, which keep the label state and number the pasted
    // symbols.
    Command("ActCopy").OnExecute = [this] { ActCopyExecute(); };
    Command("ActPaste").OnExecute = [this] { ActPasteExecute(); };
}

} // namespace zor::app
