/*
 * Builds the main window's edit commands from tables, where each row becomes a named TCommand with
 * a caption, keys and an OnExecute that calls the current drawing control. Each command is then
 * linked to the menu, toolbar and context items its row names. Command finds a name in the main
 * window's command list or adds it, so every creator that names the same command shares one
 * object. LinkItems resolves each item name through Item, which looks at context items, then frame
 * actions, then submenu headings. The constructor runs the creators and connects the clipboard and
 * the symbol tool's selection to handlers wrapped in Guarded.
 */
#include "EditCommands.h"

#include "SelectionAccess.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace zor::app {

using vecdraft::IVecdraft;

namespace {

using TCall = void (*)(IVecdraft&);

// A command that calls members of the current control and nothing else.
// Items: the menu items, buttons and context items that show it; the first
// carries the shortcut. Pastes: the call adds the clipboard's elements.
struct TOneMember {
    const char* name;
    const char* caption;
    const char* shortCut;
    const char* items;
    // Each table lambda captures nothing, so it converts to this plain function pointer, and that
    // conversion lets kOneMember stay constexpr.
    TCall call;
    // When set, OnExecute keeps a TCodeBatch open on the control's window for the call, so codes
    // for all the pasted elements come from one reading of the drawing.
    bool pastes = false;
};

void Align(IVecdraft& control, vecdraft::TxAlignElement align) {
    Check(control.AlignElement(align));
}

// front picks BringToFront or SendToBack. all is true for Bring to Front and Send to Back, and
// false for Bring Forward and Send Backward in the table.
void ToFrontOrBack(IVecdraft& control, bool front, bool all) {
    com::ComPtr<vecdraft::IElements> selection = SelectionOf(control);
    const com::VARIANT_BOOL value = all ? com::VARIANT_TRUE : com::VARIANT_FALSE;
    Check(front ? selection->BringToFront(value) : selection->SendToBack(value));
}

// shortCut is split by QKeySequence::listFromString on "; ". For example, "Ctrl+R; Ctrl+Y;
// Ctrl+Shift+Z" gives Ctrl+R as ShortCut and the other two as SecondaryShortCuts, while "" gives
// no keys at all.
constexpr TOneMember kOneMember[] = {
    // Beside their own keys, undo and redo answer the platform's usual ones.
    {"ActUndo", "Undo", "Ctrl+U; Ctrl+Z", "NUndo,BtnUnDo", [](IVecdraft& c) { Check(c.Undo()); }},
    {"ActRedo", "Redo", "Ctrl+R; Ctrl+Y; Ctrl+Shift+Z", "NRedo,BtnReDo", [](IVecdraft& c) { Check(c.Redo()); }},
    {"ActCut", "Cut", "Ctrl+X", "NCut,TbtnCut,NRightMenuCut,Cut1",
     [](IVecdraft& c) {
         // Copy runs before Delete because Delete removes the selection that Copy reads.
         Check(c.Copy());
         Check(c.Delete());
     }},
    {"ActselectivityPaste", "Selectivity Paste", "", "NSelectPaste", [](IVecdraft& c) { Check(c.Paste(com::VARIANT_TRUE)); }, true},
    {"ActDel", "Del", "Delete", "NDelete,NRightMenuDelete,Delete3", [](IVecdraft& c) { Check(c.Delete()); }},
    {"ActSelectAll", "Select All", "Ctrl+A", "NSelectAll", [](IVecdraft& c) { Check(c.SelectAll()); }},
    {"ActDuplication", "Duplication", "", "NDuplication",
     [](IVecdraft& c) {
         // Duplication goes through the clipboard: it copies, then pastes with VARIANT_FALSE,
         // where Selectivity Paste passes VARIANT_TRUE. It is marked as pasting, so the batch
         // covers the new elements.
         Check(c.Copy());
         Check(c.Paste(com::VARIANT_FALSE));
     },
     true},
    {"ActGroup", "Group", "", "TbtnGroup,Group1", [](IVecdraft& c) { Check(c.Combination()); }},
    {"ActUnGroup", "UnGroup", "", "TbtnUnGroup,UnGroup1", [](IVecdraft& c) { Check(c.UnCombination(0)); }},
    {"ActRotate90", "90", "", "NRotate90,NRightMenuRotate90", [](IVecdraft& c) { Check(c.Rotate(90.0)); }},
    {"ActRotate180", "180", "", "NRotate180,NRightMenuRotate180", [](IVecdraft& c) { Check(c.Rotate(180.0)); }},
    {"ActRotate270", "270", "", "NRotate270,NRightMenuRotate270", [](IVecdraft& c) { Check(c.Rotate(270.0)); }},
    {"ActRotateLeft", "Rotate Left", "", "TbtnRotateLeft", [](IVecdraft& c) { Check(c.Rotate(90.0)); }},
    {"ActRotateRight", "Rotate Right", "", "TbtnRotateRight", [](IVecdraft& c) { Check(c.Rotate(-90.0)); }},
    // The context menu's mirror items are crossed over.
    {"ActFilpVertical", "Vertical Mirror", "", "NMirrorVertical,TbtnFilpVertical,NRightMenuFilpHorizontal",
     [](IVecdraft& c) { Check(c.Mirror(1, 0)); }},
    {"ActFilpHorizontal", "Horizontal Mirror", "", "NMirrorHorizontal,TbtnFilpHorizontal,NRightMenuFilpvertical",
     [](IVecdraft& c) { Check(c.Mirror(0, 1)); }},
    {"ActAligntop", "Align top", "", "NAligntop,TbtnAligntop", [](IVecdraft& c) { Align(c, vecdraft::aeTop); }},
    {"ActAlignmiddle", "Align middle", "", "NAlignmiddle,TbtnAlignmiddle",
     [](IVecdraft& c) { Align(c, vecdraft::aeVerticalClient); }},
    {"ActAlignbottom", "Align bottom", "", "NAlignbottom,TbtnAlignbottom", [](IVecdraft& c) { Align(c, vecdraft::aeBottom); }},
    {"ActAlignleft", "Align left", "", "NAlignleft,TbtnAlignleft", [](IVecdraft& c) { Align(c, vecdraft::aeLeft); }},
    {"ActAligncenter", "Align center", "", "NAligncenter,TbtnAligncenter",
     [](IVecdraft& c) { Align(c, vecdraft::aeHorizontalClient); }},
    {"ActAlignright", "Align right", "", "NAlignright,TbtnAlignright", [](IVecdraft& c) { Align(c, vecdraft::aeRight); }},
    {"ActSpaceequallyH", "Space equally across", "", "TbtnSpaceAcross", [](IVecdraft& c) { Check(c.SpaceElement(0)); }},
    {"ActSpaceequallyV", "Space equally down", "", "TbtnSpaceDown", [](IVecdraft& c) { Check(c.SpaceElement(1)); }},
    {"ActSamewidth", "Same width", "", "NRightMenuSamewidth", [](IVecdraft& c) { Check(c.SameSize(vecdraft::ssWidth)); }},
    {"ActSameheight", "Same height", "", "NRightMenuSameheight", [](IVecdraft& c) { Check(c.SameSize(vecdraft::ssHeight)); }},
    {"ActSamesize", "Same size", "", "NRightMenuSamesize",
     [](IVecdraft& c) {
         // Same size is two separate calls, width first and then height.
         Check(c.SameSize(vecdraft::ssWidth));
         Check(c.SameSize(vecdraft::ssHeight));
     }},
    {"ActFront", "Bring to Front", "", "TbtnFront,NRightMenuFront", [](IVecdraft& c) { ToFrontOrBack(c, true, true); }},
    {"ActBack", "Send to Back", "", "TbtnBack,NRightMenuBack", [](IVecdraft& c) { ToFrontOrBack(c, false, true); }},
    {"ActForward", "Bring Forward", "", "TbtnForward,NRightMenuForward", [](IVecdraft& c) { ToFrontOrBack(c, true, false); }},
    {"ActBackward", "Send Backward", "", "TbtnBackward,NRightMenuBackward",
     [](IVecdraft& c) { ToFrontOrBack(c, false, false); }},
    {"ActZoomTo100", "1:1", "", "TbtnZoomTo100", [](IVecdraft& c) { Check(c.put_DisplayScale(1.0)); }},
    {"ActZoomIn", "Zoom In", "", "TbtnZoomIn", [](IVecdraft& c) { Check(c.Zoom(com::VARIANT_FALSE)); }},
    {"ActZoomOut", "Zoom Out", "", "TbtnZoomOut", [](IVecdraft& c) { Check(c.Zoom(com::VARIANT_TRUE)); }},
    {"ActZoomToFit", "Zoom To Fit", "", "NFittoWindow,TbtnZoomToFit", [](IVecdraft& c) { Check(c.Fit()); }},
    {"ActZoomToPageWidth", "Zoom To Page Width", "", "NFittoPageWidth", [](IVecdraft& c) { Check(c.FitTo(vecdraft::faPageWidth)); }},
    {"ActZoomToSelection", "Zoom To Selection", "", "NZoomToFit", [](IVecdraft& c) { Check(c.FitTo(vecdraft::faSelection)); }},
};

// Nudges move by one world unit, Y upwards.
struct TNudge {
    const char* name;
    const char* caption;
    const char* items;
    // Offsets handed to Inching, with z always 0.
    double x, y;
};
constexpr TNudge kNudges[] = {
    {"ActNudgeup", "Nudge up", "TbtnNudgeUp", 0, 1},
    {"ActNudgedown", "Nudge down", "TbtnNudgeDown", 0, -1},
    {"ActNudgeleft", "Nudge left", "TbtnNudgeLeft", -1, 0},
    {"ActNudgeRight", "Nudge right", "TbtnNudgeRigth", 1, 0},
};

// Menu and submenu headings: they run nothing and stay enabled.
constexpr const char* kHeadings[] = {"actFile",       "actEdit",   "actView",   "actInsert",          "actTool",
                                     "actWindow",     "actHelp",   "actExportDiagram", "ActExportPartsList", "actRotate",
                                     "actMirror",     "actAlign",  "actAlignHorizontal", "actAlignVertical", "actZoomTo",
                                     "actToolBar",    "actShape"};

// A menu shows an item's first key only: an item with more names them all
// after its caption, whichever caption a language gives it.
void SetShortCuts(QAction& item, const TCommand& command) {
    QList<QKeySequence> keys{command.ShortCut};
    keys += command.SecondaryShortCuts;
    item.setShortcuts(keys);
    // With a single key, Qt's own shortcut text is enough, so the caption is left alone.
    if (keys.size() < 2)
        return;
    QStringList names;
    for (const QKeySequence& key : keys)
        names << key.toString(QKeySequence::NativeText);
    const QString shown = u'\t' + names.join(QStringLiteral(", "));
    // The tab test keeps the key list from being added twice, including when setText itself emits
    // changed again.
    const auto show = [action = &item, shown] {
        if (!action->text().contains(u'\t'))
            action->setText(action->text() + shown);
    };
    show();
    // A new caption, such as one set for another language, fires changed and gets the keys added
    // back. The item is the connection's context, so the connection goes away with the item.
    QObject::connect(&item, &QAction::changed, &item, show);
}

} // namespace

