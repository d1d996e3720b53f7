#include "control/objects/ElementRef.h"

#include "control/vecdraft/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"

#include <utility>

namespace zor {

namespace {

[[noreturn]] void Gone(const char* what) {
    throw com::OleSysError(what, com::RPC_E_DISCONNECTED);
}

} // namespace

TElementRef::TElementRef(TControlLinkPtr link, TElement& element) : link_(std::move(link)), token_(element.Watch()) {}

TCADViewData& TElementRef::Document() const {
    return link_->Control().Document();
}

TElement& TElementRef::Resolve() const {
    // The control first: its going frees the elements, and says so.
    TCADViewData& document = Document();
    const std::shared_ptr<TElement> element = token_.lock();
    if (!element || element->GetDocument() != &document)
        Gone("The element is no longer in the drawing");
    // By its ID first: a listed element is found at once; labels and
    // elements sharing an ID are looked for.
    if (document.FindElement(element->GetID()) != element.get() && !document.HoldsElement(element.get()))
        Gone("The element is no longer in the drawing");
    return *element;
}

void TElementRef::ThrowWrongClass() {
    throw com::OleSysError("Invalid class typecast", com::E_NOINTERFACE);
}

TLayerRef::TLayerRef(TControlLinkPtr link, TLayer& layer) : link_(std::move(link)), token_(layer.Watch()) {}

TLayer& TLayerRef::Resolve() const {
    const TCADViewData& document = link_->Control().Document();
    const std::shared_ptr<TLayer> layer = token_.lock();
    if (!layer || document.GetLayers().IndexOf(layer.get()) < 0)
        Gone("The layer is no longer in the drawing");
    return *layer;
}

} // namespace zor
