#pragma once

#include "gdi/Color.h"

namespace zor::gdi {

// Numbered as the class library's brush styles (the model's fill types use the same values).
enum class BrushStyle {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

// Hatch lines take the brush colour; the gaps take the background colour in
// opaque background mode and are left alone in transparent mode.
struct Brush {
    Color color = 0xFFFFFF;
    BrushStyle style = BrushStyle::Solid;

    bool operator==(const Brush&) const = default;
};

} // namespace zor::gdi
