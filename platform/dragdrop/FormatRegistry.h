#pragma once

#include "dragdrop/FormatEtc.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zor::dragdrop {

// Gives each registered format name a 16-bit id for this process and maps it
// to the one MIME string under which its data travels between processes.
// Names and MIME strings compare without regard to ASCII case.
class FormatRegistry {
public:
    static constexpr ClipFormat kFirstId = 0xC000;

    // The registry of the process, which holds the element formats from the
    // start, in their order.
    static FormatRegistry& Instance();

    // The id of name, registering it on first use. Throws std::invalid_argument
    // for an empty name or MIME string, a name already registered with another
    // MIME string, or a MIME string already taken by another name;
    // std::length_error when every id is taken.
    ClipFormat Register(std::string_view name, std::string_view mime);

    // 0 when unknown.
    ClipFormat Find(std::string_view name) const;
    ClipFormat FromMime(std::string_view mime) const;
    // Empty when unknown.
    std::string NameOf(ClipFormat id) const;
    std::string MimeOf(ClipFormat id) const;

private:
    struct Entry {
        std::string Name;
        std::string Mime;
    };
    const Entry* EntryOf(ClipFormat id) const;

    mutable std::mutex mutex_;
    std::vector<Entry> entries_; // entries_[id - kFirstId]
};

} // namespace zor::dragdrop
