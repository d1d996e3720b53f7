#pragma once

#include "editing/selection/SelectedObjects.h"
#include "model/elements/Elements.h"

namespace zor {

// The selected elements as the list the view and the exporters take; the
// list does not own them.
inline void FillSelectionList(const TSelectedObjects& selection, TElements& list) {
    for (TElement* element : selection.Items())
        list.Insert(-1, element);
}

} // namespace zor
