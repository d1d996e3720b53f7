#pragma once

#include "model/math/CADTypes.h"

#include <array>
#include <vector>

namespace zor {

// Corner indices of one filled piece: a triangle, or a quadrilateral in the
// corner order of a DXF SOLID (1, 2, 4, 3) when the fourth is not -1.
using TFillPiece = std::array<int, 4>;

// The pieces that fill a polygon given by its absolute points. Convex
// polygons take fixed patterns (one quadrilateral for 4 corners, a fan for
// most others); concave and self-touching ones are cut into triangles by
// ear clipping. Fewer than 3 points give none.
std::vector<TFillPiece> PolygonFillPieces(const TCADArrayPoint& points);
bool IsConvexPolygon(const TCADArrayPoint& points);

} // namespace zor
