#pragma once

#include "control/objects/ElementKindFace.h"

namespace zor {

// IConnectorElement of the wrapper of a connector.
class TConnectorElementFace final : public TElementKindFace<vecdraft::IConnectorElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;

    // Fail when the connector is not attached at that end.
    com::HRESULT get_BeginElement(vecdraft::IElement** result) override;
    com::HRESULT get_BeginConnectionPoint(std::int32_t* result) override;
    com::HRESULT get_EndElement(vecdraft::IElement** result) override;
    com::HRESULT get_EndConnectionPoint(std::int32_t* result) override;
    // One undo step; fails for an element of another control and for a
    // connection point the element does not have.
    com::HRESULT ConnectTo(vecdraft::IElement* element, std::int32_t pointIndex, com::VARIANT_BOOL begin) override;
    // The connector's path; changes go straight into it. Fails when the
    // path is not a polyline.
    com::HRESULT get_Points(vecdraft::IPoints** result) override;

private:
    com::HRESULT EndElement(vecdraft::IElement** result, bool begin);
};

using TConnectorElementIntf = TElementKindIntf<TConnectorElementFace>;

} // namespace zor
