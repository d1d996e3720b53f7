#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zor::gdi {

// Device coordinates are ints and a shape far off the device sits at their
// limits: sums and differences of them are made in 64 bits and clamped.
inline int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline int Shifted(int value, std::int64_t by) {
    return ClampToInt(value + by);
}

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

// Right and bottom are exclusive, as in GDI.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return ClampToInt(std::int64_t{right} - left); }
    int Height() const { return ClampToInt(std::int64_t{bottom} - top); }
    Rect Normalized() const {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    }
    bool operator==(const Rect&) const = default;
};

// x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy (GDI's XFORM).
struct Transform {
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;
    bool operator==(const Transform&) const = default;
};

} // namespace zor::gdi
