/*
 * Holds the fixed tables of the frame's menu places and tool bars, and hands them out as spans.
 * The menu list and the tool-button list are each built once by PlacedEntries. The menu list comes
 * from kMenuFrame under the root "MainMenu1". The tool-button list comes from each bar in
 * kToolBars, with no frame places. Both lists live in function-local statics, so the spans they
 * return stay valid for the rest of the program.
 */
#include "MainMenuTable.h"

#include <algorithm>
#include <iterator>

namespace zor::app {

namespace {

// The menus' own places, between the commands' items.
constexpr TFramePlace kMenuFrame[] = {
    {"MainMenu1", 10, "NFile", "&File"},
    {"NFile", 60, "N1", ""},
    {"NFile", 100, "N2", ""},
    {"NFile", 160, "test1", "test", ipHidden},
    {"NFile", 170, "NDrawPoint", "画连接点", ipHidden},
    {"NFile", 180, "NFileHistoryBegin", ""},
    {"NFile", 190, "NFileHistoryEnd", ""},
    {"MainMenu1", 20, "NEdit", "&Edit"},
    {"NEdit", 30, "NEditSeparator1", ""},
    {"NEdit", 110, "NEditSeparator2", ""},
    {"NEdit", 150, "N5", ""},
    {"MainMenu1", 30, "NView", "&View"},
    {"NView", 50, "N6", ""},
    {"NView", 80, "N7", ""},
    {"NView", 90, "NToolBar", "ToolBar"},
    {"MainMenu1", 40, "NInsert", "&Insert"},
    {"NInsert", 100, "N8", ""},
    {"MainMenu1", 50, "NTool", "&Tool"},
    {"NTool", 30, "N9", ""},
    {"MainMenu1", 60, "NWindow", "&Window"},
    {"NWindow", 40, "NFileOpenEnd", ""},
    {"MainMenu1", 70, "NHelp", "&Help"},
    {"NHelp", 50, "N10", ""},
};

// The last two bars have no View item and no show action, so LinkToolBarCommands skips them, and
// their false inLayout leaves them out of the layout file.
constexpr TToolBarEntry kToolBars[] = {
    {"TbStandard", "Standard", "Standard1", "actToolBarStandard", true},
    {"TbDrawing", "Drawing", "Drawing1", "actToolBarDrawing", true},
    {"TbZoom", "Zoom", "Zoom1", "actToolBarZoom", true},
    {"TbRotate", "Rotate", "Rotate1", "actToolBarRotate", true},
    {"TbAlignment", "Alignment", "Alignment1", "actToolBarAlignment", true},
    {"TbNudge", "Nudge", "Nudge1", "actToolBarNudge", true},
    {"TbLayout", "Layout", "Layout1", "actToolBarLayout", true},
    {"TbStruceure", "Structure", "Struceure1", "actToolBarStruceure", true},
    {"TbSnap", "Snap", "Snap1", "actToolBarSnap", true},
    {"TbPrintPer", "Print Preview", nullptr, nullptr, false},
    {"ToolBar1", "Span Line", nullptr, nullptr, false},
};

} // namespace

std::span<const TMenuEntry> MainMenuEntries() {
    // Built on the first call only; the span points into this static vector, so it never dangles.
    static const std::vector<TMenuEntry> entries = PlacedEntries(kMenuFrame, "MainMenu1");
    return entries;
}

std::span<const TToolBarEntry> ToolBarEntries() {
    return kToolBars;
}

std::span<const TMenuEntry> ToolButtonEntries() {
    static const std::vector<TMenuEntry> entries = [] {
        std::vector<TMenuEntry> buttons;
        // Bars are taken in table order, so all of one bar's buttons come before the next bar's.
        for (const TToolBarEntry& bar : kToolBars)
            std::ranges::copy(PlacedEntries({}, bar.name), std::back_inserter(buttons));
        return buttons;
    }();
    return entries;
}

} // namespace zor::app
