/*
 * Exposes an element's point list to a host. The element and its point array are found through two
 * functions on every call, and each call wraps the array in an editing list for that call only.
 * Connection points are made through ConnectionPoints, which also sets the flag that routes
 * deletes through the connection point command; other lists delete points directly.
 */
#include "control/objects/PointsIntf.h"

#include "com/SafeArray.h"
#include "control/vecdraft/Vecdraft.h"
#include "editing/commands/DelConnectionPointCommand.h"
#include "editing/service/EditService.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "model/math/CADPoints.h"

#include <cstring>
#include <string>
#include <utility>

namespace zor {

using com::HRESULT;

TPointsIntf::TPointsIntf(TControlLinkPtr link, TElementFinder element, TListOf list)
    : ComImpl(link->Module()), link_(std::move(link)), element_(std::move(element)), list_(std::move(list)) {}

com::ComPtr<vecdraft::IPoints> TPointsIntf::ConnectionPoints(TControlLinkPtr link, TElementFinder element) {
    auto points =
        com::MakeObject<TPointsIntf>(std::move(link), std::move(element), [](TElement& owner) -> TCADArrayPoint& {
            return owner.GetConnectionPoints().GetPointArray();
        });
    // The constructor takes no such setting, and this flag decides how Delete removes a point.
    points->connectionPoints_ = true;
    return points;
}

HRESULT TPointsIntf::get_Count(std::int32_t* result) {
    return Guard(vecdraft::IID_IPoints, [&] {
        if (!result)
            return com::E_POINTER;
        *result = static_cast<std::int32_t>(list_(element_()).size());
        return com::S_OK;
    });
}

HRESULT TPointsIntf::get_Items(std::int32_t index, vecdraft::TxCADPoint* result) {
    return Guard(vecdraft::IID_IPoints, [&] {
        if (!result)
            return com::E_POINTER;
        // Bounds are checked against the count of the wrapped list, so with 3 points, index 3
        // fails with E_INVALIDARG.
        const TCADPoints points = TCADPoints::Editing(list_(element_()));
        if (index < 0 || index >= points.GetCount())
            throw com::OleSysError("Point index " + std::to_string(index) + " is outside the list of " +
                                       std::to_string(points.GetCount()),
                                   com::E_INVALIDARG);
        TCADPoint point;
        points.GetPoint(index, point);
        *result = {point.X, point.Y, point.Z};
        return com::S_OK;
    });
}

HRESULT TPointsIntf::Add(vecdraft::TxCADPoint point) {
    return Guard(vecdraft::IID_IPoints, [&] {
        TElement& element = element_();
        TCADPoints::Editing(list_(element)).Add({point.x, point.y, point.z});
        // The element's change notice comes before the modified mark, and neither one repaints.
        element.Changed();
        link_->Control().Document().SetModified(true);
    });
}

HRESULT TPointsIntf::Delete(std::int32_t index) {
    return Guard(vecdraft::IID_IPoints, [&] {
        TElement& element = element_();
        TCADPoints points = TCADPoints::Editing(list_(element));
        // An out-of-range index returns without error and without marking the drawing modified.
        if (index < 0 || index >= points.GetCount())
            return;
        if (connectionPoints_) {
            // The edit command's own way with the connectors, run outside
            // the history: a host's change of points is not undone.
            TDelConnectionPointCommand command(link_->Control().EditService(), element, index);
            command.Execute();
        } else {
            points.Delete(index);
            element.Changed();
        }
        link_->Control().Document().SetModified(true);
    });
}

HRESULT TPointsIntf::get_Points(com::Variant* result) {
    return Guard(vecdraft::IID_IPoints, [&] {
        if (!result)
            return com::E_POINTER;
        const TCADArrayPoint& points = list_(element_());
        // The array has one dimension with lower bound 0 and three doubles per point, so two
        // points give six values: x0, y0, z0, x1, y1, z1.
        com::SafeArray array(com::VT_R8, {{static_cast<std::uint32_t>(points.size() * 3), 0}});
        static_assert(sizeof(TCADPoint) == 3 * sizeof(double), "a point is its three doubles");
        // An empty list copies nothing and yields an empty array.
        if (!points.empty())
            std::memcpy(array.Data().data(), points.data(), points.size() * sizeof(TCADPoint));
        *result = com::Variant::FromArray(std::move(array));
        return com::S_OK;
    });
}

} // namespace zor
