#pragma once

#include "model/CADMatrix.h"
#include "model/CADTypes.h"

#include <cstdint>
#include <vector>

namespace zor {

class TElement;
class TElements;

// Device points for painting: the point times the matrix, X and Y rounded to
// the nearest integer (halves to even) and clamped to the int32 range; a
// coordinate that is not a number gives 0.
TPoint TransformPointToDevice(const TCADPoint& point, const TCADMatrix& matrix);
// Points in the stored form (point 0 absolute, the others relative to it).
TArrayOfPoint TransformPointArray(const TCADArrayPoint& stored, const TCADMatrix& matrix);
TArrayOfPoint TransformAbsolutePointArray(const TCADArrayPoint& points, const TCADMatrix& matrix);

// Drags point index of a line, arrow-head line or arc element by offset; the
// other points stay. The labels and connection points of a two-point line
// follow its stretch and turn about the fixed end, unless the line has no
// length to stretch. An index outside the points changes nothing.
void MoveElementPoint(TElement& element, int index, const TCADPoint& offset);

} // namespace zor
