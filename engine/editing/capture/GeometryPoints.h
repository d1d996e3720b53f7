#pragma once

#include "model/math/CADTypes.h"

namespace zor {

class TSimpleGeometry;

// A geometry's stored points as absolute positions.
TCADArrayPoint AbsolutePoints(const TSimpleGeometry& geometry);
// The four corners of a rectangle geometry (of at least 3 points), absolute.
TCADArrayPoint AbsoluteCorners(const TSimpleGeometry& rectangle);

} // namespace zor
