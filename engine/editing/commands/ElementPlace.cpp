/*
 * Records and restores an element's place in the document. CurrentPlace captures its label or
 * group slot and its index and neighbours in the document's list and in its layer's list.
 * RemoveToStore and RestoreFromStore move the element between the document and the
 * removed-elements store using such a place. MoveToPlace detaches the element and reinserts it
 * directly, putting it back at its old place if the new one is refused.
 */
#include "editing/commands/ElementPlace.h"

#include "editing/history/RemovedElements.h"
#include "model/document/Layer.h"

namespace zor {

namespace {

// The layer whose list holds the element: normally its own layer, but a
// member may be listed on another one than the layer it was given.
TLayer* ListingLayer(const TCADViewData& document, const TElement& element) {
    TLayer* own = element.GetLayer();
    if (own && own->GetElements().Contains(&element))
        return own;
    for (TLayer* layer : document.GetLayers().Items())
        if (layer->GetElements().Contains(&element))
            return layer;
    return nullptr;
}

} // namespace

TElementPlace CurrentPlace(const TCADViewData& document, const TElement& element) {
    TElementPlace place;
    place.keepID = true;
    place.withMembers = false;
    // A label listed by its owner needs only the owner and its index among the labels, so none of
    // the list or layer fields are filled.
    if (TElement* owner = element.GetLabelOwner(); owner && owner->GetLabels().Contains(&element)) {
        place.labelOwner = owner;
        place.memberIndex = owner->GetLabels().IndexOf(&element);
        return place;
    }
    if (TElement* parent = element.GetParent()) {
        place.parent = parent;
        place.memberIndex = parent->GetChildren().IndexOf(&element);
    }
    const TElements& listed = document.GetElements();
    place.index = listed.IndexOf(&element);
    if (place.index >= 0) {
        // Example: for an element at index 0 of three, previous is null and next is the element at
        // index 1.
        place.previous = place.index > 0 ? listed.GetItem(place.index - 1) : nullptr;
        place.next = place.index + 1 < listed.Count() ? listed.GetItem(place.index + 1) : nullptr;
    }
    place.layer = ListingLayer(document, element);
    if (place.layer)
        place.layerIndex = place.layer->GetElements().IndexOf(&element);
    if (element.GetLayer() != place.layer)
        place.ownLayer = element.GetLayer();
    return place;
}

bool RemoveToStore(TCADViewData& document, TRemovedElements& removed, TElement& element) {
    std::unique_ptr<TElement> taken = document.DetachElement(&element, false);
    if (!taken)
        return false;
    removed.Keep(std::move(taken));
    return true;
}

bool RestoreFromStore(TCADViewData& document, TRemovedElements& removed, TElement& element,
                      const TElementPlace& place) {
    if (!removed.Contains(&element))
        return false;
    // Checked while the store still owns it: a refused element would be freed.
    document.CheckPlace(element, place);
    document.InsertElement(removed.Take(&element), place);
    return true;
}

bool MoveToPlace(TCADViewData& document, TElement& element, const TElementPlace& place) {
    if (!document.HoldsElement(&element))
        return false;
    const TElementPlace before = CurrentPlace(document, element);
    std::unique_ptr<TElement> taken = document.DetachElement(&element, false);
    // If CheckPlace throws, the element goes back to its recorded place before the exception
    // passes on. A refused move therefore neither loses the element nor lets taken free it.
    try {
        document.CheckPlace(element, place);
    } catch (...) {
        document.InsertElement(std::move(taken), before);
        throw;
    }
    document.InsertElement(std::move(taken), place);
    return true;
}

} // namespace zor
