#include "tools/navigation/WindowAlignedRectangle.h"

#include "model/geometry/SimpleGeometry.h"
#include "tools/drawing/ShapeConstraints.h"
#include "view/CADView.h"

namespace zor {

std::unique_ptr<TRectangleGeometry> WindowAlignedRectangle(const TCADView& view, const TCADPoint& a,
                                                           const TCADPoint& b) {
    auto rectangle = std::make_unique<TRectangleGeometry>();
    rectangle->SetPointArray(WindowRectanglePoints(a, b, view.GetRotation()));
    return rectangle;
}

} // namespace zor
