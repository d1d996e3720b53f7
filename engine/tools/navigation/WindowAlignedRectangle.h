#pragma once

#include "model/math/CADTypes.h"

#include <memory>

namespace zor {

class TCADView;
class TRectangleGeometry;

// The rectangle with opposite corners a and b (world) whose sides run along
// the window's edges, also on a turned view.
std::unique_ptr<TRectangleGeometry> WindowAlignedRectangle(const TCADView& view, const TCADPoint& a,
                                                           const TCADPoint& b);

} // namespace zor
