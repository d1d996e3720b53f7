#pragma once

#include <cstdint>

namespace zor {

// The shift-state set as the engine and its hosts pass it on: one bit per
// member, in the set's declaration order.
using TShiftState = std::uint16_t;
inline constexpr TShiftState ssShift = 0x01;
inline constexpr TShiftState ssAlt = 0x02;
inline constexpr TShiftState ssCtrl = 0x04;
inline constexpr TShiftState ssLeft = 0x08;
inline constexpr TShiftState ssRight = 0x10;
inline constexpr TShiftState ssMiddle = 0x20;
inline constexpr TShiftState ssDouble = 0x40;

enum TMouseButton : std::uint8_t {
    mbLeft = 0,
    mbRight = 1,
    mbMiddle = 2
};

// What a mouse notification receives: pixels in the window's client
// coordinates.
struct TMouseRecord {
    TShiftState Shift = 0;
    int X = 0;
    int Y = 0;
};

// What a key notification receives. Key is a virtual-key code (a character
// code for KeyPress); a receiver may change it.
struct TKeyRecord {
    std::uint16_t Key = 0;
    TShiftState Shift = 0;
};

} // namespace zor
