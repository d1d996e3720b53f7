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

// {36BB4460-CD66-4E8D-A350-B1BDB8120D72}: opens an element record; records
// older than version 1 have none.
inline constexpr com::GUID ElementGuid{0x36BB4460, 0xCD66, 0x4E8D, {0xA3, 0x50, 0xB1, 0xBD, 0xB8, 0x12, 0x0D, 0x72}};

// {AF2DB78E-9DFA-42DB-BFCC-41E7E27C281B}: after the count of an element list
// record (optional there), and opening an elements record (required there).
inline constexpr com::GUID ElementListGuid{
    0xAF2DB78E, 0x9DFA, 0x42DB, {0xBF, 0xCC, 0x41, 0xE7, 0xE2, 0x7C, 0x28, 0x1B}};

// {7AC52A68-CBBE-47D5-8DCD-20FD56B1D092}: opens a templet record.
inline constexpr com::GUID TempletGuid{0x7AC52A68, 0xCBBE, 0x47D5, {0x8D, 0xCD, 0x20, 0xFD, 0x56, 0xB1, 0xD0, 0x92}};

// {833BD5F9-38D8-4126-935F-B6586CA0B545}: opens a document record.
inline constexpr com::GUID DocumentGuid{0x833BD5F9, 0x38D8, 0x4126, {0x93, 0x5F, 0xB6, 0x58, 0x6C, 0xA0, 0xB5, 0x45}};

} // namespace zor
