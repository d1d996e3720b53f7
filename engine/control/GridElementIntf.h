#pragma once

#include "control/ElementKindFace.h"

namespace zor {

// IGridElement of the wrapper of a parts-list grid.
class TGridElementFace final : public TElementKindFace<vecdraft::IGridElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;
};

using TGridElementIntf = TElementKindIntf<TGridElementFace>;

} // namespace zor
