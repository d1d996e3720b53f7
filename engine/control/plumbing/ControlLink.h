#pragma once

#include "com/OleSysError.h"
#include "com/ServerModule.h"

#include <memory>

namespace zor {

class TVecdraft;

// What the control's wrappers hold of it instead of a raw pointer: the
// control while its engine lives, and a clear failure afterwards. The
// control cuts the link when it takes its engine down.
class TControlLink {
public:
    TControlLink(TVecdraft& control, com::ServerModule* module) : control_(&control), module_(module) {}
    TControlLink(const TControlLink&) = delete;
    TControlLink& operator=(const TControlLink&) = delete;

    // com::OleSysError with RPC_E_DISCONNECTED once the link is cut.
    TVecdraft& Control() const {
        if (!control_)
            throw com::OleSysError("The drawing control is gone", com::RPC_E_DISCONNECTED);
        return *control_;
    }
    bool Alive() const { return control_ != nullptr; }
    void Cut() { control_ = nullptr; }
    // The library that counts the wrappers' objects; none outside a library.
    com::ServerModule* Module() const { return module_; }

private:
    TVecdraft* control_;
    com::ServerModule* module_;
};

using TControlLinkPtr = std::shared_ptr<TControlLink>;

} // namespace zor
