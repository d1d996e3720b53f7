/*
 * Names the modes that the edit session's AlignElement, SameSize and SpaceElement take, each
 * stored as a fixed-width 32-bit integer.
 */
#pragma once

#include <cstdint>

namespace zor {

enum TxAlignElement : std::int32_t {
    aeTop = 0,
    aeBottom = 1,
    aeLeft = 2,
    aeRight = 3,
    aeHorizontalClient = 4,
    aeVerticalClient = 5,
};

enum TxSameSizeType : std::int32_t {
    ssWidth = 0,
    ssHeight = 1,
};

enum TxSpaceElementType : std::int32_t {
    seHorizontal = 0,
    seVertical = 1,
};

} // namespace zor
