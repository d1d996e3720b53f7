#pragma once

#include <cstdint>

namespace zor::dragdrop {

// A clipboard format id; ids are handed out per process and never stored or sent.
using ClipFormat = std::uint16_t;

inline constexpr std::uint32_t DVASPECT_CONTENT = 1;
inline constexpr std::uint32_t TYMED_NULL = 0;
inline constexpr std::uint32_t TYMED_HGLOBAL = 1;
inline constexpr std::uint32_t DATADIR_GET = 1;
inline constexpr std::uint32_t DATADIR_SET = 2;

// Describes one way a data object can hand over its data. There is no target
// device: everything offered here is device-independent.
struct FormatEtc {
    ClipFormat cfFormat = 0;
    std::uint32_t dwAspect = DVASPECT_CONTENT;
    std::int32_t lindex = -1;
    std::uint32_t tymed = TYMED_HGLOBAL;

    friend bool operator==(const FormatEtc&, const FormatEtc&) = default;
};

} // namespace zor::dragdrop
