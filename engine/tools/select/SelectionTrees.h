#pragma once

#include "model/elements/Element.h"
#include "model/math/CADTypes.h"

#include <algorithm>
#include <vector>

namespace zor {

// The element is one of the elements or lies inside one of them.
inline bool InsideAny(const TElement* element, const std::vector<TElement*>& elements) {
    for (; element; element = element->GetParent())
        if (std::find(elements.begin(), elements.end(), element) != elements.end())
            return true;
    return false;
}

// An offset that moves nothing in the drawing's plane.
inline bool IsZeroOffset(const TCADPoint& offset) {
    return offset.X == 0 && offset.Y == 0;
}

} // namespace zor
