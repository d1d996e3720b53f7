#pragma once

#include "model/math/CADTypes.h"

#include <cstdint>

namespace zor {

class TElement;
class TGeometry;

// What part of an element a capture found.
enum TCaptureKind : std::uint8_t {
    ckNothing = 0,
    ckVertex = 1,
    ckCorner = 2,
    ckSide = 3,
    ckConnectionPoint = 4,
    ckSegment = 5,
};

// The class library's numbers of the cursors a tool shows over a hit; the
// view maps them to its own cursors (ResizeCursor.h).
enum TCursorNumber : std::int16_t {
    crDefault = 0,
    crCross = -3,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crHSplit = -14,
    crVSplit = -15,
    crSizeAll = -22,
};

// One capture result.
struct TCapturedElement {
    // The element hit; for a member of a group, the member.
    TElement* Element = nullptr;
    // The hit element's own geometry.
    TGeometry* Geometry = nullptr;
    // The vertex, corner, midpoint, connection point or point on the segment.
    TCADPoint Point{};
    // Vertex, segment or connection point index.
    std::int32_t Index = -1;
    std::uint8_t Kind = ckNothing;
    std::int16_t Cursor = crDefault;
    // The fixed point of an edit that starts at the hit: the neighbouring
    // vertex of a vertex, the end of a segment, the opposite corner or side
    // of the extent.
    TCADPoint Anchor{};
};

} // namespace zor
