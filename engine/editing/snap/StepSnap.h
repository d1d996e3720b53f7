#pragma once

#include "editing/snap/SnapedRecord.h"

#include <optional>

namespace zor {

// Snaps a point to a lattice of that step: to its nearest node when that lies
// within the tolerance on both axes (always, once the tolerance spans half a
// step), else to the nearer of the two lattice lines through the node when
// that one lies within it. The record's Index is 1 at a node, 0 on a line.
// None for a step of 0 or less, or that is not a finite number.
std::optional<TSnapedRecord> StepSnap(const TCADPoint& point, double step, double tolerance, std::uint8_t kind);

} // namespace zor
