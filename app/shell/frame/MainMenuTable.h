#pragma once

#include "MenuPlaces.h"

#include <span>

namespace zor::app {

// The menus in order: the top-level menus have the parent "MainMenu1", and a
// submenu is an entry that other entries name as parent. The items that run
// a command are placed by its row of the command table; the frame's own
// places are here.
std::span<const TMenuEntry> MainMenuEntries();

// The tool bars of the tool-bar area, in order, and their buttons (parent is
// the tool bar's name). The caption is the button's hint.
struct TToolBarEntry {
    const char* name;
    const char* caption;
    const char* menuItem; // the View > ToolBar item, or null
    const char* action;   // the action that shows and hides it, or null
    bool inLayout;        // kept in the layout file
};
std::span<const TToolBarEntry> ToolBarEntries();
std::span<const TMenuEntry> ToolButtonEntries();

} // namespace zor::app
