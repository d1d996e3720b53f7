#pragma once

#include "model/math/CADTypes.h"

#include <Qt>

#include <cstdint>

namespace zor {

class TGeometry;

// The cursor for resizing at a hit of that kind on the geometry: a vertex
// gives the north-east cursor, a corner or side of a simple geometry the
// cursor along the direction from the centre to the hit, anything else the
// move-all cursor.
std::int16_t ResizeCursor(const TGeometry* geometry, std::uint8_t kind, const TCADPoint& hit, const TCADPoint& centre);
// By the angle in whole degrees, counter-clockwise from +X.
std::int16_t ResizeCursorForAngle(int degrees);

// The screen's shape for a class-library cursor number; the arrow for a
// number without one.
Qt::CursorShape CursorShapeFor(std::int16_t number);

} // namespace zor
