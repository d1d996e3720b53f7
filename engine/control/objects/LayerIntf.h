#pragma once

#include "control/objects/ElementRef.h"
#include "control/plumbing/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

namespace zor {

class TLayer;

// A layer as a host sees it; it fails its calls once the layer left the
// drawing (New, a load) or the control is gone. Puts change the layer at
// once and mark the drawing modified; none repaints: the host refreshes
// the view after changing layers.
class TLayerIntf final : public com::ComImpl<vecdraft::ILayerUnavailable> {
public:
    TLayerIntf(TControlLinkPtr link, TLayer& layer);

    com::HRESULT get_Capture(com::VARIANT_BOOL* result) override;
    com::HRESULT put_Capture(com::VARIANT_BOOL value) override;
    com::HRESULT get_Visible(com::VARIANT_BOOL* result) override;
    com::HRESULT put_Visible(com::VARIANT_BOOL value) override;
    com::HRESULT get_Elements(vecdraft::IElements** result) override;
    com::HRESULT get_Name(com::BString* result) override;
    com::HRESULT put_Name(const com::BString& name) override;
    com::HRESULT get_UseDefaultStyle(com::VARIANT_BOOL* result) override;
    com::HRESULT put_UseDefaultStyle(com::VARIANT_BOOL value) override;
    com::HRESULT get_DefaultStyle(vecdraft::IStyle** result) override;
    com::HRESULT get_Printed(com::VARIANT_BOOL* result) override;
    com::HRESULT put_Printed(com::VARIANT_BOOL value) override;
    com::HRESULT get_ID(std::int32_t* result) override;

private:
    com::HRESULT Flag(com::VARIANT_BOOL* result, bool (TLayer::*get)() const);
    com::HRESULT SetFlag(com::VARIANT_BOOL value, void (TLayer::*set)(bool));
    template <class Body>
    com::HRESULT Changed(Body&& body);

    TLayerRef ref_;
};

} // namespace zor
