#pragma once

#include "control/objects/ElementRef.h"
#include "control/plumbing/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

#include <cstdint>
#include <utility>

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

// An element as a host sees it. Every call first resolves the element
// through its reference, so an element that was freed or left the drawing,
// or a control that is gone, fails the call instead of reaching freed
// memory. Reads go to the element; order, layer, position and size change
// through undoable commands; flags and the name change on the element
// directly and mark the drawing modified. The wrappers of the element kinds
// with an interface of their own derive from it.
class TElementIntf : public com::ComImpl<vecdraft::IElementUnavailable> {
public:
    TElementIntf(TControlLinkPtr link, TElement& element);

    com::HRESULT get_ElementType(vecdraft::TxElementType* result) override;
    // The element's ID: a token the control resolves, never an address.
    com::HRESULT get_Handle(std::int32_t* result) override;
    // A Templet record, through a temporary file renamed over the target.
    com::HRESULT SaveToFile(const com::BString& fileName) override;
    com::HRESULT get_LayerID(std::int32_t* result) override;
    // Below 0, beyond the layers or the element's own layer: nothing; another
    // layer: one undo step. Fails for an element on no layer.
    com::HRESULT put_LayerID(std::int32_t layer) override;
    // 5 for a group, else its geometry's kind; -1 with neither.
    com::HRESULT get_GeometryType(vecdraft::TxGeometryType* result) override;
    com::HRESULT BringToFront(com::VARIANT_BOOL top) override;
    com::HRESULT SendToBack(com::VARIANT_BOOL bottom) override;
    com::HRESULT get_ShowInDetailList(com::VARIANT_BOOL* result) override;
    com::HRESULT put_ShowInDetailList(com::VARIANT_BOOL value) override;
    com::HRESULT get_Elements(vecdraft::IElements** result) override;
    com::HRESULT get_Connectors(vecdraft::IElements** result) override;
    com::HRESULT get_Labels(vecdraft::IElements** result) override;
    // The value is both the label's property name and its text. Fails on a label.
    com::HRESULT AddLabel(const com::BString& value, std::int32_t position) override;
    com::HRESULT get_Name(com::BString* result) override;
    com::HRESULT put_Name(const com::BString& name) override;
    com::HRESULT get_Rect(vecdraft::TxCADRect* result) override;
    // Read from the top-most group, written on this element.
    com::HRESULT get_LockWidth(com::VARIANT_BOOL* result) override;
    com::HRESULT put_LockWidth(com::VARIANT_BOOL value) override;
    com::HRESULT get_LockHeight(com::VARIANT_BOOL* result) override;
    com::HRESULT put_LockHeight(com::VARIANT_BOOL value) override;
    com::HRESULT get_ID(std::int32_t* result) override;
    // One undo step each.
    com::HRESULT Zoom(double scaleX, double scaleY, vecdraft::TxCADPoint origin) override;
    com::HRESULT get_Center(vecdraft::TxCADPoint* result) override;
    com::HRESULT put_Center(vecdraft::TxCADPoint center) override;
    com::HRESULT get_Width(double* result) override;
    com::HRESULT get_Height(double* result) override;
    com::HRESULT HasParent(com::VARIANT_BOOL* result) override;
    // Both act on the one selected picture, not on this element; without
    // one the factors read 0 and nothing changes.
    com::HRESULT GetPicHWScale(double* scaleX, double* scaleY) override;
    com::HRESULT ChangePicWH(double width, double height) override;
    // The stored 16-bit value as it is; not kept in files.
    com::HRESULT get_BConnectorCode(com::VARIANT_BOOL* result) override;
    com::HRESULT put_BConnectorCode(com::VARIANT_BOOL value) override;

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
    TElement& Resolve() const { return ref_.Resolve(); }
    const TElementRef& Ref() const { return ref_; }
    const TControlLinkPtr& Link() const { return ref_.Link(); }

    template <class Kind>
    Kind& ResolveAs() const {
        return ref_.ResolveAs<Kind>();
    }

    // The wrapper behind an interface pointer of this library: the wrapper
    // itself or the interface of its kind; none for anything else.
    static TElementIntf* FromInterface(vecdraft::IElement* element);

    // Runs a member body in the guard of IElement.
    template <class Body>
    static com::HRESULT Member(Body&& body) {
        return Guard(vecdraft::IID_IElement, std::forward<Body>(body));
    }

private:
    // A new list wrapper over one of the element's lists.
    template <class List>
    com::HRESULT ListOf(vecdraft::IElements** result, List list);
    com::HRESULT Flag(com::VARIANT_BOOL* result, bool (TElement::*get)() const);
    com::HRESULT SetFlag(com::VARIANT_BOOL value, void (TElement::*set)(bool));

    TElementRef ref_;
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
    // wrapper of another control or another library, RPC_E_DISCONNECTED
    // for an element that is gone).
    static TElement& ResolveHandle(const TControlLinkPtr& link, vecdraft::IElement* element);
};

} // namespace zor
