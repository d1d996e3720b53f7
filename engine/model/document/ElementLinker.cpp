/*
 * Resolves element IDs stored in records to elements, through an index it builds from a list or
 * through one the caller keeps alive.
 */
#include "model/document/ElementLinker.h"

#include "model/elements/Element.h"

namespace zor {

TElementLinker::TElementLinker(TCADViewData* document, const TElements& list) : document_(document), byID_(&own_) {
    own_.Reserve(static_cast<std::size_t>(list.Count()));
    for (TElement* element : list.Items())
        if (element->GetID() != -1)
            own_.Insert(element->GetID(), element);
}

TElementLinker::TElementLinker(TCADViewData* document, const TFlatMap<std::int32_t, TElement*>& index)
    : document_(document), byID_(&index) {}

TElement* TElementLinker::FindByID(std::int32_t id) const {
    // -1 marks "no reference" and is never indexed.
    if (id == -1)
        return nullptr;
    return byID_->Get(id);
}

} // namespace zor
