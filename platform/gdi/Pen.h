#pragma once

#include "gdi/Color.h"

#include <vector>

namespace zor::gdi {

// Numbered as the class library's pen styles; User takes the dash pattern of the pen.
enum class PenStyle {
    Solid,
    Dash,
    Dot,
    DashDot,
    DashDotDot,
    Null,
    User
};

// End caps of lines wider than one pixel (one-pixel lines leave out their last pixel).
enum class PenCap {
    Round,
    Square,
    Flat
};

struct Pen {
    Color color = 0;
    // Device pixels; 0 and 1 both give one pixel. The stock dashed styles draw
    // solid when wider than one pixel, as GDI does.
    int width = 1;
    PenStyle style = PenStyle::Solid;
    PenCap cap = PenCap::Round;
    // Dash, gap, dash, ... in device pixels. An odd count repeats with the
    // roles swapped; an empty or all-zero pattern draws solid.
    std::vector<int> pattern = {};

    bool operator==(const Pen&) const = default;
};

} // namespace zor::gdi
