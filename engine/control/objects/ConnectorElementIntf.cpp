/*
 * These methods give a connector's element wrapper its connector interface. They read the element
 * and the connection-point index at each end, hand out the connector's polyline path as a points
 * list, and connect one end to another element. Each method resolves the wrapped element as a
 * TConnectorElement through Outer() inside TElementIntf::Member or ReadInto, so calls that fail
 * are reported as an HRESULT. Failures are raised as com::OleSysError with the text and code to
 * report.
 */
#include "control/objects/ConnectorElementIntf.h"

#include "control/objects/IntfConvert.h"
#include "control/objects/PointsIntf.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/service/EditService.h"
#include "model/connectors/ConnectorElement.h"
#include "model/geometry/SimpleGeometry.h"

#include <string>

namespace zor {

using com::HRESULT;

// This method is shared by both end getters, with begin choosing which end to read. The result is
// cleared first, so any failure leaves it null. A new wrapper of the matching kind is made on each
// call.
HRESULT TConnectorElementFace::EndElement(vecdraft::IElement** result, bool begin) {
    return TElementIntf::Member([&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        const auto& connector = Outer().ResolveAs<TConnectorElement>();
        TElement* end = begin ? connector.GetBeginElement() : connector.GetEndElement();
        // An end with no element attached fails with E_FAIL and says which end it was.
        if (!end)
            throw com::OleSysError(begin ? "The connector is not attached at its begin"
                                         : "The connector is not attached at its end",
                                   com::E_FAIL);
        *result = TElementIntfFactory::CreateIntf(Outer().Link(), *end).Detach();
        return com::S_OK;
    });
}

namespace {

// The path must be a polyline; any other geometry throws E_FAIL. The point array is returned by
// reference, so changes made through it go into the connector's own geometry.
TCADArrayPoint& PathOf(TElement& connector) {
    auto* path = dynamic_cast<TPolyLineGeometry*>(connector.GetGeometry());
    if (!path)
        throw com::OleSysError("The connector's path is not a polyline", com::E_FAIL);
    return path->GetPointArray();
}

} // namespace

HRESULT TConnectorElementFace::get_Points(vecdraft::IPoints** result) {
    return TElementIntf::Member([&] {
        if (!result)
            return com::E_POINTER;
        *result = nullptr;
        // This call is made only so that a connector without a polyline path fails here, before
        // any points list is made. The same PathOf function is then handed to TPointsIntf.
        PathOf(Outer().ResolveAs<TConnectorElement>());
        *result = com::MakeObject<TPointsIntf>(Outer().Link(), Outer().Finder(), PathOf).Detach();
        return com::S_OK;
    });
}

HRESULT TConnectorElementFace::get_BeginElement(vecdraft::IElement** result) {
    return EndElement(result, true);
}

HRESULT TConnectorElementFace::get_EndElement(vecdraft::IElement** result) {
    return EndElement(result, false);
}

// This returns the index of the connection point that the begin end is attached to, as the
// connector holds it.
HRESULT TConnectorElementFace::get_BeginConnectionPoint(std::int32_t* result) {
    return ReadInto(vecdraft::IID_IElement, result,
                    [&] { return Outer().ResolveAs<TConnectorElement>().GetBeginIndex(); });
}

HRESULT TConnectorElementFace::get_EndConnectionPoint(std::int32_t* result) {
    return ReadInto(vecdraft::IID_IElement, result,
                    [&] { return Outer().ResolveAs<TConnectorElement>().GetEndIndex(); });
}

// The steps run in order: resolve the connector, check that the target belongs to this control,
// and check whether editing is enabled. When editing is off, the call returns without error and
// changes nothing.
HRESULT TConnectorElementFace::ConnectTo(vecdraft::IElement* element, std::int32_t pointIndex,
                                         com::VARIANT_BOOL begin) {
    return TElementIntf::Member([&] {
        auto& connector = Outer().ResolveAs<TConnectorElement>();
        TElement& target = TElementIntfFactory::ResolveHandle(Outer().Link(), element);
        TEditService& service = Outer().Link()->Control().EditService();
        if (!service.GetEnabledEdit())
            return;
        // The index must lie within the target's connection points. For a target with 4 points, 0
        // to 3 pass and 4 throws E_INVALIDARG with the index in the text.
        if (pointIndex < 0 || pointIndex >= target.GetConnectionPoints().GetCount())
            throw com::OleSysError("The element has no connection point " + std::to_string(pointIndex),
                                   com::E_INVALIDARG);
        // When the edit service reports that it could not connect, this becomes E_FAIL.
        if (!service.ConnectTo(connector, target, pointIndex, begin != 0))
            throw com::OleSysError("The connector has no path to connect", com::E_FAIL);
    });
}

} // namespace zor
