#pragma once

#include "view/InputRecords.h"

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace zor {

enum class TInputKind : std::uint8_t {
    MouseMove,
    ButtonDown,
    ButtonUp,
    ButtonDblClick,
    Wheel,
    KeyDown,
    KeyUp,
    KeyChar,
};

// One input message in the engine's terms.
struct TInputMessage {
    TInputKind Kind = TInputKind::MouseMove;
    TMouseButton Button = mbLeft; // button messages only
    TShiftState Shift = 0;
    // Mouse messages: client pixels. Wheel: screen pixels, as the wheel
    // message has always carried them.
    int X = 0;
    int Y = 0;
    int WheelDelta = 0;    // a whole number of 120 steps
    std::uint16_t Key = 0; // virtual key; the character code for KeyChar

    bool operator==(const TInputMessage&) const = default;
};

// Turns Qt's input events into the messages the engine was written against:
// virtual-key codes, shift-state bits, button numbers, wheel deltas in steps
// of 120, a key press as KeyDown followed by its characters, and a double
// click as down, up, double click, up. Qt's widget delivery already drops the
// press that comes with a double click; the double click event itself is
// never turned into a press here.
class InputAdapter {
public:
    // The messages a Qt input event stands for; none for other events.
    std::vector<TInputMessage> Translate(const QEvent& event);

    // Forgets a partial wheel turn (the mouse left, the window lost focus).
    void ResetWheel() { wheelRemainder_ = 0; }

    // Shift state of a mouse or wheel message.
    static TShiftState ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    static TShiftState KeyShift(const QKeyEvent& event);
    // 0 for a key that has no virtual-key code.
    static std::uint16_t VirtualKey(const QKeyEvent& event);
    // The character codes a key press gives, one per UTF-16 unit; empty for
    // keys that give none (arrows, Delete, Alt combinations).
    static std::u16string KeyChars(const QKeyEvent& event);

private:
    std::vector<TInputMessage> TranslateMouse(const QMouseEvent& event) const;
    std::vector<TInputMessage> TranslateKey(const QKeyEvent& event) const;
    std::vector<TInputMessage> TranslateWheel(const QWheelEvent& event);

    // Wheel travel not yet delivered, less than one step, in the direction
    // of the last turn.
    int wheelRemainder_ = 0;
};

} // namespace zor
