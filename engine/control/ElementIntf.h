#pragma once

#include "control/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

#include <cstdint>

namespace zor {

class TElement;

// An element as a host sees it. It holds the element's ID and address
// beside the link, and resolves them through the control's drawing on every
// call, so an element that left the drawing, or a control that is gone,
// fails the call instead of reaching freed memory.
class TElementIntf final : public com::ComImpl<vecdraft::IElementUnavailable> {
public:
    TElementIntf(TControlLinkPtr link, TElement& element);

    com::HRESULT get_ElementType(vecdraft::TxElementType* result) override;
    // The element's ID: a token the control resolves, never an address.
    com::HRESULT get_Handle(std::int32_t* result) override;
    com::HRESULT get_ID(std::int32_t* result) override;

    // ---- style, properties and points of the element (ElementIntfStyle.cpp)
    // Each read hands out a new wrapper that finds the element through this
    // one, so it fails once the element left the drawing.
    com::HRESULT get_Style(vecdraft::IStyle** result) override;
    com::HRESULT get_Properties(vecdraft::IProperties** result) override;
    com::HRESULT get_ConnectionPoints(vecdraft::IPoints** result) override;
    // The element, found anew on every call, for the wrappers above.
    std::function<TElement&()> Finder();
    // ---- end of style, properties and points


    // com::OleSysError with RPC_E_DISCONNECTED when the element is gone.
    TElement& Resolve() const;
    const TControlLinkPtr& Link() const { return link_; }

private:

    TControlLinkPtr link_;
    std::int32_t id_;
    const TElement* element_;
};

// Makes the wrapper of an element for a host.
class TElementIntfFactory {
public:
    static com::ComPtr<vecdraft::IElement> CreateIntf(const TControlLinkPtr& link, TElement& element);
    // The element behind a handle a host passes back in: one of this
    // control's wrappers whose element is still in its drawing. Anything
    // else throws com::OleSysError (E_POINTER for nil, E_INVALIDARG for a
    // wrapper of another control or another library).
    static TElement& ResolveHandle(const TControlLinkPtr& link, vecdraft::IElement* element);
};

} // namespace zor
