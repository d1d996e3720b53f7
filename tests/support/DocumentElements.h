#pragma once

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"

#include <memory>

namespace zor::test {

// Through the document's door: the next ID, on the layer and, when a group is
// given, among the group's children.
template <class T>
T* AddToDocument(TCADViewData& document, TLayer* layer, std::unique_ptr<T> element, TElement* group = nullptr) {
    return static_cast<T*>(document.InsertElement(std::move(element), {.layer = layer, .parent = group}));
}

} // namespace zor::test
