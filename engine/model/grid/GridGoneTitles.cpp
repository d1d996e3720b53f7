#include "model/grid/GridGoneTitles.h"

#include "model/grid/GridNameSet.h"

#include <algorithm>

namespace zor {

void TGridGoneTitles::Forget(const std::string& title) {
    std::erase_if(gone_, [&](const TGone& gone) { return TGridNameSet::Same(gone.title, title); });
}

void TGridGoneTitles::Leave(std::vector<std::string>& titles, const std::vector<std::string>& checked,
                            const TGridNameSet& found) {
    const TGridNameSet checkedNames(checked);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (found.Contains(titles[i]))
            continue;
        Forget(titles[i]);
        gone_.push_back({titles[i], i > 0 ? titles[i - 1] : std::string(), i == 0, checkedNames.Contains(titles[i])});
    }
    std::erase_if(titles, [&](const std::string& title) { return !found.Contains(title); });
}

void TGridGoneTitles::Return(std::vector<std::string>& titles, std::vector<std::string>& checked,
                             const TGridNameSet& found) {
    // No checked title among standing ones shows every column: one more
    // checked would hide the rest. With no title standing, nothing is checked
    // and the titles come back checked as they were.
    const bool everyShown = checked.empty() && !titles.empty();
    // A title may follow one that comes back with it: each pass places those
    // whose predecessor stands, until none is left to place.
    for (bool placed = true; placed;) {
        placed = false;
        for (auto it = gone_.begin(); it != gone_.end();) {
            const auto after = std::find_if(titles.begin(), titles.end(),
                                            [&](const std::string& title) { return TGridNameSet::Same(title, it->after); });
            if (!found.Contains(it->title) || (!it->first && after == titles.end())) {
                ++it;
                continue;
            }
            titles.insert(it->first ? titles.begin() : after + 1, it->title);
            if (it->checked && !everyShown)
                checked.push_back(it->title);
            it = gone_.erase(it);
            placed = true;
        }
    }
    // Those whose place is gone come at the end, as new ones do.
    std::erase_if(gone_, [&](const TGone& gone) { return found.Contains(gone.title); });
}

} // namespace zor
