/*
 * These methods form the generic element wrapper handed to hosts. Each wrapper holds a
 * TElementRef, made of the control link and the element, and resolves it again on every call
 * through Resolve(). Reads go through ReadInto and Flag, and writes through Member and SetFlag.
 * Changes to geometry, layer, order and labels go through the control's edit service, some as
 * commands given to Execute. Plain attribute setters change the element directly and mark the
 * document modified. TElementIntfFactory picks the wrapper class by element kind, and maps a
 * host's IElement back to its element only when it is one of this control's wrappers.
 */
#include "control/objects/ElementIntf.h"

#include "com/WideString.h"
#include "control/objects/ConnectorElementIntf.h"
#include "control/objects/ElementsIntf.h"
#include "control/objects/GridElementIntf.h"
#include "control/objects/IntfConvert.h"
#include "control/objects/LabelElementIntf.h"
#include "control/objects/OleElementIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/commands/TransformElementCommand.h"
#include "editing/service/EditService.h"
#include "exchange/files/SaveFileStream.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "model/elements/ElementTrees.h"

#include <QString>

#include <cmath>
#include <utility>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;
using vecdraft::TxCADPoint;

namespace {

// This reaches the edit service of the control that the reference is linked to.
TEditService& EditServiceOf(const TElementRef& ref) {
    return ref.Link()->Control().EditService();
}

} // namespace

TElementIntf::TElementIntf(TControlLinkPtr link, TElement& element)
    : ComImpl(link->Module()), ref_(std::move(link), element) {}

// A host may hold the wrapper itself or one of its kind faces. A face leads back to its wrapper
// through Outer(), and any other IElement gives null.
TElementIntf* TElementIntf::FromInterface(vecdraft::IElement* element) {
    if (auto* wrapper = dynamic_cast<TElementIntf*>(element))
        return wrapper;
    if (auto* face = dynamic_cast<IElementFace*>(element))
        return &face->Outer();
    return nullptr;
}

// This reads a boolean attribute through a member-function pointer and converts it to a
// VARIANT_BOOL.
HRESULT TElementIntf::Flag(VARIANT_BOOL* result, bool (TElement::*get)() const) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return ToVariantBool((Resolve().*get)()); });
}

// Any nonzero value counts as true. The change goes straight into the element, not through the
// edit service, and the document is marked modified by hand.
HRESULT TElementIntf::SetFlag(VARIANT_BOOL value, void (TElement::*set)(bool)) {
    return Member([&] {
        (Resolve().*set)(value != 0);
        ref_.Document().SetModified(true);
    });
}

// The element is resolved once so that a dead reference fails now. The list keeps its own copy of
// the reference and the selector, and resolves them each time its items are read. Because of this,
// later changes to the element's children, connectors or labels show up in the list.
template <class List>
HRESULT TElementIntf::ListOf(vecdraft::IElements** result, List list) {
    return Member([&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        Resolve();
        auto items = [ref = ref_, list]() -> const std::vector<TElement*>& { return list(ref.Resolve()).Items(); };
        *result = com::MakeObject<TElementsIntf>(Link(), items).Detach();
        return com::S_OK;
    });
}

HRESULT TElementIntf::get_ElementType(vecdraft::TxElementType* result) {
    // The element's kind is cast straight to TxElementType, so the two numberings must match.
    return ReadInto(vecdraft::IID_IElement, result,
                    [&] { return static_cast<vecdraft::TxElementType>(Resolve().GetKind()); });
}

HRESULT TElementIntf::get_Handle(std::int32_t* result) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return Resolve().GetID(); });
}

// The ID is the same value as the handle.
HRESULT TElementIntf::get_ID(std::int32_t* result) {
    return get_Handle(result);
}

HRESULT TElementIntf::SaveToFile(const com::BString& fileName) {
    return Member([&] {
        const TElement& element = Resolve();
        // The file is committed only after the template has been written in full.
        TSaveFileStream file(QString::fromStdU16String(fileName));
        SaveTempletToStream(file, element);
        file.Commit();
    });
}

HRESULT TElementIntf::get_LayerID(std::int32_t* result) {
    return Member([&] {
        if (!result)
            return com::E_POINTER;
        // An element that lies on no layer reads as -1.
        const TLayer* layer = Resolve().GetLayer();
        *result = layer ? layer->GetID() : -1;
        return com::S_OK;
    });
}

