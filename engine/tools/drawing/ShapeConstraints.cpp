#include "tools/drawing/ShapeConstraints.h"

#include "model/math/CADMath.h"

#include <cmath>

namespace zor {

namespace {

double Sign(double v) {
    return v < 0 ? -1 : 1;
}

// The offset of point from start seen along axes turned by angle.
TCADPoint Turned(const TCADPoint& start, const TCADPoint& point, double angle) {
    const double dx = point.X - start.X;
    const double dy = point.Y - start.Y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return MakeCADPoint(dx * c - dy * s, dx * s + dy * c);
}

TCADPoint SquareInAxes(const TCADPoint& start, const TCADPoint& point) {
    const double dx = start.X - point.X;
    const double dy = start.Y - point.Y;
    TCADPoint result = point;
    if (std::fabs(dx) > std::fabs(dy))
        result.Y = start.Y - std::fabs(dx) * Sign(dy);
    else
        result.X = start.X - std::fabs(dy) * Sign(dx);
    return result;
}

} // namespace

TCADPoint SquareConstraint(const TCADPoint& start, const TCADPoint& point, double rotation) {
    if (rotation == 0)
        return SquareInAxes(start, point);
    // The view turns the world by -rotation on its way to the window: the
    // offset is squared in the window's axes and turned back.
    const TCADPoint origin{};
    const TCADPoint square = SquareInAxes(origin, Turned(start, point, rotation));
    const TCADPoint back = Turned(origin, square, -rotation);
    return MakeCADPoint3D(start.X + back.X, start.Y + back.Y, point.Z);
}

TCADPoint DirectionConstraint(const TCADPoint& start, const TCADPoint& point) {
    const double dx = start.X - point.X;
    const double dy = start.Y - point.Y;
    TCADPoint result = point;
    if (std::fabs(dx) > std::fabs(dy))
        result.Y = std::fabs(dy) <= std::fabs(dx) / 2 ? start.Y : start.Y - std::fabs(dx) * Sign(dy);
    else
        result.X = std::fabs(dx) <= std::fabs(dy) / 2 ? start.X : start.X - std::fabs(dy) * Sign(dx);
    return result;
}

TCADPoint TriangleConstraint(const TCADPoint& start, const TCADPoint& point) {
    const double dx = start.X - point.X;
    const double dy = start.Y - point.Y;
    // An equilateral triangle of width w is w * sqrt(3) / 2 high.
    const double ratio = std::sqrt(3.0) / 2;
    TCADPoint result = point;
    if (std::fabs(dx) > std::fabs(dy))
        result.Y = start.Y - std::fabs(dx) * ratio * Sign(dy);
    else
        result.X = start.X - std::fabs(dy) / ratio * Sign(dx);
    return result;
}

TCADArrayPoint WindowRectanglePoints(const TCADPoint& a, const TCADPoint& b, double rotation) {
    const TCADPoint along = MakeCADPoint3D(a.X + std::cos(-rotation), a.Y + std::sin(-rotation), a.Z);
    return MakeRectanglePoints(a, b, along);
}

} // namespace zor