// The object is parented to the main window, which owns it. Context menus are made before every
// creator that calls LinkItems, because LinkItems drops any item name that Item cannot resolve
// yet.
TEditCommands::TEditCommands(TFrmMain& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("EditCommands"));
    CreateContextMenus();
    CreateOneMemberCommands();
    CreateToolCommands();
    CreateLabelCommands();
    CreateViewCommands();
    CreateWindowCommands();
    CreateUpdateHandlers();
    // A copy here or in another program changes what Paste can do at once.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { Guarded([this] { UpdatePasteState(CurrentControl() != nullptr); }); });
    // ActExportPartsList already exists as a heading from kHeadings, so Command finds that object
    // here and it gains its two items.
    LinkItems(Command("ActExportPartsList"), "NExportpartslist,NExportpartslist1");
    // Without a symbol tool host, nothing is connected. With one, this assignment replaces any
    // earlier OnSelectionChange handler.
    if (TDrawingHost* tool = main_.SymbolToolVecdraft())
        tool->Events().OnSelectionChange = [this] { Guarded([this] { SymbolToolSelectionChange(); }); };
}

// Names are Latin-1 table strings. A name that is not found is added empty, so callers always get
// back a live reference.
TCommand& TEditCommands::Command(const char* name) {
    const QString key = QString::fromLatin1(name);
    if (TCommand* command = main_.Commands().Find(key))
        return *command;
    return main_.Commands().Add(key);
}

