#pragma once

#include "control/plumbing/ControlLink.h"
#include "typelib/VecdraftControlStubs.h"

#include <functional>
#include <vector>

namespace zor {

class TElement;

// A list of elements as a host sees it: the document's, a layer's, the
// selection's, or an element's children, connectors or labels. It reads the
// list anew on every call, so it shows later changes of the list, and fails
// once the list's owner is gone.
class TElementsIntf final : public com::ComImpl<vecdraft::IElementsUnavailable> {
public:
    // The list as it is now; throws com::OleSysError when its owner is gone.
    using TItems = std::function<const std::vector<TElement*>&()>;

    TElementsIntf(TControlLinkPtr link, TItems items);

    com::HRESULT get_Count(std::int32_t* result) override;
    com::HRESULT get_Items(std::int32_t index, vecdraft::IElement** result) override;
    com::HRESULT BringToFront(com::VARIANT_BOOL top) override;
    com::HRESULT SendToBack(com::VARIANT_BOOL bottom) override;
    // An Elements record, through a temporary file renamed over the target.
    com::HRESULT SaveToFile(const com::BString& fileName) override;
    // One undo step "缩放", also for an empty list.
    com::HRESULT Zoom(double scaleX, double scaleY, vecdraft::TxCADPoint origin) override;
    com::HRESULT get_Center(vecdraft::TxCADPoint* result) override;
    // One undo step "移动图形" of a move per element; a socket follows its
    // owner when the owner moves too, and slides only sideways when its owner
    // stays. Nothing for an empty list.
    com::HRESULT put_Center(vecdraft::TxCADPoint center) override;
    com::HRESULT get_Width(double* result) override;
    com::HRESULT get_Height(double* result) override;
    com::HRESULT get_Rect(vecdraft::TxCADRect* result) override;

private:
    std::vector<TElement*> Snapshot() const;
    template <class Body>
    com::HRESULT Member(Body&& body);

    TControlLinkPtr link_;
    TItems items_;
};

} // namespace zor
