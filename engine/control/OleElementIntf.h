#pragma once

#include "control/ElementKindFace.h"

namespace zor {

// IOleElement of the wrapper of an OLE element.
class TOleElementFace final : public TElementKindFace<vecdraft::IOleElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;
};

using TOleElementIntf = TElementKindIntf<TOleElementFace>;

} // namespace zor
