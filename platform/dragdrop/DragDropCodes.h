/*
 * Defines the Windows data-transfer and drag result codes, drop-effect flags and key-state flags
 * used across the drag-and-drop code.
 */
#pragma once

#include "com/HResult.h"

#include <cstdint>

namespace zor::dragdrop {

using com::HRESULT;

// Data-transfer and drag results, with their Windows values.
inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);
// Failure codes have the severity bit set, so they exceed the signed range and are cast from
// unsigned.
inline constexpr HRESULT DV_E_LINDEX = static_cast<HRESULT>(0x80040068u);
inline constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069u);
inline constexpr HRESULT DV_E_DVASPECT = static_cast<HRESULT>(0x8004006Bu);
// These three have the severity bit clear, so they are success codes, not failures.
inline constexpr HRESULT OLE_S_USEREG = 0x00040000;
inline constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
inline constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;

// Drop effects: a set of flags.
using DropEffects = std::uint32_t;
inline constexpr DropEffects DROPEFFECT_NONE = 0;
inline constexpr DropEffects DROPEFFECT_COPY = 1;
inline constexpr DropEffects DROPEFFECT_MOVE = 2;
inline constexpr DropEffects DROPEFFECT_LINK = 4;
// Each effect is its own bit, so sets combine with | and test with &. Scroll takes the top bit,
// apart from the others.
inline constexpr DropEffects DROPEFFECT_SCROLL = 0x80000000u;

// Keys and buttons held during a drag.
using KeyState = std::uint32_t;
// Each key or button is a single bit. A drag with the left button and Ctrl held has state 0x09.
inline constexpr KeyState MK_LBUTTON = 0x01;
inline constexpr KeyState MK_RBUTTON = 0x02;
inline constexpr KeyState MK_SHIFT = 0x04;
inline constexpr KeyState MK_CONTROL = 0x08;
inline constexpr KeyState MK_MBUTTON = 0x10;
inline constexpr KeyState MK_ALT = 0x20;

} // namespace zor::dragdrop
