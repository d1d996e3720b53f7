#pragma once

#include "control/ControlLink.h"
#include "model/document/Layer.h"
#include "typelib/VecdraftControlStubs.h"

namespace zor {

// A layer as a host sees it; it fails its calls once the layer left the
// drawing (New, a load) or the control is gone.
class TLayerIntf final : public com::ComImpl<vecdraft::ILayerUnavailable> {
public:
    TLayerIntf(TControlLinkPtr link, TLayer& layer);

    com::HRESULT get_Capture(com::VARIANT_BOOL* result) override;
    com::HRESULT get_Visible(com::VARIANT_BOOL* result) override;
    com::HRESULT get_Printed(com::VARIANT_BOOL* result) override;
    com::HRESULT get_ID(std::int32_t* result) override;

private:
    TLayer& Resolve() const;
    com::HRESULT Flag(com::VARIANT_BOOL* result, bool (TLayer::*get)() const);

    TControlLinkPtr link_;
    const TLayer* layer_;
};

} // namespace zor
