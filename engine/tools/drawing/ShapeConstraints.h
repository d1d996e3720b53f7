#pragma once

#include "model/math/CADTypes.h"

namespace zor {

// What Shift does to the pointer while a figure is drawn from start. Each
// answers the constrained point; Z stays.

// The point on a square's diagonal: the larger offset wins. With a rotation
// (the view's, radians) the square is taken along the window's axes, as the
// rectangle tools build their figures.
TCADPoint SquareConstraint(const TCADPoint& start, const TCADPoint& point, double rotation = 0);
// Horizontal while the other offset is at most half the larger one, else at
// 45 degrees; likewise vertical.
TCADPoint DirectionConstraint(const TCADPoint& start, const TCADPoint& point);
// The base (at the point's height) and its apex at start make an equilateral
// triangle: the height follows a wider base, the base a taller height.
TCADPoint TriangleConstraint(const TCADPoint& start, const TCADPoint& point);

// Stored points (centre, two half-axis vectors) of the rectangle with opposite
// corners a and b whose sides run along the window of a view rotated by rotation.
TCADArrayPoint WindowRectanglePoints(const TCADPoint& a, const TCADPoint& b, double rotation);

} // namespace zor
