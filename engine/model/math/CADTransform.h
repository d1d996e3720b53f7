#pragma once

#include "model/math/CADMatrix.h"
#include "model/math/CADTypes.h"

namespace zor {

// Device points for painting: the point times the matrix, X and Y rounded to
// the nearest integer (halves to even) and clamped to the int32 range; a
// coordinate that is not a number gives 0.
TPoint TransformPointToDevice(const TCADPoint& point, const TCADMatrix& matrix);
// Points in the stored form (point 0 absolute, the others relative to it).
TArrayOfPoint TransformPointArray(const TCADArrayPoint& stored, const TCADMatrix& matrix);
TArrayOfPoint TransformAbsolutePointArray(const TCADArrayPoint& points, const TCADMatrix& matrix);

} // namespace zor
