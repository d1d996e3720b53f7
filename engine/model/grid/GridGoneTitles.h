#pragma once

#include <string>
#include <vector>

namespace zor {

class TGridNameSet;

// The columns a parts list lost when the last element with their property
// went, each with the title it followed and whether it was checked: an element
// that brings the property back (the Undo of a delete) puts the column back
// where it stood, as it was. Not stored: a drawing read anew remembers none.
class TGridGoneTitles {
public:
    // Notes the titles no element has any more and takes them out of titles.
    void Leave(std::vector<std::string>& titles, const std::vector<std::string>& checked, const TGridNameSet& found);
    // Puts each noted title found again back after the title it followed,
    // and among the checked ones when it was checked.
    void Return(std::vector<std::string>& titles, std::vector<std::string>& checked, const TGridNameSet& found);

private:
    struct TGone {
        std::string title;
        // The title before it; none when it came first.
        std::string after;
        bool first = false;
        bool checked = false;
    };
    void Forget(const std::string& title);

    std::vector<TGone> gone_;
};

} // namespace zor
