#pragma once

#include "dragdrop/DragDropCodes.h"

#include <QtCore/qnamespace.h>

namespace zor::dragdrop {

// Drop effects and key states in Qt's terms and back. Qt has no scroll effect.
DropEffects DropEffectsFromQt(Qt::DropActions actions);
Qt::DropActions QtDropActions(DropEffects effects);
// The first of copy, move and link that is set; IgnoreAction for none.
Qt::DropAction QtDropAction(DropEffects effects);
KeyState KeyStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

} // namespace zor::dragdrop
