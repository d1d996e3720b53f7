/*
 * Wraps drawing elements for a host. Each wrapper keeps the control link, the element's ID and its
 * address. Every getter checks the result pointer, then calls Resolve, which only returns the
 * element if the drawing still lists that ID at that same address, or still holds that address
 * among some owner's labels. The factory picks the wrapper class by element kind. ResolveHandle
 * turns a host's interface back into an element only when it is one of this control's own
 * wrappers.
 */
#include "control/ElementIntf.h"

#include "control/ConnectorElementIntf.h"
#include "control/GridElementIntf.h"
#include "control/LabelElementIntf.h"
#include "control/OleElementIntf.h"
#include "control/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"

#include <utility>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;

TElementIntf::TElementIntf(TControlLinkPtr link, TElement& element)
    : ComImpl(link->Module()), link_(std::move(link)), id_(element.GetID()), element_(&element) {}

// An ID that was reused by a different element gives a different address, so the first test fails.
// The search then falls through to the labels and ends in the RPC_E_DISCONNECTED throw.
TElement& TElementIntf::Resolve() const {
    // The address is compared, never followed, until the drawing vouches for it.
    const TCADViewData& document = link_->Control().Document();
    TElement* found = document.FindElement(id_);
    if (found && found == element_)
        return *found;
    // Labels are not listed: they are found among their owners' labels.
    for (const TElement* owner : document.GetElements().Items())
        for (TElement* label : owner->GetLabels().Items())
            if (label == element_)
                return *label;
    throw com::OleSysError("The element is no longer in the drawing", com::RPC_E_DISCONNECTED);
}

// A null result returns E_POINTER before Resolve runs. Otherwise the element kind is cast straight
// to the host's element type enumeration.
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

// The ID and the Handle are the same value, so both go through the same resolve-and-check path.
HRESULT TElementIntf::get_ID(std::int32_t* result) {
    return get_Handle(result);
}

void TElementIntf::ThrowWrongClass() {
    throw com::OleSysError("Invalid class typecast", com::E_NOINTERFACE);
}

// Accepts either the wrapper itself or one of its kind-specific faces, reaching the wrapper
// through Outer(). Any other implementation of IElement gives nullptr.
TElementIntf* TElementIntf::FromInterface(vecdraft::IElement* element) {
    if (auto* wrapper = dynamic_cast<TElementIntf*>(element))
        return wrapper;
    if (auto* face = dynamic_cast<IElementFace*>(element))
        return &face->Outer();
    return nullptr;
}

namespace {

template <class Intf>
com::ComPtr<vecdraft::IElement> Make(const TControlLinkPtr& link, TElement& element) {
    return com::ComPtr<vecdraft::IElement>::Attach(new Intf(link, element));
}

} // namespace

// Labels, connectors, grids and OLE elements get wrappers that also expose their kind's interface.
// Every other kind gets the plain TElementIntf.
com::ComPtr<vecdraft::IElement> TElementIntfFactory::CreateIntf(const TControlLinkPtr& link, TElement& element) {
    switch (element.GetKind()) {
    case etLabel: return Make<TLabelElementIntf>(link, element);
    case etConnector: return Make<TConnectorElementIntf>(link, element);
    case etGrid: return Make<TGridElementIntf>(link, element);
    case etOle: return Make<TOleElementIntf>(link, element);
    default: return Make<TElementIntf>(link, element);
    }
}

TElement& TElementIntfFactory::ResolveHandle(const TControlLinkPtr& link, vecdraft::IElement* element) {
    if (!element)
        throw com::OleSysError("No element was given", com::E_POINTER);
    // Only our own wrappers are trusted to say which element they stand for.
    TElementIntf* wrapper = TElementIntf::FromInterface(element);
    // Links are compared as pointers, so a wrapper made by another control is refused even when it
    // names an element with the same ID.
    if (!wrapper || wrapper->Link() != link)
        throw com::OleSysError("The element does not belong to this drawing control", com::E_INVALIDARG);
    return wrapper->Resolve();
}

} // namespace zor
