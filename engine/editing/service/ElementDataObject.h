#pragma once

#include "dragdrop/DataObject.h"
#include "model/math/CADTypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zor {

class TCADView;
class TElement;

// The selection dragged out of a view, offered as elements (with the offset
// from the press point to the elements' centre, so that they keep their
// place relative to the pointer in another view) and as one templet.
//
// Both are rendered when the drag starts: the selection may change, and
// elements may go, while the drag runs.
class TElementDataObject : public dragdrop::TDataObject {
public:
    // elements in selection order, belonging to view's document; startPoint
    // is the world point where the drag started. Several elements travel in
    // the templet under a new root (ID -1, a complex style); the elements
    // themselves are not touched.
    TElementDataObject(TCADView& view, const TCADPoint& startPoint, const std::vector<TElement*>& elements);

    const TCADPoint& Offset() const { return offset_; }

protected:
    // E_FAIL for other formats and for a format whose rendering failed.
    com::HRESULT RenderData(const dragdrop::FormatEtc& format, dragdrop::Medium& medium) override;

private:
    TCADPoint offset_;
    std::optional<std::vector<std::uint8_t>> elements_;
    std::optional<std::vector<std::uint8_t>> templet_;
};

} // namespace zor
