#include "editing/history/RemovedElements.h"

#include "model/elements/Element.h"

#include <utility>

namespace zor {

TRemovedElements::~TRemovedElements() {
    Clear();
}

TElement* TRemovedElements::Keep(std::unique_ptr<TElement> element) {
    TElement* kept = element.get();
    if (kept)
        elements_.emplace(kept, std::move(element));
    return kept;
}

bool TRemovedElements::Contains(const TElement* element) const {
    return elements_.count(element) != 0;
}

std::unique_ptr<TElement> TRemovedElements::Take(const TElement* element) {
    const auto found = elements_.find(element);
    if (found == elements_.end())
        return nullptr;
    std::unique_ptr<TElement> taken = std::move(found->second);
    elements_.erase(found);
    return taken;
}

void TRemovedElements::Clear() {
    // Moved out first: an element's destructor reaches the elements that refer
    // to it, which must not be half-erased from the map meanwhile.
    auto elements = std::move(elements_);
    elements_.clear();
    elements.clear();
}

} // namespace zor
