#pragma once

#include "control/plumbing/ControlLink.h"
#include "model/math/CADTypes.h"
#include "typelib/VecdraftControlStubs.h"

#include <functional>

namespace zor {

class TCADPoints;
class TElement;

// A point list of an element as a host sees it: the element's connection
// points, or a path such as a connector's. Changes go straight into the
// list, not undoable and without repainting; each one is a change notice of
// the element and marks the drawing modified. The element is found anew on
// every call, so the wrapper fails once it is gone.
class TPointsIntf final : public com::ComImpl<vecdraft::IPointsUnavailable> {
public:
    using TElementFinder = std::function<TElement&()>;
    // The point array the list edits (through a list made for each call).
    using TListOf = std::function<TCADArrayPoint&(TElement&)>;

    // The list `list` gives of the element `element` finds.
    TPointsIntf(TControlLinkPtr link, TElementFinder element, TListOf list);
    // The connection points of the element: deleting one detaches the
    // connectors that end on it and renumbers those on later points.
    static com::ComPtr<vecdraft::IPoints> ConnectionPoints(TControlLinkPtr link, TElementFinder element);

    com::HRESULT get_Count(std::int32_t* result) override;
    // E_INVALIDARG outside the list.
    com::HRESULT get_Items(std::int32_t index, vecdraft::TxCADPoint* result) override;
    com::HRESULT Add(vecdraft::TxCADPoint point) override;
    // An index outside the list is ignored.
    com::HRESULT Delete(std::int32_t index) override;
    // x, y and z of every point in one array of doubles from index 0.
    com::HRESULT get_Points(com::Variant* result) override;

private:
    TControlLinkPtr link_;
    TElementFinder element_;
    TListOf list_;
    bool connectionPoints_ = false;
};

} // namespace zor
