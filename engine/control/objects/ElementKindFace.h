/*
 * Lets one element wrapper also serve a kind's own interface beside IElement. TElementKindIntf
 * derives from TElementIntf and holds a face built over itself, and its QueryExtraInterface
 * returns that face for the kind's interface ID. The face passes reference counting,
 * QueryInterface and every IElement member to that outer wrapper. A pointer to either interface
 * therefore leads to the same object and the same count, and the face lives exactly as long as the
 * wrapper that holds it.
 */
#pragma once

#include "control/objects/ElementIntf.h"

#include <utility>

namespace zor {

// The interface of an element kind (connector, grid, OLE, label) as a part
// of the kind's element wrapper: it shares the wrapper's reference count and
// identity and passes every IElement member to the wrapper, so the members
// shared by all kinds live in TElementIntf alone.
template <class Stub>
class TElementKindFace : public Stub, public IElementFace {
public:
    // The kind's own interface.
    using Interface = typename Stub::BaseInterface::BaseInterface;

    // outer_ must be the wrapper that holds this face as a member; TElementKindIntf builds it that
    // way, so the outer always outlives the face.
    explicit TElementKindFace(TElementIntf& outer) : outer_(outer) {}
    // Copying is barred because a copy would forward to the same outer wrapper while not being
    // part of it.
    TElementKindFace(const TElementKindFace&) = delete;
    TElementKindFace& operator=(const TElementKindFace&) = delete;

    TElementIntf& Outer() const override { return outer_; }

    // Sent to the outer so that asking the face for IElement, or for the kind's interface again,
    // answers exactly as the wrapper does, keeping one COM identity.
    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override {
        return outer_.QueryInterface(iid, object);
    }
    // The face keeps no count of its own: AddRef and Release change the wrapper's count, so a host
    // holding only the kind's interface keeps the whole wrapper alive.
    com::ULONG AddRef() override { return outer_.AddRef(); }
    com::ULONG Release() override { return outer_.Release(); }

    using TxCADPoint = vecdraft::TxCADPoint;
    using VARIANT_BOOL = com::VARIANT_BOOL;
    // Each IElement member only forwards. Behaviour shared by all kinds is therefore changed in
    // TElementIntf, never here.
    com::HRESULT get_ElementType(vecdraft::TxElementType* r) override { return outer_.get_ElementType(r); }
    com::HRESULT get_Style(vecdraft::IStyle** r) override { return outer_.get_Style(r); }
    com::HRESULT get_Handle(std::int32_t* r) override { return outer_.get_Handle(r); }
    com::HRESULT SaveToFile(const com::BString& name) override { return outer_.SaveToFile(name); }
    com::HRESULT get_Properties(vecdraft::IProperties** r) override { return outer_.get_Properties(r); }
    com::HRESULT get_LayerID(std::int32_t* r) override { return outer_.get_LayerID(r); }
    com::HRESULT put_LayerID(std::int32_t v) override { return outer_.put_LayerID(v); }
    com::HRESULT get_GeometryType(vecdraft::TxGeometryType* r) override { return outer_.get_GeometryType(r); }
    com::HRESULT BringToFront(VARIANT_BOOL top) override { return outer_.BringToFront(top); }
    com::HRESULT SendToBack(VARIANT_BOOL bottom) override { return outer_.SendToBack(bottom); }
    com::HRESULT get_ShowInDetailList(VARIANT_BOOL* r) override { return outer_.get_ShowInDetailList(r); }
    com::HRESULT put_ShowInDetailList(VARIANT_BOOL v) override { return outer_.put_ShowInDetailList(v); }
    com::HRESULT get_Elements(vecdraft::IElements** r) override { return outer_.get_Elements(r); }
    com::HRESULT get_Connectors(vecdraft::IElements** r) override { return outer_.get_Connectors(r); }
    com::HRESULT get_ConnectionPoints(vecdraft::IPoints** r) override { return outer_.get_ConnectionPoints(r); }
    com::HRESULT get_Labels(vecdraft::IElements** r) override { return outer_.get_Labels(r); }
    com::HRESULT AddLabel(const com::BString& value, std::int32_t position) override {
        return outer_.AddLabel(value, position);
    }
    com::HRESULT get_Name(com::BString* r) override { return outer_.get_Name(r); }
    com::HRESULT put_Name(const com::BString& v) override { return outer_.put_Name(v); }
    com::HRESULT get_Rect(vecdraft::TxCADRect* r) override { return outer_.get_Rect(r); }
    com::HRESULT get_LockWidth(VARIANT_BOOL* r) override { return outer_.get_LockWidth(r); }
    com::HRESULT put_LockWidth(VARIANT_BOOL v) override { return outer_.put_LockWidth(v); }
    com::HRESULT get_LockHeight(VARIANT_BOOL* r) override { return outer_.get_LockHeight(r); }
    com::HRESULT put_LockHeight(VARIANT_BOOL v) override { return outer_.put_LockHeight(v); }
    com::HRESULT get_ID(std::int32_t* r) override { return outer_.get_ID(r); }
    com::HRESULT Zoom(double x, double y, TxCADPoint origin) override { return outer_.Zoom(x, y, origin); }
    com::HRESULT get_Center(TxCADPoint* r) override { return outer_.get_Center(r); }
    com::HRESULT put_Center(TxCADPoint v) override { return outer_.put_Center(v); }
    com::HRESULT get_Width(double* r) override { return outer_.get_Width(r); }
    com::HRESULT get_Height(double* r) override { return outer_.get_Height(r); }
    com::HRESULT HasParent(VARIANT_BOOL* r) override { return outer_.HasParent(r); }
    com::HRESULT GetPicHWScale(double* x, double* y) override { return outer_.GetPicHWScale(x, y); }
    com::HRESULT ChangePicWH(double x, double y) override { return outer_.ChangePicWH(x, y); }
    com::HRESULT get_BConnectorCode(VARIANT_BOOL* r) override { return outer_.get_BConnectorCode(r); }
    com::HRESULT put_BConnectorCode(VARIANT_BOOL v) override { return outer_.put_BConnectorCode(v); }

protected:
    // Protected and non-virtual: the face is destroyed only as a member of its wrapper, never
    // through a pointer to the face.
    ~TElementKindFace() = default;

private:
    TElementIntf& outer_;
};

// The wrapper of a kind with an interface of its own, served by Face.
template <class Face>
class TElementKindIntf final : public TElementIntf {
public:
    // face_ is built after the TElementIntf base, so the face stores a reference to an already
    // constructed base.
    TElementKindIntf(TControlLinkPtr link, TElement& element) : TElementIntf(std::move(link), element), face_(*this) {}

protected:
    // Only the kind's interface ID is answered here, and all other IDs give nullptr. The
    // static_cast yields the face's own subobject, whose address differs from the wrapper's
    // IElement pointer.
    void* QueryExtraInterface(const com::GUID& iid) override {
        using Interface = typename Face::Interface;
        return iid == com::IidOf<Interface> ? static_cast<Interface*>(&face_) : nullptr;
    }

private:
    // Held by value, so the face needs no allocation and cannot outlive the wrapper.
    Face face_;
};

} // namespace zor
