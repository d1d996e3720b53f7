/*
 * Defines the name order shared by the reader and the writer, and name lookup among a
 * StorageNode's children. CompareEntryNames ranks names by length first, then by upper-cased code
 * units, and FindByName treats a result of zero as a match, so lookups ignore case for every
 * letter UpperUnit folds.
 */
#include "ole/CompoundFile.h"

#include <algorithm>

namespace zor::ole {

namespace {

// Upper case for ASCII and Latin-1 letters, enough for the names this program
// writes and the usual names of object streams.
char16_t UpperUnit(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    // Latin-1 lower-case letters 0xE0 to 0xFE move down by 0x20, skipping 0xF7; for example 0xE9
    // becomes 0xC9.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    return c;
}

template <class Node>
const Node* FindByName(const std::vector<Node>& nodes, std::u16string_view name) {
    const auto it =
        std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return CompareEntryNames(n.name, name) == 0; });
    return it == nodes.end() ? nullptr : &*it;
}

} // namespace

int CompareEntryNames(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t ua = UpperUnit(a[i]);
        const char16_t ub = UpperUnit(b[i]);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return 0;
}

const StorageNode* StorageNode::FindStorage(std::u16string_view storageName) const {
    return FindByName(storages, storageName);
}

const StreamNode* StorageNode::FindStream(std::u16string_view streamName) const {
    return FindByName(streams, streamName);
}

} // namespace zor::ole
