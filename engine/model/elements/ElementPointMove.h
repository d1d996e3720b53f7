#pragma once

#include "model/math/CADTypes.h"

namespace zor {

class TElement;

// Drags point index of a line, arrow-head line or arc element by offset; the
// other points stay. The labels and connection points of a two-point line
// follow its stretch and turn about the fixed end, unless the line has no
// length to stretch. An index outside the points changes nothing.
void MoveElementPoint(TElement& element, int index, const TCADPoint& offset);

} // namespace zor
