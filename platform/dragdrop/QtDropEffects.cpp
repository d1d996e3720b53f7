/*
 * Translates between Qt's drop actions, modifiers and buttons and the drop-effect and key-state
 * flags, one bit at a time. Bits with no counterpart are dropped either way: DROPEFFECT_SCROLL
 * maps to no Qt action, and only Qt's copy, move and link become effects.
 */
#include "dragdrop/QtDropEffects.h"

namespace zor::dragdrop {

DropEffects DropEffectsFromQt(Qt::DropActions actions) {
    DropEffects effects = DROPEFFECT_NONE;
    if (actions & Qt::CopyAction)
        effects |= DROPEFFECT_COPY;
    if (actions & Qt::MoveAction)
        effects |= DROPEFFECT_MOVE;
    if (actions & Qt::LinkAction)
        effects |= DROPEFFECT_LINK;
    return effects;
}

Qt::DropActions QtDropActions(DropEffects effects) {
    Qt::DropActions actions;
    if (effects & DROPEFFECT_COPY)
        actions |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE)
        actions |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK)
        actions |= Qt::LinkAction;
    return actions;
}

// The checks run copy, move, link in that order, so copy|move gives CopyAction and move|link gives
// MoveAction.
Qt::DropAction QtDropAction(DropEffects effects) {
    if (effects & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effects & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

// Only the left, right and middle buttons and the shift, control and alt modifiers are carried
// over; anything else sets no flag.
KeyState KeyStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    KeyState keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= MK_ALT;
    return keys;
}

} // namespace zor::dragdrop
