/*
 * Gives the virtual-key codes the engine and its hosts use, whatever the window system reports. A
 * key record's Key field holds one of these, and host code compares against them. The values
 * follow the Windows numbering: the mouse buttons come first, then editing and navigation keys,
 * digits and letters, the numeric pad, function keys, locks and punctuation keys.
 */
#pragma once

#include <cstdint>

// Virtual-key codes: the engine and its hosts speak in these, whatever the
// window system reports.
namespace zor {

// Mouse buttons have key codes too, so a button can be tested like any key.
inline constexpr std::uint16_t VK_LBUTTON = 0x01;
inline constexpr std::uint16_t VK_RBUTTON = 0x02;
inline constexpr std::uint16_t VK_CANCEL = 0x03;
inline constexpr std::uint16_t VK_MBUTTON = 0x04;
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_CLEAR = 0x0C;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
// VK_MENU is the Alt key.
inline constexpr std::uint16_t VK_MENU = 0x12;
inline constexpr std::uint16_t VK_PAUSE = 0x13;
// Caps Lock.
inline constexpr std::uint16_t VK_CAPITAL = 0x14;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
// VK_PRIOR and VK_NEXT are Page Up and Page Down.
inline constexpr std::uint16_t VK_PRIOR = 0x21;
inline constexpr std::uint16_t VK_NEXT = 0x22;
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_SELECT = 0x29;
inline constexpr std::uint16_t VK_PRINT = 0x2A;
// Print Screen.
inline constexpr std::uint16_t VK_SNAPSHOT = 0x2C;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
inline constexpr std::uint16_t VK_0 = 0x30;
inline constexpr std::uint16_t VK_A = 0x41;
inline constexpr std::uint16_t VK_LWIN = 0x5B;
inline constexpr std::uint16_t VK_RWIN = 0x5C;
// The context-menu key.
inline constexpr std::uint16_t VK_APPS = 0x5D;
// Numeric-pad digits follow on as VK_NUMPAD0 + n, up to 0x69 for 9.
inline constexpr std::uint16_t VK_NUMPAD0 = 0x60;
inline constexpr std::uint16_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint16_t VK_ADD = 0x6B;
inline constexpr std::uint16_t VK_SEPARATOR = 0x6C;
inline constexpr std::uint16_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint16_t VK_DECIMAL = 0x6E;
inline constexpr std::uint16_t VK_DIVIDE = 0x6F;
// F12 is VK_F1 + 11 = 0x7B.
inline constexpr std::uint16_t VK_F1 = 0x70; // F1..F24 are 0x70..0x87
inline constexpr std::uint16_t VK_NUMLOCK = 0x90;
inline constexpr std::uint16_t VK_SCROLL = 0x91;
// The OEM codes name keys by position. The characters beside them are those of a US layout, and
// other layouts put other characters on the same keys.
inline constexpr std::uint16_t VK_OEM_1 = 0xBA;      // ;:
inline constexpr std::uint16_t VK_OEM_PLUS = 0xBB;   // =+
inline constexpr std::uint16_t VK_OEM_COMMA = 0xBC;  // ,<
inline constexpr std::uint16_t VK_OEM_MINUS = 0xBD;  // -_
inline constexpr std::uint16_t VK_OEM_PERIOD = 0xBE; // .>
inline constexpr std::uint16_t VK_OEM_2 = 0xBF;      // /?
inline constexpr std::uint16_t VK_OEM_3 = 0xC0;      // `~
inline constexpr std::uint16_t VK_OEM_4 = 0xDB;      // [{
inline constexpr std::uint16_t VK_OEM_5 = 0xDC;      // \|
inline constexpr std::uint16_t VK_OEM_6 = 0xDD;      // ]}
inline constexpr std::uint16_t VK_OEM_7 = 0xDE;      // '"

} // namespace zor
