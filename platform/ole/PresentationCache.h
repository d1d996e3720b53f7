#pragma once

#include <cstdint>
#include <optional>

namespace zor::ole {

class CompoundFileReader;

// Size of an object's picture in HIMETRIC (0.01 mm).
struct HimetricSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    bool operator==(const HimetricSize&) const = default;
};

// The size stored with the object's cached picture for a draw aspect (1 content,
// 4 icon), read from its presentation streams. None when no cached picture of
// that aspect can be read; a damaged cache entry is passed over.
std::optional<HimetricSize> CachedExtent(const CompoundFileReader& file, std::uint32_t aspect);

} // namespace zor::ole
