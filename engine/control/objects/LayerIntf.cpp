/*
 * Wraps one layer for a host through a layer reference that is resolved on every call, so calls
 * fail once the layer is gone. The boolean properties share two helpers that take a getter or
 * setter of the layer as a member pointer. Every put runs through Changed, which marks the
 * document modified after the change. Elements and DefaultStyle hand out new objects that resolve
 * the layer again on each of their own calls.
 */
#include "control/objects/LayerIntf.h"

#include "com/WideString.h"
#include "control/objects/ElementsIntf.h"
#include "control/objects/IntfConvert.h"
#include "control/objects/StyleIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"

#include <utility>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;

TLayerIntf::TLayerIntf(TControlLinkPtr link, TLayer& layer) : ComImpl(link->Module()), ref_(std::move(link), layer) {}

HRESULT TLayerIntf::Flag(VARIANT_BOOL* result, bool (TLayer::*get)() const) {
    return ReadInto(vecdraft::IID_ILayer, result, [&] { return ToVariantBool((ref_.Resolve().*get)()); });
}

template <class Body>
HRESULT TLayerIntf::Changed(Body&& body) {
    return Guard(vecdraft::IID_ILayer, [&] {
        body(ref_.Resolve());
        ref_.Link()->Control().Document().SetModified(true);
    });
}

HRESULT TLayerIntf::SetFlag(VARIANT_BOOL value, void (TLayer::*set)(bool)) {
    // Any non-zero value counts as true, so VARIANT_TRUE (-1) and 1 both switch the flag on.
    return Changed([&](TLayer& layer) { (layer.*set)(value != 0); });
}

HRESULT TLayerIntf::get_Capture(VARIANT_BOOL* result) {
    return Flag(result, &TLayer::GetCapture);
}

HRESULT TLayerIntf::put_Capture(VARIANT_BOOL value) {
    return SetFlag(value, &TLayer::SetCapture);
}

HRESULT TLayerIntf::get_Visible(VARIANT_BOOL* result) {
    return Flag(result, &TLayer::GetVisible);
}

HRESULT TLayerIntf::put_Visible(VARIANT_BOOL value) {
    return SetFlag(value, &TLayer::SetVisible);
}

HRESULT TLayerIntf::get_Printed(VARIANT_BOOL* result) {
    return Flag(result, &TLayer::GetPrinted);
}

HRESULT TLayerIntf::put_Printed(VARIANT_BOOL value) {
    return SetFlag(value, &TLayer::SetPrinted);
}

HRESULT TLayerIntf::get_UseDefaultStyle(VARIANT_BOOL* result) {
    return Flag(result, &TLayer::GetUseDefaultStyle);
}

HRESULT TLayerIntf::put_UseDefaultStyle(VARIANT_BOOL value) {
    return SetFlag(value, &TLayer::SetUseDefaultStyle);
}

HRESULT TLayerIntf::get_Elements(vecdraft::IElements** result) {
    return Guard(vecdraft::IID_ILayer, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // Resolved once here so that a call on a layer that is gone fails before a collection is
        // handed out.
        ref_.Resolve();
        // The lambda holds its own copy of the reference, so the collection reads the layer's
        // current element list on each call rather than a snapshot.
        auto items = [ref = ref_]() -> const std::vector<TElement*>& { return ref.Resolve().GetElements().Items(); };
        *result = com::MakeObject<TElementsIntf>(ref_.Link(), items).Detach();
        return com::S_OK;
    });
}

HRESULT TLayerIntf::get_DefaultStyle(vecdraft::IStyle** result) {
    return Guard(vecdraft::IID_ILayer, [&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        ref_.Resolve();
        // There are two accessors, one for reading and one for changing the style, and each
        // resolves the layer again every time it runs.
        TStyleSource source{[ref = ref_]() -> const TStyle* { return &std::as_const(ref.Resolve()).GetDefaultStyle(); },
                            [ref = ref_]() -> TStyle* { return &ref.Resolve().GetDefaultStyle(); }};
        *result = com::MakeObject<TStyleIntf>(ref_.Link(), std::move(source)).Detach();
        return com::S_OK;
    });
}

HRESULT TLayerIntf::get_Name(com::BString* result) {
    return ReadInto(vecdraft::IID_ILayer, result, [&] { return com::Utf8ToUtf16(ref_.Resolve().GetName()); });
}

HRESULT TLayerIntf::put_Name(const com::BString& name) {
    return Changed([&](TLayer& layer) { layer.SetName(com::Utf16ToUtf8(name)); });
}

HRESULT TLayerIntf::get_ID(std::int32_t* result) {
    return ReadInto(vecdraft::IID_ILayer, result, [&] { return ref_.Resolve().GetID(); });
}

} // namespace zor
