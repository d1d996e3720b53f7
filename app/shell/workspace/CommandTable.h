#pragma once

#include "MenuPlaces.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

class QAction;

namespace zor::app {

class TCommand;
class TCommandList;

// The programs a command appears in, as bits.
enum TCommandPrograms : std::uint8_t {
    cpNone = 0,
    cpDrawing = 1,
    cpSymbolTool = 2,
    cpBoth = cpDrawing | cpSymbolTool,
};

// What a command needs to be enabled, as bits; cnNone leaves its state to
// the code that keeps it.
enum TCommandNeeds : std::uint16_t {
    cnNone = 0,
    // Found at each idle update, for the command and all its items.
    cnDrawing = 1,  // a drawing open, not previewed
    cnTwo = 2,      // two elements selected or more
    cnThree = 4,    // three or more
    cnUngroup = 8,  // a selection this program takes apart
    cnPicture = 16, // a picture on the clipboard
    cnUndo = 32,    // something to undo
    cnRedo = 64,    // something to redo
    // Found when a drawing opens, closes, is previewed or changes its
    // selection, for the items only: the command itself stays free to run,
    // as the preview's own buttons run Close and Print.
    cnOpen = 128,      // a drawing window open, not previewed
    cnPreviewed = 256, // with cnOpen: or the drawing previewed
    cnSelected = 512,  // an element selected or more; without cnOpen the
                       // items, shown only on a drawing, rest while none is open
    cnWhole = 1024,    // the command follows too, not its items alone
    cnCodes = 2048,    // the settings show connector codes element by element
    // Found as the symbol tool's work area changes its selection: there is
    // one; other changes leave it out of the rule.
    cnToolSelection = 8192,
    cnOnChange = cnOpen | cnPreviewed | cnSelected | cnWhole | cnCodes | cnToolSelection,
    // Found as the clipboard page's context menu opens, for the command and
    // all its items: an element selected on that page.
    cnClipboard = 4096,
    // Found as long as a drawing control is there: it holds a parts list.
    cnGrid = 16384,
    // Shown, never offered: nothing in the program enables it.
    cnNever = 32768,
    // The control's facts a row ruled on a change may name beside its change
    // bits: its items follow them on a change, as the command does at idle;
    // at idle the items take what changed in the command.
    cnCommandAtIdle = cnUndo | cnRedo | cnGrid,
};

// What a command's check mark shows, found at idle; ckNone leaves it to the
// code that keeps it.
enum TCommandCheck : std::uint8_t {
    ckNone,
    ckPartsList, // the drawing's parts lists are shown
    ckSnapToRuler,
    ckSnapToGrid,
    ckSnapToShape,
    ckSnapToShapeVertex,
    ckCount,
};

// What the rules are tested against, found once for each pass over the rows.
struct TCommandState {
    // Found by the idle update, not by a change or a context menu opening.
    bool idle = false;
    bool drawing = false;
    std::int32_t selected = 0;
    bool ungroup = false;
    bool picture = false;
    bool undo = false;
    bool redo = false;
    bool open = false;
    bool previewed = false;
    bool codes = false;
    // Only while the clipboard page's context menu opens.
    std::optional<bool> clipboard;
    // Only with a drawing control.
    std::optional<bool> grid;
    // Only as the symbol tool's work area changes its selection.
    std::optional<bool> toolSelection;
    // Each check mark's state, by TCommandCheck; none where it was not found.
    std::array<std::optional<bool>, ckCount> checked{};
};

// Where an item sits: the menu, submenu, tool bar or context menu holding it
// (its name), its place there (a parent's items sort by it; steps of ten
// leave room between them) and its caption, a button's hint. The languages'
// files give the other captions by the item's name.
struct TItemPlace {
    const char* parent = nullptr;
    std::int16_t order = 0;
    const char* caption = "";
    std::uint8_t flags = 0;
};

// One command of the main window: everything about it but its handler, which
// the command's own file sets by id. Items are menu items, buttons and
// context items, comma-separated; places say where the first of them sit, in
// the same order (an item without one is made elsewhere). The first item
// carries the keys (semicolon-separated; the first is the command's own, the
// others the platform's usual ones). Picture names the picture its items
// show: "zor-" ones were drawn for this program, the others are the icon
// theme's; a row that runs another command without one shows that command's.
// Needs is its enabled rule. A program the command does not appear in hides
// it with all its items; drawingItems are items that only the drawing
// program shows, of a command both programs have. Runs names the command
// whose handler this one runs: items that act as that command's do, under a
// rule of their own. Check says what the command's check mark shows.
struct TCommandRow {
    const char* id;
    const char* caption = "";
    const char* keys = "";
    const char* items = "";
    TItemPlace places[4] = {};
    const char* picture = "";
    std::uint16_t needs = cnNone;
    std::uint8_t programs = cpBoth;
    const char* drawingItems = "";
    const char* runs = "";
    std::uint8_t check = ckNone;
};

// Every command, in no particular order; ids are unique.
std::span<const TCommandRow> CommandRows();
// The row of that id; none when no row has it.
const TCommandRow* FindCommandRow(std::string_view id);

// Makes every row's command in commands, links the items that item finds
// (an item it does not find is passed over) and shows the row in program's
// way. The one place where items are bound to commands.
void LinkCommandRows(TCommandList& commands, const std::function<QAction*(const QString&)>& item, std::uint8_t program);

// Whether a command with those needs is enabled in that state; none when
// the rule leaves it as it is.
std::optional<bool> Allows(std::uint16_t needs, const TCommandState& state);

// Enables row's command by what the state allows: a row ruled at idle with
// the command and every item linked to it; with change, a row ruled on a
// change with its items only (with cnWhole, the command as well); at idle,
// such a row's command by the control's facts it names. Checks the command
// by what its check mark shows, where the state has it. A row without a rule
// is left alone.
void ApplyCommandRule(TCommand& command, const TCommandRow& row, const TCommandState& state, bool change);

} // namespace zor::app
