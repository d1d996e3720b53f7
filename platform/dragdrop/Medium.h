#pragma once

#include "dragdrop/FormatEtc.h"

#include <cstdint>
#include <vector>

namespace zor::dragdrop {

// The data handed over by a data object: a block of bytes owned by the
// receiver, standing in for a global memory block.
struct Medium {
    std::uint32_t tymed = TYMED_NULL;
    std::vector<std::uint8_t> Bytes;
};

} // namespace zor::dragdrop
