#pragma once

#include "model/document/CADViewData.h"

namespace zor {

class TRemovedElements;

// Where the element sits in the document now: its group and place among the
// group's members, or its owner and place among the labels; its place in the
// document's list and in its layer's list. Putting it back there, with its ID,
// restores the drawing order exactly when everything done since is undone.
TElementPlace CurrentPlace(const TCADViewData& document, const TElement& element);

// Takes the element (without its members) out of the document into the
// removed elements; false when the document does not hold it.
bool RemoveToStore(TCADViewData& document, TRemovedElements& removed, TElement& element);
// Brings a removed element back to a place; false when it is not in the store.
bool RestoreFromStore(TCADViewData& document, TRemovedElements& removed, TElement& element, const TElementPlace& place);
// Moves an element the document holds (without its members) to another place,
// keeping its ID; false when the document does not hold it.
bool MoveToPlace(TCADViewData& document, TElement& element, const TElementPlace& place);

} // namespace zor
