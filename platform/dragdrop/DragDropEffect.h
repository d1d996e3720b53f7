#pragma once

#include "dragdrop/DragDropCodes.h"

#include <cstdint>

namespace zor::dragdrop {

// The effect a drag handler sees and may change.
enum TDragDropEffect : std::uint8_t {
    deNone = 0,
    deCopy = 1,
    deMove = 2,
    deLink = 3,
    deScroll = 4
};

// The first of copy, move, link and scroll that is set; deNone for none.
TDragDropEffect EffectFromDropEffect(DropEffects effects);
DropEffects DropEffectFromEffect(TDragDropEffect effect);

} // namespace zor::dragdrop
