#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace zor::app {

// How an item shows, as bits: hidden from the start, or checkable.
enum TItemFlags : std::uint8_t {
    ipHidden = 1,
    ipCheck = 2,
    // Shown by what the drawing has selected, as the selection changes: an
    // item with any of these shows only for the kinds it names.
    ipWithNone = 4,
    ipWithOne = 8,
    ipWithMany = 16,
    ipWithGroup = 32, // a group of its own, not a grid
    ipWithGrid = 64,  // a parts list
    ipWithElements = ipWithOne | ipWithMany | ipWithGroup,
    ipWithSelection = ipWithElements | ipWithGrid,
    ipWithAny = ipWithNone | ipWithSelection,
};

// One item of a menu, tool bar or context menu. Parent is the menu or tool
// bar that holds it; an item without a caption is a separator.
struct TMenuEntry {
    const char* parent;
    const char* name;
    const char* caption;
    bool visible = true;
    bool checkable = false;
};

// A place of the frame itself, which runs no command: a menu's heading, a
// separator, the places the recent files and the windows go. Flags as an
// item place's.
struct TFramePlace {
    const char* parent;
    std::int16_t order;
    const char* name;
    const char* caption = "";
    std::uint8_t flags = 0;
};

// Every place, the frame's and the command rows' items', with its item's name.
void ForEachPlace(std::span<const TFramePlace> frame, const std::function<void(const TFramePlace&)>& visit);

// What sits under root, the frame's places and the command rows' items
// together: each parent's items by their order, a submenu's items right after
// it.
std::vector<TMenuEntry> PlacedEntries(std::span<const TFramePlace> frame, std::string_view root);

} // namespace zor::app
