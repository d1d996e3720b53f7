/*
 * Converts between the Windows drop-effect flag set and the single effect drag handlers see.
 */
#include "dragdrop/DragDropEffect.h"

namespace zor::dragdrop {

TDragDropEffect EffectFromDropEffect(DropEffects effects) {
    // Checked in priority order: COPY|MOVE (3) gives deCopy, and MOVE|LINK (6) gives deMove.
    if (effects & DROPEFFECT_COPY)
        return deCopy;
    if (effects & DROPEFFECT_MOVE)
        return deMove;
    if (effects & DROPEFFECT_LINK)
        return deLink;
    if (effects & DROPEFFECT_SCROLL)
        return deScroll;
    return deNone;
}

DropEffects DropEffectFromEffect(TDragDropEffect effect) {
    switch (effect) {
    case deCopy: return DROPEFFECT_COPY;
    case deMove: return DROPEFFECT_MOVE;
    case deLink: return DROPEFFECT_LINK;
    case deScroll: return DROPEFFECT_SCROLL;
    case deNone: break;
    }
    // Values outside the enum also give DROPEFFECT_NONE.
    return DROPEFFECT_NONE;
}

} // namespace zor::dragdrop
