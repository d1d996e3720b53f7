#pragma once

#include "model/math/CADTypes.h"
#include "view/InputRecords.h"

#include <cstdint>

namespace zor {

class TCADView;

enum class TPointerKind : std::uint8_t {
    Down,
    Move,
    Up,
    Click,
    DblClick,
    Enter,
    Leave
};

// One mouse event as a tool receives it. The world point is the tool's to
// change (snapping, a constrained drag): the event server hands the host the
// point as the tool left it.
struct TPointerEvent {
    TCADView* Sender = nullptr;
    TPointerKind Kind = TPointerKind::Move;
    // Meaningless on a move, which reports buttons in Shift only.
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    // Window pixels.
    TPoint Window;
    // Millimetres.
    TCADPoint World;

    // The world point in the drawing's plane.
    TCADPoint PlanePoint() const { return MakeCADPoint(World.X, World.Y); }
};

} // namespace zor
