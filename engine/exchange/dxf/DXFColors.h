#pragma once

#include "model/math/CADTypes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zor {

// The DXF colour numbers 0..255 as colours 0x00BBGGRR; import and export
// share it. Numbers the table leaves out are black.
const std::array<std::int32_t, 256>& DXFColorTable();
// The colour of a DXF colour number; numbers outside 0..255 are clamped.
std::int32_t DXFColor(std::int64_t number);
// The colour number for a colour: an exact match among 1..255, else the
// nearest of them; black and white both give 7. Only the high byte's lower
// 24 bits count.
std::int32_t ColorToACI(std::int32_t color);

// The DXF line type names of the engine's line types 0..8, in order.
const TDxfLineKind& DefaultDXFLineTypeNames();
// The engine line type of a DXF line type name (without regard to case):
// the index among the default names, 9 (no line) for "0", else 0.
std::uint8_t LineTypeOfDXFName(std::string_view name);

} // namespace zor