HRESULT TElementIntf::put_LayerID(std::int32_t layer) {
    return Member([&] {
        TElement& element = Resolve();
        // A layer number outside 0 to count-1 is ignored without error. For 8 layers, -1 and 8
        // both leave the element where it is.
        if (layer < 0 || layer >= ref_.Document().GetLayers().Count())
            return;
        const TLayer* current = element.GetLayer();
        if (!current)
            throw com::OleSysError("The element lies on no layer", com::E_FAIL);
        // The move is asked of the edit service only when the layer actually changes.
        if (current->GetID() != layer)
            EditServiceOf(ref_).MoveElementToLayer(element, layer);
    });
}

HRESULT TElementIntf::get_GeometryType(vecdraft::TxGeometryType* result) {
    return Member([&] {
        if (!result)
            return com::E_POINTER;
        const TElement& element = Resolve();
        // An element with children reports gtGeometries even when it has a geometry of its own. An
        // element with neither children nor a geometry reports -1.
        if (element.GetChildren().Count() > 0)
            *result = vecdraft::gtGeometries;
        else if (const TGeometry* geometry = element.GetGeometry())
            *result = static_cast<vecdraft::TxGeometryType>(geometry->GeometryType());
        else
            *result = static_cast<vecdraft::TxGeometryType>(-1);
        return com::S_OK;
    });
}

HRESULT TElementIntf::BringToFront(VARIANT_BOOL top) {
    // A nonzero top is passed on as true to the edit service.
    return Member([&] { EditServiceOf(ref_).BringElementToFront(Resolve(), top != 0); });
}

HRESULT TElementIntf::SendToBack(VARIANT_BOOL bottom) {
    return Member([&] { EditServiceOf(ref_).SendElementToBack(Resolve(), bottom != 0); });
}

HRESULT TElementIntf::get_ShowInDetailList(VARIANT_BOOL* result) {
    return Flag(result, &TElement::GetShowInDetailList);
}

HRESULT TElementIntf::put_ShowInDetailList(VARIANT_BOOL value) {
    return SetFlag(value, &TElement::SetShowInDetailList);
}

HRESULT TElementIntf::get_Elements(vecdraft::IElements** result) {
    return ListOf(result, [](TElement& element) -> TElements& { return element.GetChildren(); });
}

HRESULT TElementIntf::get_Connectors(vecdraft::IElements** result) {
    return ListOf(result, [](TElement& element) -> TElements& { return element.GetConnectors(); });
}

HRESULT TElementIntf::get_Labels(vecdraft::IElements** result) {
    return ListOf(result, [](TElement& element) -> TElements& { return element.GetLabels(); });
}

HRESULT TElementIntf::AddLabel(const com::BString& value, std::int32_t position) {
    return Member([&] {
        TElement& element = Resolve();
        // Adding a label to a label is refused with E_INVALIDARG.
        if (element.GetKind() == etLabel)
            throw com::OleSysError("A label cannot have labels of its own", com::E_INVALIDARG);
        const std::string text = com::Utf16ToUtf8(value);
        // The text is passed to the edit service twice.
        EditServiceOf(ref_).AddLabel(element, text, position, text);
    });
}

HRESULT TElementIntf::get_Name(com::BString* result) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return com::Utf8ToUtf16(Resolve().GetName()); });
}

HRESULT TElementIntf::put_Name(const com::BString& name) {
    return Member([&] {
        // The name is set directly and the document marked modified, with no edit-service command.
        Resolve().SetName(com::Utf16ToUtf8(name));
        ref_.Document().SetModified(true);
    });
}

HRESULT TElementIntf::get_Rect(vecdraft::TxCADRect* result) {
    return Member([&] {
        if (!result)
            return com::E_POINTER;
        ToTxRect(Resolve().GetRect(), *result);
        return com::S_OK;
    });
}

HRESULT TElementIntf::get_LockWidth(VARIANT_BOOL* result) {
    return Flag(result, &TElement::GetLockWidth);
}

HRESULT TElementIntf::put_LockWidth(VARIANT_BOOL value) {
    return SetFlag(value, &TElement::SetLockWidth);
}

HRESULT TElementIntf::get_LockHeight(VARIANT_BOOL* result) {
    return Flag(result, &TElement::GetLockHeight);
}

HRESULT TElementIntf::put_LockHeight(VARIANT_BOOL value) {
    return SetFlag(value, &TElement::SetLockHeight);
}

