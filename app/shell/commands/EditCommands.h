#pragma once

#include "CommandTable.h"

#include "typelib/VecdraftControl.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace zor::app {

class ICommandWorkspace;
class IDrawing;
class TCommand;

// The Edit, View, Insert and Window commands, the drawing tools, the two
// context menus, and which commands of the main window are available when.
// Commands act on the workspace's current drawing control.
class TEditCommands : public QObject {
public:
    // Needs the workspace's frame: its menus and buttons are what the
    // commands show on.
    explicit TEditCommands(ICommandWorkspace& main);

    // The name SetCurrTool knows for a tool command's tag; the select tool
    // for any tag outside the fifteen.
    static std::u16string GetToolName(int index);
    // The tool on the program's drawings: every drawing window's control in
    // the drawing program, the work area's in the symbol tool.
    void SetCurrentTool(int index);
    // The last tool chosen other than the select and connector-line tools.
    TCommand* PreviousTool() const { return previousTool_; }

    // Enables and shows the commands by whether a drawing is open and what
    // the current control has selected; with tool, by what the symbol tool's
    // work area has selected too.
    void UpdateCommandStates(bool noDrawing, bool tool = false);
    // What the context menus do as they open.
    void PopupMenu1Popup();
    void PopupMenu2Popup();
    // Reads the clipboard, finds the state once and enables every command of
    // the table that has an idle rule, with all its items, buttons and keys:
    // Paste on a drawing while the clipboard holds a picture, the alignments
    // for a selection of two. Drawing: whether a drawing is there to work on.
    // Change: after a drawing opened, closed, was previewed or changed its
    // selection, the items of the rows ruled on a change follow too, and with
    // tool those ruled by the symbol tool's selection. Clipboard: as the
    // clipboard page's context menu opens, its rows follow that page's
    // selection.
    void UpdateRuledStates(bool drawing, bool change = false, bool clipboard = false, bool tool = false);
    // The symbol tool's control reports a selection change.
    void SymbolToolSelectionChange();

    // "ShowConnectorCodeType" of CAD.ini on every element of the current control.
    void ApplyConnectorCodeVisibility();
    static void SetElementConnectorCode(bool show, vecdraft::IElement& element);
    void UpdateSpanLineButtons();
    // CAD.ini's span line type on the program's drawings.
    void ApplySpanLineType();
    // Whether undo and redo's buttons rest for a print preview.
    bool PreviewShown() const;
    // Whether Ungroup is offered for control's selection.
    bool UngroupEnabled(vecdraft::IVecdraft* control) const;

    // A drawing window's view opens the drawing windows' context menu.
    void AttachDrawingWindow(IDrawing& window);
    QMenu* PopupMenu1() const { return popupMenu1_; }
    QMenu* PopupMenu2() const { return popupMenu2_; }
    // A menu item, button or context-menu item by its name; null when none.
    QAction* Item(const QString& name) const;
    bool CopiedLabelState() const { return copiedLabelState_; }

    // The control the commands act on: the main window's current one,
    // unless a source was given in its place (a recording control in tests).
    vecdraft::IVecdraft* CurrentControl() const;
    void SetControlSource(std::function<vecdraft::IVecdraft*()> source) { controlSource_ = std::move(source); }

private:
    void CreateContextMenus();
    // The context menus' own places: their headings and separators.
    static std::span<const TFramePlace> ContextFrame();
    // Shows the items ruled by what the drawing has selected, for that kind.
    void ShowBySelection(std::uint8_t kind) const;
    void CreateOneMemberCommands();
    void CreateToolCommands();
    void CreateLabelCommands();
    void CreateViewCommands();
    void CreateWindowCommands();
    void CreateUpdateHandlers();
    // Finds the state the rules test, once per update.
    void FindState(bool drawing);
    // What only the idle update finds: the parts lists, the settings' check marks.
    void FindIdleState();
    void FindSettingChecks();
    // Every ruled row of the table on its command, as a change or the idle update finds the state.
    void ApplyRules(bool change);
    TCommand& Command(const char* name);
    void ActCopyExecute();
    void ActPasteExecute();
    // Pastes and numbers the pasted symbols; false when nothing was pasted.
    bool PasteAndNumber(vecdraft::IVecdraft& control, std::int32_t before);
    void ActSelectToolExecute(TCommand& tool);
    // The active drawing's name of the standard property a Labels item shows.
    QString LabelProperty(const char* item) const;
    void SetSelectionLabels(const QString& property, bool show);
    void CheckSelectTool();
    // The drawing whose control it is; null for the clipboard page's.
    IDrawing* WindowOf(const vecdraft::IVecdraft* control) const;

    ICommandWorkspace& main_;
    QMenu* popupMenu1_ = nullptr;
    QMenu* popupMenu2_ = nullptr;
    QHash<QString, QAction*> contextItems_;
    QPointer<TCommand> previousTool_;
    vecdraft::TxCADPoint nudge_{};
    bool copiedLabelState_ = false;
    // Whether the clipboard held a picture when last read: the idle update
    // leaves the clipboard alone.
    bool picture_ = false;
    // Whether a drawing was there to work on at the last change.
    bool open_ = false;
    TCommandState state_;
    // The rows with a rule, each beside its command: found once, applied at each update.
    std::vector<std::pair<TCommand*, const TCommandRow*>> ruled_;
    std::function<vecdraft::IVecdraft*()> controlSource_;
};

} // namespace zor::app
