#include "control/ElementIntf.h"

#include "control/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"

#include <utility>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;

TElementIntf::TElementIntf(TControlLinkPtr link, TElement& element)
    : ComImpl(link->Module()), link_(std::move(link)), id_(element.GetID()), element_(&element) {}

TElement& TElementIntf::Resolve() const {
    // The address is compared, never followed, until the drawing vouches for it.
    TElement* found = link_->Control().Document().FindElement(id_);
    if (!found || found != element_)
        throw com::OleSysError("The element is no longer in the drawing", com::RPC_E_DISCONNECTED);
    return *found;
}

HRESULT TElementIntf::get_ElementType(vecdraft::TxElementType* result) {
    return Guard(vecdraft::IID_IElement, [&] {
        if (!result)
            return com::E_POINTER;
        *result = static_cast<vecdraft::TxElementType>(Resolve().GetKind());
        return com::S_OK;
    });
}

HRESULT TElementIntf::get_Handle(std::int32_t* result) {
    return Guard(vecdraft::IID_IElement, [&] {
        if (!result)
            return com::E_POINTER;
        *result = Resolve().GetID();
        return com::S_OK;
    });
}

HRESULT TElementIntf::get_ID(std::int32_t* result) {
    return get_Handle(result);
}

com::ComPtr<vecdraft::IElement> TElementIntfFactory::CreateIntf(const TControlLinkPtr& link, TElement& element) {
    return com::MakeObject<TElementIntf>(link, element);
}

TElement& TElementIntfFactory::ResolveHandle(const TControlLinkPtr& link, vecdraft::IElement* element) {
    if (!element)
        throw com::OleSysError("No element was given", com::E_POINTER);
    // Only our own wrappers are trusted to say which element they stand for.
    auto* wrapper = dynamic_cast<TElementIntf*>(element);
    if (!wrapper || wrapper->Link() != link)
        throw com::OleSysError("The element does not belong to this drawing control", com::E_INVALIDARG);
    return wrapper->Resolve();
}

} // namespace zor
