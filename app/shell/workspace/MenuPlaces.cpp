/*
 * Merges the frame's fixed places with the item places of every command row into one tree of menu
 * entries keyed by parent name. ForEachPlace yields every place together with its item name.
 * PlacedEntries groups the places by parent, orders each group and flattens the tree from a root,
 * depth first.
 */
#include "MenuPlaces.h"

#include "CommandTable.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace zor::app {

namespace {

struct TPlaced {
    std::int16_t order;
    TMenuEntry entry;
};
using TChildren = std::map<std::string_view, std::vector<TPlaced>>;

// An item's name out of a row's list, kept for good: entries hold it as text.
const char* Kept(std::string_view name) {
    // A set's nodes never move, so each returned pointer stays valid while the program runs.
    // std::less<> lets a string_view look up without building a string.
    static std::set<std::string, std::less<>> kept;
    auto found = kept.find(name);
    if (found == kept.end())
        found = kept.emplace(name).first;
    return found->c_str();
}

void Walk(const TChildren& children, std::string_view parent, std::vector<TMenuEntry>& out) {
    const auto found = children.find(parent);
    if (found == children.end())
        return;
    for (const TPlaced& placed : found->second) {
        // Each entry is followed at once by everything whose parent is its name, which puts a
        // submenu's items right after it.
        out.push_back(placed.entry);
        Walk(children, placed.entry.name, out);
    }
}

} // namespace

void ForEachPlace(std::span<const TFramePlace> frame, const std::function<void(const TFramePlace&)>& visit) {
    for (const TFramePlace& place : frame)
        visit(place);
    for (const TCommandRow& row : CommandRows()) {
        std::string_view items = row.items;
        for (const TItemPlace& place : row.places) {
            // items lists one name per place, separated by commas. With "ActCut,ActCopy", the
            // first place takes "ActCut", the second "ActCopy", and any further place gets an
            // empty name and is skipped.
            const std::size_t comma = items.find(',');
            const std::string_view name = items.substr(0, comma);
            items = comma == std::string_view::npos ? std::string_view() : items.substr(comma + 1);
            if (place.parent && !name.empty())
                visit({place.parent, place.order, Kept(name), place.caption, place.flags});
        }
    }
}

std::vector<TMenuEntry> PlacedEntries(std::span<const TFramePlace> frame, std::string_view root) {
    TChildren children;
    ForEachPlace(frame, [&children](const TFramePlace& place) {
        children[place.parent].push_back(
            {place.order,
             {place.parent, place.name, place.caption, !(place.flags & ipHidden), bool(place.flags & ipCheck)}});
    });
    for (auto& [parent, placed] : children)
        std::ranges::stable_sort(placed, {}, &TPlaced::order);
    std::vector<TMenuEntry> out;
    Walk(children, root, out);
    return out;
}

} // namespace zor::app
