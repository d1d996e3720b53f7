#pragma once

#include "com/Guid.h"

namespace zor {

// {B28C27D6-767F-4597-A3A5-8A8002A67537}
inline constexpr com::GUID LineStylePropertiesGuid{
    0xB28C27D6, 0x767F, 0x4597, {0xA3, 0xA5, 0x8A, 0x80, 0x02, 0xA6, 0x75, 0x37}};

// {8F3EB3F0-5351-45ED-A83E-09A67E390DF9}
inline constexpr com::GUID TextStylePropertiesGuid{
    0x8F3EB3F0, 0x5351, 0x45ED, {0xA8, 0x3E, 0x09, 0xA6, 0x7E, 0x39, 0x0D, 0xF9}};

// {A4C198E8-93BE-4785-98CB-6971E5E5DA64}: opens every custom properties record.
inline constexpr com::GUID CustomPropertiesGuid{
    0xA4C198E8, 0x93BE, 0x4785, {0x98, 0xCB, 0x69, 0x71, 0xE5, 0xE5, 0xDA, 0x64}};
// {2208BC5B-8631-48EF-BFD8-2DA96A9FD132}: then its version; older custom
// properties records have neither.
inline constexpr com::GUID CustomPropertiesVersionGuid{
    0x2208BC5B, 0x8631, 0x48EF, {0xBF, 0xD8, 0x2D, 0xA9, 0x6A, 0x9F, 0xD1, 0x32}};

} // namespace zor
