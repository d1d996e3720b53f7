#pragma once

#include "com/WideString.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zor {

// Names without regard to ASCII letter case, as property names compare.
class TGridNameSet {
public:
    TGridNameSet() = default;
    explicit TGridNameSet(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            Insert(name);
    }
    // True when the name was not in the set yet.
    bool Insert(std::string_view name) { return names_.insert(Folded(name)).second; }
    bool Contains(std::string_view name) const { return names_.count(Folded(name)) != 0; }
    static bool Same(std::string_view a, std::string_view b) { return com::EqualsIgnoringAsciiCase(a, b); }

private:
    static std::string Folded(std::string_view name) {
        std::string folded(name);
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return folded;
    }

    std::unordered_set<std::string> names_;
};

} // namespace zor
