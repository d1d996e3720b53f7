#pragma once

#include "io/Stream.h"

#include <array>
#include <cstdint>

namespace zor {

// A record GUID in its stored byte layout (first three fields little-endian).
using TRecordGuid = std::array<std::uint8_t, 16>;

// {B28C27D6-767F-4597-A3A5-8A8002A67537}
inline constexpr TRecordGuid LineStylePropertiesGuid = {
    0xD6, 0x27, 0x8C, 0xB2, 0x7F, 0x76, 0x97, 0x45,
    0xA3, 0xA5, 0x8A, 0x80, 0x02, 0xA6, 0x75, 0x37};

// {8F3EB3F0-5351-45ED-A83E-09A67E390DF9}
inline constexpr TRecordGuid TextStylePropertiesGuid = {
    0xF0, 0xB3, 0x3E, 0x8F, 0x51, 0x53, 0xED, 0x45,
    0xA8, 0x3E, 0x09, 0xA6, 0x7E, 0x39, 0x0D, 0xF9};

void WriteRecordGuid(const TRecordGuid& guid, io::Stream& stream);

// For records that older files store without their GUID: true when the next
// 16 bytes are the GUID; otherwise the stream steps back over exactly the
// bytes read, which may be fewer than 16 near the end.
bool ReadOptionalRecordGuid(const TRecordGuid& guid, io::Stream& stream);

} // namespace zor
