/*
 * Converts Qt mouse, key and wheel events into TInputMessage records with virtual-key codes,
 * shift-state bits and button numbers. Translate picks one of three translators by event type; the
 * key path combines KeyShift, VirtualKey and KeyChars, while mouse and wheel messages take their
 * shift state from ShiftState. The only state is the wheel remainder, which carries partial travel
 * from one wheel event to the next, so small deltas from fine-grained wheels add up to whole
 * steps. The static helpers read nothing but the event they are given.
 */
#include "view/InputAdapter.h"

#include "view/VirtualKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace zor {

namespace {

// One notch of a standard wheel in Qt's angle delta, in eighths of a degree, and the unit of every
// WheelDelta sent.
constexpr int WheelStep = 120;

// Only Shift, Ctrl and Alt are mapped; Meta and the keypad flag add no bits.
TShiftState ModifierShift(Qt::KeyboardModifiers modifiers) {
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    return shift;
}

// Any other button returns false and leaves number as it was.
bool ButtonNumber(Qt::MouseButton button, TMouseButton& number) {
    switch (button) {
    case Qt::LeftButton: number = mbLeft; return true;
    case Qt::RightButton: number = mbRight; return true;
    case Qt::MiddleButton: number = mbMiddle; return true;
    default: return false;
    }
}

// Keys whose code does not follow from Qt's key number directly. Shifted
// digits and punctuation give the code of their key on a US layout, since
// the virtual key names the key, not the character.
std::uint16_t OtherKey(int key) {
    // A key and its shifted character share one code: Key_Colon and Key_Semicolon both give
    // VK_OEM_1.
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Cancel: return VK_CANCEL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    // On a US layout ')' is Shift+0, so it gives VK_0; the cases below map ! @ # $ % ^ & * ( to
    // the digit keys 1 through 9.
    case Qt::Key_ParenRight: return VK_0;
    case Qt::Key_Exclam: return VK_0 + 1;
    case Qt::Key_At: return VK_0 + 2;
    case Qt::Key_NumberSign: return VK_0 + 3;
    case Qt::Key_Dollar: return VK_0 + 4;
    case Qt::Key_Percent: return VK_0 + 5;
    case Qt::Key_AsciiCircum: return VK_0 + 6;
    case Qt::Key_Ampersand: return VK_0 + 7;
    case Qt::Key_Asterisk: return VK_0 + 8;
    case Qt::Key_ParenLeft: return VK_0 + 9;
    // 0 means no code, and TranslateKey then sends no KeyDown or KeyUp.
    default: return 0;
    }
}

std::uint16_t KeypadKey(int key) {
    // Key_7 from the keypad gives VK_NUMPAD0 + 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>(VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0; // navigation keys with NumLock off: their plain codes
    }
}

// The control characters a key gives with Ctrl held (and Alt not).
std::u16string ControlChars(int key) {
    // Ctrl+A gives 1 and Ctrl+Z gives 26, the ASCII control codes.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {static_cast<char16_t>(key - Qt::Key_A + 1)};
    switch (key) {
    case Qt::Key_BracketLeft: return {u'\x1B'};
    case Qt::Key_Backslash: return {u'\x1C'};
    case Qt::Key_BracketRight: return {u'\x1D'};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {u'\n'};
    case Qt::Key_Backspace: return {u'\x7F'};
    // Other Ctrl combinations, digits included, give no characters.
    default: return {};
    }
}

} // namespace

// Qt's buttons() is the state at the event: a press includes the pressed button and a release no
// longer has the released one.
TShiftState InputAdapter::ShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift = ModifierShift(modifiers);
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

TShiftState InputAdapter::KeyShift(const QKeyEvent& event) {
    // A modifier key counts as down in its own press and as up in its own
    // release, whatever order the window system reports the state in.
    TShiftState shift = ModifierShift(event.modifiers());
    // A Shift release whose modifiers still report Shift sets own to ssShift, and the AND below
    // clears it; for any other key own is 0 and both branches leave shift as it is.
    TShiftState own = 0;
    switch (event.key()) {
    case Qt::Key_Shift: own = ssShift; break;
    case Qt::Key_Control: own = ssCtrl; break;
    case Qt::Key_Alt: own = ssAlt; break;
    default: break;
    }
    if (event.type() == QEvent::KeyPress)
        shift |= own;
    else
        shift &= static_cast<TShiftState>(~own);
    return shift;
}

std::uint16_t InputAdapter::VirtualKey(const QKeyEvent& event) {
    const int key = event.key();
    // The keypad is tried first, so keypad digits and operators get keypad codes, while keypad
    // navigation keys, for which KeypadKey gives 0, fall through to their plain codes.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (const std::uint16_t code = KeypadKey(key))
            return code;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<std::uint16_t>(key); // the same numbers
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(VK_F1 + (key - Qt::Key_F1));
    return OtherKey(key);
}

