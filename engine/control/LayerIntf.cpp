/*
 * Wraps a layer for a host. The wrapper keeps only the link and the layer's address. Resolve looks
 * that address up in the control's current layer list on every call, so a layer that was removed,
 * for example by New or a load, makes calls fail with RPC_E_DISCONNECTED. The three flag getters
 * share Flag, each passing the TLayer getter it needs.
 */
#include "control/LayerIntf.h"

#include "control/Vecdraft.h"
#include "model/document/CADViewData.h"
#include "model/document/Layer.h"

#include <utility>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;

namespace {

// Converts a C++ bool to the COM VARIANT_BOOL constants.
com::VARIANT_BOOL Bool(bool value) {
    return value ? com::VARIANT_TRUE : com::VARIANT_FALSE;
}

} // namespace

TLayerIntf::TLayerIntf(TControlLinkPtr link, TLayer& layer)
    : ComImpl(link->Module()), link_(std::move(link)), layer_(&layer) {}

// The lookup is by address, so a new layer with the same ID does not revive this wrapper.
TLayer& TLayerIntf::Resolve() const {
    const TLayers& layers = link_->Control().Document().GetLayers();
    const int index = layers.IndexOf(layer_);
    if (index < 0)
        throw com::OleSysError("The layer is no longer in the drawing", com::RPC_E_DISCONNECTED);
    return *layers.GetItem(index);
}

// For example, get_Visible passes &TLayer::GetVisible, which is called on the resolved layer. A
// null result returns E_POINTER first.
HRESULT TLayerIntf::Flag(VARIANT_BOOL* result, bool (TLayer::*get)() const) {
    return Guard(vecdraft::IID_ILayer, [&] {
        if (!result)
            return com::E_POINTER;
        *result = Bool((Resolve().*get)());
        return com::S_OK;
    });
}

HRESULT TLayerIntf::get_Capture(VARIANT_BOOL* result) {
    return Flag(result, &TLayer::GetCapture);
}

HRESULT TLayerIntf::get_Visible(VARIANT_BOOL* result) {
    return Flag(result, &TLayer::GetVisible);
}

HRESULT TLayerIntf::get_Printed(VARIANT_BOOL* result) {
    return Flag(result, &TLayer::GetPrinted);
}

HRESULT TLayerIntf::get_ID(std::int32_t* result) {
    return Guard(vecdraft::IID_ILayer, [&] {
        if (!result)
            return com::E_POINTER;
        *result = Resolve().GetID();
        return com::S_OK;
    });
}

} // namespace zor
