#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zor {

// A computed device coordinate or length as an int: halves to even, clamped
// to the int range, NaN as 0.
inline int RoundToDevice(double value) {
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::nearbyint(value), double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

inline int ClampToDevice(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// value * numerator / denominator, rounded half away from zero like the
// platform's MulDiv, and clamped to int32 (values may come from damaged records).
inline std::int32_t MulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t product = value * numerator;
    const std::int64_t half = denominator / 2;
    const std::int64_t result = product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(result, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace zor
