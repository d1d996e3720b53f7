#pragma once

#include "control/ElementKindFace.h"

namespace zor {

// ILabelElement of the wrapper of a label element.
class TLabelElementFace final : public TElementKindFace<vecdraft::ILabelElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;
};

using TLabelElementIntf = TElementKindIntf<TLabelElementFace>;

} // namespace zor
