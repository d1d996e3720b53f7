#pragma once

#include <QString>

#include <span>

namespace zor::app {

// One item of the main window's menus or tool bars. Parent is the menu or
// tool bar that holds it; an item without a caption is a separator.
struct TMenuEntry {
    const char* parent;
    const char* name;
    const char* caption;
    bool visible = true;
    bool checkable = false;
};

// The menus in order: the top-level menus have the parent "MainMenu1", and a
// submenu is an entry that other entries name as parent.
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
