#pragma once

#include "typelib/VecdraftControlStubs.h"

namespace zor {

// The creatable Properties class of the library. Its members come with the
// object model; until then each answers "not available".
class TPropertiesIntf final : public com::ComImpl<vecdraft::IPropertiesUnavailable> {
public:
    explicit TPropertiesIntf(com::ServerModule* module) : ComImpl(module) {}
};

} // namespace zor
