/*
 * Tests how Qt keyboard, mouse and wheel events become input messages. A static lookup turns a Qt
 * key and its modifiers into a virtual key code, or 0 when there is none. A key press becomes a
 * key-down followed by zero or more character messages, and a release becomes a key-up. A mouse
 * event becomes at most one message, carrying the button and the shift state. Wheel events are
 * summed per adapter and delivered in multiples of 120, with the remainder kept. Most cases use a
 * fresh adapter; only the wheel tests feed one adapter several events and so see carried state.
 */
#include "view/InputAdapter.h"
#include "view/VirtualKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zor;

namespace {

using Messages = std::vector<TInputMessage>;

// Builds an expected keyboard message from its kind, key code and shift state only.
TInputMessage Key(TInputKind kind, std::uint16_t key, TShiftState shift = 0) {
    TInputMessage m;
    m.Kind = kind;
    m.Key = key;
    m.Shift = shift;
    return m;
}

// Each call translates one event with a new adapter, so no state carries between cases.
Messages Press(int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}, bool autoRepeat = false) {
    InputAdapter adapter;
    return adapter.Translate(QKeyEvent(QEvent::KeyPress, key, modifiers, text, autoRepeat));
}

Messages Release(int key, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false) {
    InputAdapter adapter;
    return adapter.Translate(QKeyEvent(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat));
}

struct VirtualKeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t expected;
};

TEST(InputAdapter, VirtualKeyCodes) {
    const VirtualKeyCase cases[] = {
        {Qt::Key_Left, {}, 0x25},
        {Qt::Key_Up, {}, 0x26},
        {Qt::Key_Right, {}, 0x27},
        {Qt::Key_Down, {}, 0x28},
        {Qt::Key_A, {}, 0x41},
        {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_0, {}, 0x30},
        {Qt::Key_9, {}, 0x39},
        {Qt::Key_F1, {}, 0x70},
        {Qt::Key_F12, {}, 0x7B},
        {Qt::Key_F24, {}, 0x87},
        {Qt::Key_Delete, {}, VK_DELETE},
        {Qt::Key_Escape, {}, VK_ESCAPE},
        {Qt::Key_Return, {}, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Tab, {}, VK_TAB},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Backspace, {}, VK_BACK},
        {Qt::Key_Shift, {}, VK_SHIFT},
        {Qt::Key_Control, {}, VK_CONTROL},
        {Qt::Key_Alt, {}, VK_MENU},
        {Qt::Key_Space, {}, VK_SPACE},
        {Qt::Key_PageUp, {}, VK_PRIOR},
        {Qt::Key_PageDown, {}, VK_NEXT},
        {Qt::Key_Home, {}, VK_HOME},
        {Qt::Key_End, {}, VK_END},
        {Qt::Key_Insert, {}, VK_INSERT},
        {Qt::Key_Menu, {}, VK_APPS},
        // The keypad: digits and operators have their own codes, navigation
        // keys (NumLock off) the plain ones.
        {Qt::Key_5, Qt::KeypadModifier, 0x65},
        {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT},
        {Qt::Key_Home, Qt::KeypadModifier, VK_HOME},
        // Shifted keys name the key, not the character.
        {Qt::Key_Plus, Qt::ShiftModifier, VK_OEM_PLUS},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x31},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 0x30},
        {Qt::Key_Colon, Qt::ShiftModifier, VK_OEM_1},
        {Qt::Key_Minus, {}, VK_OEM_MINUS},
        {Qt::Key_Period, {}, VK_OEM_PERIOD},
        {Qt::Key_Adiaeresis, {}, 0},
        {Qt::Key_unknown, {}, 0},
    };
    // Only the key and its modifiers decide the code. The modifiers pick the keypad and shifted
    // cases; for example, Key_5 with KeypadModifier gives 0x65.
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        EXPECT_EQ(InputAdapter::VirtualKey(event), c.expected) << "Qt key 0x" << std::hex << c.qtKey;
    }
}

struct KeyCase {
    const char* name;
    Messages got;
    Messages expected;
};

