#pragma once

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"

#include <memory>

namespace zor::test {

// As the edit service adds elements: the next ID, into the document, on the
// layer and, when a group is given, among the group's children.
template <class T>
T* AddToDocument(TCADViewData& document, TLayer* layer, std::unique_ptr<T> element, TElement* group = nullptr) {
    element->SetID(document.GetNextID(true));
    T* added = element.release();
    if (group) {
        added->SetParent(group);
        group->GetChildren().Add(added);
    }
    document.GetElements().Add(added);
    layer->AddElement(added);
    return added;
}

} // namespace zor::test