std::u16string InputAdapter::KeyChars(const QKeyEvent& event) {
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    const bool alt = event.modifiers() & Qt::AltModifier;
    if (alt && !ctrl)
        return {}; // a system character: menu mnemonics, not typing
    const int key = event.key();
    if (ctrl && !alt)
        return ControlChars(key);
    // Reached with neither or both of Ctrl and Alt held; these keys give fixed codes instead of
    // the event's text, so Return gives 13 here, while Ctrl+Return gives 10.
    switch (key) {
    case Qt::Key_Backspace: return {u'\b'};
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return {u'\t'};
    case Qt::Key_Return:
    case Qt::Key_Enter: return {u'\r'};
    case Qt::Key_Escape: return {u'\x1B'};
    default: break;
    }
    std::u16string chars;
    const QString text = event.text();
    // Each UTF-16 unit goes on its own, so a character outside the Basic Multilingual Plane gives
    // two KeyChar messages.
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x20 && unit != 0x7F) // Delete and other control text give none
            chars.push_back(unit);
    }
    return chars;
}

// The event type tells which Qt event class it is, and each static_cast relies on that.
std::vector<TInputMessage> InputAdapter::Translate(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return TranslateMouse(static_cast<const QMouseEvent&>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return TranslateKey(static_cast<const QKeyEvent&>(event));
    case QEvent::Wheel: return TranslateWheel(static_cast<const QWheelEvent&>(event));
    default: return {};
    }
}

std::vector<TInputMessage> InputAdapter::TranslateMouse(const QMouseEvent& event) const {
    TInputMessage message;
    message.Shift = ShiftState(event.modifiers(), event.buttons());
    const QPoint pos = event.position().toPoint();
    message.X = pos.x();
    message.Y = pos.y();
    switch (event.type()) {
    // A move returns at once with no button number, so Button keeps its default.
    case QEvent::MouseMove: message.Kind = TInputKind::MouseMove; return {message};
    case QEvent::MouseButtonPress: message.Kind = TInputKind::ButtonDown; break;
    case QEvent::MouseButtonRelease: message.Kind = TInputKind::ButtonUp; break;
    // Given Translate's dispatch, only MouseButtonDblClick reaches this case.
    default: message.Kind = TInputKind::ButtonDblClick; break;
    }
    // button() is the button that changed this event; other buttons, such as side buttons, give no
    // message.
    if (!ButtonNumber(event.button(), message.Button))
        return {}; // side buttons have no message
    return {message};
}

std::vector<TInputMessage> InputAdapter::TranslateKey(const QKeyEvent& event) const {
    std::vector<TInputMessage> messages;
    const bool press = event.type() == QEvent::KeyPress;
    // Held keys repeat as presses only, with no release between them.
    if (!press && event.isAutoRepeat())
        return messages;
    const TShiftState shift = KeyShift(event);
    // A key with no virtual-key code gets no KeyDown or KeyUp, but its characters are still sent
    // on a press.
    if (const std::uint16_t key = VirtualKey(event)) {
        TInputMessage message;
        message.Kind = press ? TInputKind::KeyDown : TInputKind::KeyUp;
        message.Shift = shift;
        message.Key = key;
        messages.push_back(message);
    }
    if (press) {
        // Characters follow the KeyDown in order, each carrying its UTF-16 unit in Key.
        for (const char16_t c : KeyChars(event)) {
            TInputMessage message;
            message.Kind = TInputKind::KeyChar;
            message.Shift = shift;
            message.Key = c;
            messages.push_back(message);
        }
    }
    return messages;
}

std::vector<TInputMessage> InputAdapter::TranslateWheel(const QWheelEvent& event) {
    // Only vertical travel is read; a purely horizontal turn gives nothing and keeps the
    // remainder.
    const int delta = event.angleDelta().y();
    if (delta == 0)
        return {};
    // A turn the other way starts afresh rather than cancelling travel.
    if ((wheelRemainder_ < 0) != (delta < 0))
        wheelRemainder_ = 0;
    // Remainder 80 plus delta 60 gives 140: one step of 120, remainder 20; remainder -80 plus -60
    // gives -140: -1 step, remainder -20, since C++ division truncates toward zero and the
    // remainder keeps the sign.
    const long long total = static_cast<long long>(wheelRemainder_) + delta;
    // The clamp keeps steps * WheelStep within int below.
    const long long steps = std::clamp(total / WheelStep, static_cast<long long>(INT_MIN / WheelStep),
                                       static_cast<long long>(INT_MAX / WheelStep));
    wheelRemainder_ = static_cast<int>(total % WheelStep);
    // Less than one whole step sends nothing but keeps the travel for the next event.
    if (steps == 0)
        return {};
    TInputMessage message;
    message.Kind = TInputKind::Wheel;
    message.Shift = ShiftState(event.modifiers(), event.buttons());
    // Wheel messages carry screen coordinates, unlike mouse messages.
    const QPoint pos = event.globalPosition().toPoint();
    message.X = pos.x();
    message.Y = pos.y();
    message.WheelDelta = static_cast<int>(steps * WheelStep);
    return {message};
}

} // namespace zor