HRESULT TElementIntf::Zoom(double scaleX, double scaleY, TxCADPoint origin) {
    return Member([&] {
        TEditService& service = EditServiceOf(ref_);
        // The scaling goes through the edit service as a command, with origin and factors passed
        // as given.
        service.Execute(
            std::make_unique<TScaleElementCommand>(service, Resolve(), FromTxPoint(origin), scaleX, scaleY));
    });
}

HRESULT TElementIntf::get_Center(TxCADPoint* result) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return ToTxPoint(Resolve().GetCenter()); });
}

// The absolute target is turned into an offset from the current centre. For a centre of (10,10,0)
// and a target of (110,60,0), the move is (100,50,0).
HRESULT TElementIntf::put_Center(TxCADPoint center) {
    return Member([&] {
        TElement& element = Resolve();
        const TCADPoint c = element.GetCenter();
        TEditService& service = EditServiceOf(ref_);
        service.Execute(std::make_unique<TMoveElementCommand>(
            service, element, MakeCADPoint3D(center.x - c.X, center.y - c.Y, center.z - c.Z)));
    });
}

HRESULT TElementIntf::get_Width(double* result) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return CADRectWidth(Resolve().GetRect()); });
}

HRESULT TElementIntf::get_Height(double* result) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return CADRectHeight(Resolve().GetRect()); });
}

HRESULT TElementIntf::HasParent(VARIANT_BOOL* result) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return ToVariantBool(Resolve().GetParent() != nullptr); });
}

HRESULT TElementIntf::GetPicHWScale(double* scaleX, double* scaleY) {
    return Member([&] {
        if (!scaleX || !scaleY)
            return com::E_POINTER;
        // The element is resolved only to fail when it is gone; the scales come from the edit
        // service. The outputs are set to 0 first, so they read 0 if the service leaves them
        // unset.
        Resolve();
        *scaleX = 0;
        *scaleY = 0;
        EditServiceOf(ref_).GetPicHWScale(*scaleX, *scaleY);
        return com::S_OK;
    });
}

HRESULT TElementIntf::ChangePicWH(double width, double height) {
    return Member([&] {
        Resolve();
        // No undo entry either: without the mark, closing would not ask to save the new size.
        if (EditServiceOf(ref_).ChangePicWH(width, height, true))
            ref_.Document().SetModified(true);
    });
}

HRESULT TElementIntf::get_BConnectorCode(VARIANT_BOOL* result) {
    return ReadInto(vecdraft::IID_IElement, result, [&] { return Resolve().GetBConnectorCode(); });
}

HRESULT TElementIntf::put_BConnectorCode(VARIANT_BOOL value) {
    // The value is stored as passed, with no conversion to bool.
    return Member([&] { Resolve().SetBConnectorCode(value); });
}

namespace {

template <class Intf>
com::ComPtr<vecdraft::IElement> Make(const TControlLinkPtr& link, TElement& element) {
    // Attach takes over the new object's first reference, so the returned pointer owns it.
    return com::ComPtr<vecdraft::IElement>::Attach(new Intf(link, element));
}

} // namespace

// Labels, connectors, grids and OLE elements each get their own wrapper class. Every other kind,
// such as a connector socket, gets the plain TElementIntf.
com::ComPtr<vecdraft::IElement> TElementIntfFactory::CreateIntf(const TControlLinkPtr& link, TElement& element) {
    switch (element.GetKind()) {
    case etLabel: return Make<TLabelElementIntf>(link, element);
    case etConnector: return Make<TConnectorElementIntf>(link, element);
    case etGrid: return Make<TGridElementIntf>(link, element);
    case etOle: return Make<TOleElementIntf>(link, element);
    default: return Make<TElementIntf>(link, element);
    }
}

// A null element throws E_POINTER. Anything that is not one of this control's wrappers, or is a
// wrapper linked to another control, throws E_INVALIDARG. Otherwise the wrapped element is
// resolved and returned.
TElement& TElementIntfFactory::ResolveHandle(const TControlLinkPtr& link, vecdraft::IElement* element) {
    if (!element)
        throw com::OleSysError("No element was given", com::E_POINTER);
    // Only our own wrappers are trusted to say which element they stand for.
    TElementIntf* wrapper = TElementIntf::FromInterface(element);
    if (!wrapper || wrapper->Link() != link)
        throw com::OleSysError("The element does not belong to this drawing control", com::E_INVALIDARG);
    return wrapper->Resolve();
}

} // namespace zor
