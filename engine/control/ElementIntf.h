#pragma once

#include "control/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

#include <cstdint>

namespace zor {

class TElement;
class TElementIntf;

// What a kind's interface part answers about the wrapper it belongs to, so
// that a handle passed back in through any interface of a wrapper is known.
class IElementFace {
public:
    virtual TElementIntf& Outer() const = 0;

protected:
    ~IElementFace() = default;
};

// An element as a host sees it. It holds the element's ID and address
// beside the link, and resolves them through the control's drawing on every
// call, so an element that left the drawing, or a control that is gone,
// fails the call instead of reaching freed memory. The wrappers of the
// element kinds with an interface of their own derive from it.
class TElementIntf : public com::ComImpl<vecdraft::IElementUnavailable> {
public:
    TElementIntf(TControlLinkPtr link, TElement& element);

    com::HRESULT get_ElementType(vecdraft::TxElementType* result) override;
    // The element's ID: a token the control resolves, never an address.
    com::HRESULT get_Handle(std::int32_t* result) override;
    com::HRESULT get_ID(std::int32_t* result) override;

    // ---- style, properties and points of the element (ElementIntfStyle.cpp)

    // ---- end of style, properties and points

    // com::OleSysError with RPC_E_DISCONNECTED when the element is gone.
    TElement& Resolve() const;
    const TControlLinkPtr& Link() const { return link_; }

    // The wrapper behind an interface pointer of this library: the wrapper
    // itself or the interface of its kind; none for anything else.
    static TElementIntf* FromInterface(vecdraft::IElement* element);

    // The element as the kind's engine class; a clear failure when it is not.
    template <class Kind>
    Kind& ResolveAs() const {
        auto* element = dynamic_cast<Kind*>(&Resolve());
        if (!element)
            ThrowWrongClass();
        return *element;
    }

private:
    [[noreturn]] static void ThrowWrongClass();

    TControlLinkPtr link_;
    std::int32_t id_;
    const TElement* element_;
};

// Makes the wrapper of an element for a host, its class chosen by the
// element's kind: connectors, grids, OLE elements and labels answer their
// own interface as well; every other kind, sockets too, the plain one.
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
