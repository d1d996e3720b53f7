#pragma once

#include "control/ElementKindFace.h"

namespace zor {

// IConnectorElement of the wrapper of a connector element.
class TConnectorElementFace final : public TElementKindFace<vecdraft::IConnectorElementUnavailable> {
public:
    using TElementKindFace::TElementKindFace;
};

using TConnectorElementIntf = TElementKindIntf<TConnectorElementFace>;

} // namespace zor