IVecdraft* TEditCommands::CurrentControl() const {
    // controlSource_, when set, replaces the main window's choice. Either one may give null when
    // no drawing is open.
    return controlSource_ ? controlSource_() : main_.CurrentDrawingControl();
}

// Searches linearly by control address and gives null when no drawing window holds the control.
TFrmDrawCAD* TEditCommands::WindowOf(const IVecdraft* control) const {
    for (TFrmDrawCAD* window : main_.DrawingWindows())
        if (&window->Control() == control)
            return window;
    return nullptr;
}

QAction* TEditCommands::Item(const QString& name) const {
    if (QAction* item = contextItems_.value(name))
        return item;
    if (QAction* item = main_.Frame()->Action(name))
        return item;
    // A submenu is enabled and shown through its heading item.
    QMenu* menu = main_.Frame()->Menu(name);
    return menu ? menu->menuAction() : nullptr;
}

// Only the first item that resolves gets the shortcuts. For "NCut,TbtnCut,…", if NCut is not
// found, TbtnCut gets Ctrl+X instead. Names that do not resolve are skipped without any error.
void TEditCommands::LinkItems(TCommand& command, const char* items) {
    bool first = true;
    for (const QString& name : QString::fromLatin1(items).split(u',', Qt::SkipEmptyParts)) {
        QAction* item = Item(name);
        if (!item)
            continue;
        if (first && !command.ShortCut.isEmpty())
            SetShortCuts(*item, command);
        first = false;
        command.Link(item);
    }
}

