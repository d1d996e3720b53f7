#pragma once

#include <QColor>

#include <cstdint>

namespace zor::gdi {

// 0x00BBGGRR. A value with the high bit set refers to a system colour whose
// index is the low byte.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16);
}

constexpr bool IsSystemColor(Color color) {
    return (color & 0x80000000u) != 0;
}
constexpr Color SystemColor(int index) {
    return 0x80000000u | static_cast<Color>(index & 0xFF);
}

// Windows system colour indices.
namespace SysColor {
enum : int {
    ScrollBar = 0,
    Background = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    BtnFace = 15,
    BtnShadow = 16,
    GrayText = 17,
    BtnText = 18,
    InactiveCaptionText = 19,
    BtnHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBk = 24,
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHilight = 29,
    MenuBar = 30,
};
} // namespace SysColor

// The plain 0x00BBGGRR value to paint with: system colours come from a fixed
// table (an unknown index gives black); the high byte of other values is ignored.
Color ResolveColor(Color color);
QColor ToQColor(Color color);

} // namespace zor::gdi