TEST(InputAdapter, KeyPressGivesKeyDownThenItsCharacters) {
    using K = TInputKind;
    // Each case runs its Press or Release while the table is built and pairs the result with the
    // expected messages. Characters follow the key-down unless the key or modifier rules them out:
    // Delete, Ctrl with a digit, or Alt. Escape gets its character even with empty text, and
    // Ctrl+C gives 0x03 instead of the letter. A character beyond 16 bits arrives as two UTF-16
    // code units, one message each. A repeated press counts as a fresh one, but a repeated release
    // gives nothing.
    const KeyCase cases[] = {
        {"letter", Press(Qt::Key_A, {}, "a"), {Key(K::KeyDown, 0x41), Key(K::KeyChar, 'a')}},
        {"shifted letter",
         Press(Qt::Key_A, Qt::ShiftModifier, "A"),
         {Key(K::KeyDown, 0x41, ssShift), Key(K::KeyChar, 'A', ssShift)}},
        {"arrow", Press(Qt::Key_Left), {Key(K::KeyDown, VK_LEFT)}},
        {"Delete gives no character", Press(Qt::Key_Delete, {}, "\x7f"), {Key(K::KeyDown, VK_DELETE)}},
        {"Escape without text", Press(Qt::Key_Escape), {Key(K::KeyDown, VK_ESCAPE), Key(K::KeyChar, 0x1B)}},
        {"Return", Press(Qt::Key_Return, {}, "\r"), {Key(K::KeyDown, VK_RETURN), Key(K::KeyChar, 0x0D)}},
        {"Backspace", Press(Qt::Key_Backspace, {}, "\b"), {Key(K::KeyDown, VK_BACK), Key(K::KeyChar, 0x08)}},
        {"Ctrl+C",
         Press(Qt::Key_C, Qt::ControlModifier, "c"),
         {Key(K::KeyDown, 0x43, ssCtrl), Key(K::KeyChar, 0x03, ssCtrl)}},
        {"Ctrl+1 gives no character", Press(Qt::Key_1, Qt::ControlModifier, "1"), {Key(K::KeyDown, 0x31, ssCtrl)}},
        {"Alt+F is a system key", Press(Qt::Key_F, Qt::AltModifier, "f"), {Key(K::KeyDown, 0x46, ssAlt)}},
        {"no key code, a character", Press(Qt::Key_unknown, {}, QString::fromUtf8("é")), {Key(K::KeyChar, 0xE9)}},
        {"character outside the BMP",
         Press(Qt::Key_unknown, {}, QString::fromUtf8("\U0001D11E")),
         {Key(K::KeyChar, 0xD834), Key(K::KeyChar, 0xDD1E)}},
        {"repeat", Press(Qt::Key_B, {}, "b", true), {Key(K::KeyDown, 0x42), Key(K::KeyChar, 'b')}},
        {"release", Release(Qt::Key_A), {Key(K::KeyUp, 0x41)}},
        {"repeat's release is dropped", Release(Qt::Key_A, {}, true), {}},
        // The modifier key is down in its own press and up in its release,
        // whichever way the window system reports it.
        {"Shift press", Press(Qt::Key_Shift), {Key(K::KeyDown, VK_SHIFT, ssShift)}},
        {"Shift release", Release(Qt::Key_Shift, Qt::ShiftModifier), {Key(K::KeyUp, VK_SHIFT)}},
        {"Ctrl press with Shift held",
         Press(Qt::Key_Control, Qt::ShiftModifier),
         {Key(K::KeyDown, VK_CONTROL, ssShift | ssCtrl)}},
        {"Alt release", Release(Qt::Key_Alt, Qt::AltModifier), {Key(K::KeyUp, VK_MENU)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
}

struct MouseCase {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    bool delivered;
    TInputKind kind;
    TMouseButton number;
    TShiftState shift;
};

TEST(InputAdapter, MouseMessages) {
    using K = TInputKind;
    const MouseCase cases[] = {
        {"left press", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, true, K::ButtonDown,
         mbLeft, ssShift | ssLeft},
        {"right release", QEvent::MouseButtonRelease, Qt::RightButton, {}, {}, true, K::ButtonUp, mbRight, 0},
        {"middle double click",
         QEvent::MouseButtonDblClick,
         Qt::MiddleButton,
         Qt::MiddleButton,
         {},
         true,
         K::ButtonDblClick,
         mbMiddle,
         ssMiddle},
        {"drag", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton,
         Qt::ControlModifier | Qt::AltModifier, true, K::MouseMove, mbLeft, ssLeft | ssRight | ssCtrl | ssAlt},
        {"side button", QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, {}, false, K::ButtonDown, mbLeft, 0},
    };
    for (const auto& c : cases) {
        InputAdapter adapter;
        // The local position (12, -3) and the global one (112, 97) differ, so the X and Y checks
        // show that mouse messages take the local position, negative values included.
        const QMouseEvent event(c.type, QPointF(12, -3), QPointF(112, 97), c.button, c.buttons, c.modifiers);
        const Messages got = adapter.Translate(event);
        // An undelivered case, such as the back button, must give no message, and its kind, button
        // and shift fields go unused.
        if (!c.delivered) {
            EXPECT_TRUE(got.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].Kind, c.kind) << c.name;
        EXPECT_EQ(got[0].Button, c.number) << c.name;
        // Shift joins the keyboard modifiers with the buttons still held, not with the button that
        // changed. The right release has no buttons held, so it gives 0.
        EXPECT_EQ(got[0].Shift, c.shift) << c.name;
        EXPECT_EQ(got[0].X, 12) << c.name;
        EXPECT_EQ(got[0].Y, -3) << c.name;
    }
}

// Builds a vertical wheel event whose angle delta is the given value and whose pixel delta is a
// scaled copy (120 gives 4). The delivered values in the cases equal the angle deltas. The event's
// local position is (5, 6) and its global position is (105, 206).
QWheelEvent Wheel(int delta, Qt::KeyboardModifiers modifiers = {}) {
    return QWheelEvent(QPointF(5, 6), QPointF(105, 206), QPoint(0, delta * 4 / 120), QPoint(0, delta), Qt::NoButton,
                       modifiers, Qt::NoScrollPhase, false);
}

struct WheelCase {
    const char* name;
    std::vector<int> deltas;
    std::vector<int> delivered; // 0: nothing delivered for that turn
};

TEST(InputAdapter, WheelDeliversWholeStepsAndAccumulatesTheRest) {
    // Traced: 60 is held; 60 + 90 = 150 gives 120 and keeps 30; 30 + 90 = 120 gives 120 and keeps
    // 0. For the reversal, the held 100 is dropped, so -100 is held and then -130 gives -120.
    const WheelCase cases[] = {
        {"one notch", {120}, {120}},
        {"one notch back", {-120}, {-120}},
        {"two notches at once", {240}, {240}},
        {"touchpad thirds", {40, 40, 40}, {0, 0, 120}},
        {"remainder carried", {60, 90, 90}, {0, 120, 120}},
        {"remainder carried back", {-100, -100, -100}, {0, -120, -120}},
        {"a reversal starts afresh", {100, -100, -30}, {0, 0, -120}},
        {"no vertical travel", {0}, {0}},
    };
    for (const auto& c : cases) {
        // One adapter per case, so the running sum lasts across that case's turns and no further.
        InputAdapter adapter;
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            const Messages got = adapter.Translate(Wheel(c.deltas[i]));
            // A zero entry means the turn must produce no message.
            if (c.delivered[i] == 0) {
                EXPECT_TRUE(got.empty()) << c.name << " turn " << i;
                continue;
            }
            ASSERT_EQ(got.size(), 1u) << c.name << " turn " << i;
            EXPECT_EQ(got[0].Kind, TInputKind::Wheel);
            EXPECT_EQ(got[0].WheelDelta, c.delivered[i]) << c.name << " turn " << i;
        }
    }
}

TEST(InputAdapter, WheelCarriesShiftAndScreenPosition) {
    InputAdapter adapter;
    const Messages got = adapter.Translate(Wheel(120, Qt::ControlModifier));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Shift, ssCtrl);
    // Unlike mouse messages, the wheel message takes the global position (105, 206), not the local
    // (5, 6).
    EXPECT_EQ(got[0].X, 105);
    EXPECT_EQ(got[0].Y, 206);
}

TEST(InputAdapter, ResetWheelDropsPartialTurn) {
    InputAdapter adapter;
    EXPECT_TRUE(adapter.Translate(Wheel(100)).empty());
    // 100 alone is below a step. Without the reset, the second 100 would make 200 and give a step,
    // so the empty result shows that the held part was dropped.
    adapter.ResetWheel();
    EXPECT_TRUE(adapter.Translate(Wheel(100)).empty());
}

} // namespace
