/*
 * Gives linking an ID lookup: either its own index filled from a list, where elements with ID -1
 * are skipped and a repeated ID keeps its first element, or a borrowed index.
 */
#include "model/elements/ElementLinker.h"

#include "model/elements/Element.h"

namespace zor {

TElementLinker::TElementLinker(IElementOwner* document, const TElements& list) : document_(document), byID_(&own_) {
    own_.Reserve(list.Items().size());
    for (TElement* element : list.Items())
        if (element->GetID() != -1)
            own_.Insert(element->GetID(), element);
}

TElementLinker::TElementLinker(IElementOwner* document, const TElementIDIndex& index)
    : document_(document), byID_(&index) {}

} // namespace zor
