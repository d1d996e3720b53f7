#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zor {

// A computed device coordinate or length as an int: halves to even, clamped
// to the int range, NaN as 0.
inline int RoundToDevice(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::nearbyint(value), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

inline int ClampToDevice(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace zor