void TEditCommands::CreateOneMemberCommands() {
    // Headings are created with no OnExecute, so Item-linked submenus have a command to enable
    // them.
    for (const char* heading : kHeadings)
        Command(heading);
    for (const TOneMember& entry : kOneMember) {
        TCommand& command = Command(entry.name);
        command.Caption = QString::fromLatin1(entry.caption);
        QList<QKeySequence> keys = QKeySequence::listFromString(QString::fromLatin1(entry.shortCut));
        if (!keys.isEmpty())
            command.ShortCut = keys.takeFirst();
        command.SecondaryShortCuts = keys;
        // call and pastes are captured by value from the table row. The control is read at run
        // time, and the lambda does nothing when there is none.
        command.OnExecute = [this, call = entry.call, pastes = entry.pastes] {
            if (IVecdraft* control = CurrentControl()) {
                // The batch lives until the end of the block, so it covers exactly one call.
                const TFrmDrawCAD::TCodeBatch batch(pastes ? WindowOf(control) : nullptr);
                call(*control);
            }
        };
        LinkItems(command, entry.items);
    }
    for (const TNudge& entry : kNudges) {
        TCommand& command = Command(entry.name);
        command.Caption = QString::fromLatin1(entry.caption);
        command.OnExecute = [this, entry] {
            if (IVecdraft* control = CurrentControl()) {
                // nudge_ is a member and is overwritten on each nudge before Inching reads it.
                nudge_ = {entry.x, entry.y, 0};
                Check(control->Inching(nudge_));
            }
        };
        LinkItems(command, entry.items);
    }
    // Copy and Paste need more than one member call, so they run ActCopyExecute and
    // ActPasteExecute instead of a table row.
    TCommand& copy = Command("ActCopy");
    copy.ShortCut = QKeySequence(QStringLiteral("Ctrl+C"));
    copy.OnExecute = [this] { ActCopyExecute(); };
    LinkItems(copy, "NCopy,TbtnCopy,NRightMenuCopy,Copy1");
    TCommand& paste = Command("ActPaste");
    paste.ShortCut = QKeySequence(QStringLiteral("Ctrl+V"));
    paste.OnExecute = [this] { ActPasteExecute(); };
    LinkItems(paste, "NPaste,TbtnPaste,NRightMenuPaste,Paste1");
}

} // namespace zor::app
