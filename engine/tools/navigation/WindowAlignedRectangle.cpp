#include "tools/navigation/WindowAlignedRectangle.h"

#include "model/geometry/SimpleGeometry.h"
#include "view/CADView.h"

#include <cmath>

namespace zor {

namespace {

// The world direction of one step along the window from its origin.
TCADPoint WindowAxis(const TCADView& view, double dx, double dy) {
    const TCADPoint o = view.DeviceToWorld(0, 0);
    const TCADPoint p = view.DeviceToWorld(dx, dy);
    const double x = p.X - o.X;
    const double y = p.Y - o.Y;
    const double length = std::hypot(x, y);
    return length > 0 ? MakeCADPoint(x / length, y / length) : MakeCADPoint(dx, -dy);
}

TCADPoint HalfAlong(const TCADPoint& axis, double dx, double dy) {
    const double along = (dx * axis.X + dy * axis.Y) / 2;
    return MakeCADPoint(axis.X * along, axis.Y * along);
}

} // namespace

std::unique_ptr<TRectangleGeometry> WindowAlignedRectangle(const TCADView& view, const TCADPoint& a,
                                                           const TCADPoint& b) {
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    auto rectangle = std::make_unique<TRectangleGeometry>();
    // Centre, then the half sides as offsets: the upright one first.
    rectangle->SetPointArray({MakeCADPoint((a.X + b.X) / 2, (a.Y + b.Y) / 2),
                              HalfAlong(WindowAxis(view, 0, -1), dx, dy), HalfAlong(WindowAxis(view, 1, 0), dx, dy)});
    return rectangle;
}

} // namespace zor
