/*
 * Keeps the process's clipboard formats in a list whose positions fix the ids: an entry's id is
 * kFirstId plus its index, so the first registered name gets 0xC000. Register checks every entry
 * for a case-blind clash of name or MIME string before appending. Register, Find, FromMime, NameOf
 * and MimeOf all work under the one mutex; NameOf and MimeOf look up through EntryOf, which
 * expects that lock to be held. Instance builds the process registry once and registers the three
 * element formats before handing it out.
 */
#include "dragdrop/FormatRegistry.h"

#include "dragdrop/DragDropConst.h"

#include <algorithm>
#include <stdexcept>

namespace zor::dragdrop {

namespace {

// Only ASCII A to Z is lowered, so any other byte, UTF-8 included, must match exactly. The length
// check comes first so that std::equal never reads past the end of b.
bool SameText(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// 0x10000 - 0xC000 leaves 0x4000 ids, 0xC000 through 0xFFFF, so the last id still fits in 16 bits.
constexpr std::size_t kIdCount = 0x10000 - FormatRegistry::kFirstId;

// The id of the first entry that matches; 0 for none.
template <typename Entries, typename Match>
ClipFormat IdWhere(const Entries& entries, Match matches) {
    const auto found = std::find_if(entries.begin(), entries.end(), matches);
    // A match at index 2 gives 0xC002. Since every id is at least kFirstId, 0 never names an entry
    // and can mean none.
    return found == entries.end() ? 0 : static_cast<ClipFormat>(FormatRegistry::kFirstId + (found - entries.begin()));
}

} // namespace

FormatRegistry& FormatRegistry::Instance() {
    // The element formats are known before anything asks, so data dropped
    // first thing in a process is recognised.
    static FormatRegistry& registry = *[] {
        // C++ initialises function statics once, even across threads, so these registrations run
        // once and in this order, taking 0xC000, 0xC001 and 0xC002.
        static FormatRegistry process;
        process.Register(kElementsFormatName, kElementsMime);
        process.Register(kTempletFormatName, kTempletMime);
        process.Register(kElementPropertyFormatName, kElementPropertyMime);
        return &process;
    }();
    return registry;
}

ClipFormat FormatRegistry::Register(std::string_view name, std::string_view mime) {
    if (name.empty() || mime.empty())
        throw std::invalid_argument("A clipboard format needs a name and a MIME type");
    std::lock_guard lock(mutex_);
    // Each entry is checked on both keys. Both equal returns the existing id, even when the case
    // differs. Only one equal is a conflict.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool sameName = SameText(entries_[i].Name, name);
        const bool sameMime = SameText(entries_[i].Mime, mime);
        if (sameName && sameMime)
            return static_cast<ClipFormat>(kFirstId + i);
        if (sameName || sameMime)
            throw std::invalid_argument("Clipboard format \"" + std::string(name) + "\" as " + std::string(mime) +
                                        " conflicts with \"" + entries_[i].Name + "\" as " + entries_[i].Mime);
    }
    // This check comes after the scan, so an existing pair still resolves when every id is taken.
    if (entries_.size() >= kIdCount)
        throw std::length_error("No clipboard format id is left");
    entries_.push_back({std::string(name), std::string(mime)});
    // The new entry sits at size - 1; for example, a fourth entry gets 0xC003.
    return static_cast<ClipFormat>(kFirstId + entries_.size() - 1);
}

ClipFormat FormatRegistry::Find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return IdWhere(entries_, [&](const Entry& entry) { return SameText(entry.Name, name); });
}

ClipFormat FormatRegistry::FromMime(std::string_view mime) const {
    std::lock_guard lock(mutex_);
    return IdWhere(entries_, [&](const Entry& entry) { return SameText(entry.Mime, mime); });
}

const FormatRegistry::Entry* FormatRegistry::EntryOf(ClipFormat id) const {
    // The subtraction runs only once id >= kFirstId, so it cannot wrap. Both callers hold the
    // mutex.
    if (id < kFirstId || static_cast<std::size_t>(id - kFirstId) >= entries_.size())
        return nullptr;
    return &entries_[id - kFirstId];
}

std::string FormatRegistry::NameOf(ClipFormat id) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = EntryOf(id);
    return entry ? entry->Name : std::string();
}

std::string FormatRegistry::MimeOf(ClipFormat id) const {
    std::lock_guard lock(mutex_);
    const Entry* entry = EntryOf(id);
    return entry ? entry->Mime : std::string();
}

} // namespace zor::dragdrop
