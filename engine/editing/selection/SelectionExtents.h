#pragma once

#include "model/math/CADTypes.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zor {

class TCADViewData;
class TElement;
class TElementIndex;

// The extents of a selection's groups, walked in selection order, as the
// document's index keeps them. The last walk is remembered: while the
// drawing has not changed since, one element more or less in a large
// selection looks up no other. A single shape is measured every time.
class TSelectionExtents {
public:
    // Starts a walk over the selected elements.
    void Begin(const std::vector<TElement*>& items);
    // The extent of the walk's next element.
    TCADRect Next(const TElement& element);
    // The walk is complete: the next one may take from it.
    void End();

private:
    using TKept = std::vector<std::pair<const TElement*, TCADRect>>;

    TCADViewData* document_ = nullptr;
    const TElementIndex* index_ = nullptr;
    std::uint64_t stamp_ = 0;
    bool reuse_ = false;
    std::size_t at_ = 0;
    TKept walk_;
    // The last complete walk, of the index and change stamp below.
    TKept kept_;
    const TElementIndex* keptIndex_ = nullptr;
    std::uint64_t keptStamp_ = 0;
};

} // namespace zor
