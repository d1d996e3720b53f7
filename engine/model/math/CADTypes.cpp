/*
 * Value helpers for the CAD point and rectangle types: tolerant equality, construction, bounds,
 * containment, union and corners. Rectangles keep Y up, with Top the larger Y, as
 * CADRectFromPoints and PointsBounds build them. IsCADRectEmpty and UnionCADRect treat a rectangle
 * whose four edges are all zero as empty.
 */
#include "model/math/CADTypes.h"

#include <algorithm>
#include <cmath>

namespace zor {

bool SameValue(double a, double b) {
    // The tolerance is 1e-12 times the smaller magnitude, but never under 1e-12: 1e6 and 1e6 +
    // 5e-7 match (tolerance 1e-6), and so do 0 and 1e-13.
    const double epsilon = std::max(1e-12 * std::min(std::fabs(a), std::fabs(b)), 1e-12);
    return std::fabs(a - b) <= epsilon;
}

TCADPoint MakeCADPoint3D(double x, double y, double z) {
    return {x, y, z};
}

TCADPoint MakeCADPoint(double x, double y) {
    return {x, y, 0};
}

TCADPoint CADPointFromPoint(const TPoint& p) {
    return {static_cast<double>(p.X), static_cast<double>(p.Y), 0};
}

bool PointsEqual(const TCADPoint& a, const TCADPoint& b) {
    return SameValue(a.X, b.X) && SameValue(a.Y, b.Y) && SameValue(a.Z, b.Z);
}

TCADRect MakeCADRect(double left, double top, double right, double bottom) {
    return {left, top, right, bottom};
}

bool CADRectsEqual(const TCADRect& a, const TCADRect& b) {
    return SameValue(a.Left, b.Left) && SameValue(a.Right, b.Right) && SameValue(a.Top, b.Top) &&
           SameValue(a.Bottom, b.Bottom);
}

TCADRect CADRectFromCenter(const TCADPoint& center, double halfWidth, double halfHeight) {
    return {center.X - halfWidth, center.Y + halfHeight, center.X + halfWidth, center.Y - halfHeight};
}

TCADRect SquareAroundPoint(const TCADPoint& center, double r) {
    return CADRectFromCenter(center, r, r);
}

TCADRect CADRectFromPoints(const TCADPoint& a, const TCADPoint& b) {
    return {std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y)};
}

TCADRect PointsBounds(const TCADArrayPoint& points) {
    // No points give the all-zero rectangle, which IsCADRectEmpty reports as empty.
    if (points.empty())
        return {};
    TCADRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TCADPoint& p = points[i];
        if (p.X < r.Left)
            r.Left = p.X;
        if (p.X > r.Right)
            r.Right = p.X;
        if (p.Y < r.Bottom)
            r.Bottom = p.Y;
        if (p.Y > r.Top)
            r.Top = p.Y;
    }
    return r;
}

bool PointInCADRect(const TCADRect& r, const TCADPoint& p) {
    return r.Left <= p.X && p.X <= r.Right && r.Bottom <= p.Y && p.Y <= r.Top;
}

bool IsCADRectEmpty(const TCADRect& r) {
    // The comparison is exact: a degenerate rectangle at a point other than the origin is not
    // empty.
    return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0;
}

TCADPoint CADRectCenter(const TCADRect& r) {
    return {r.Left + (r.Right - r.Left) / 2, r.Bottom + (r.Top - r.Bottom) / 2, 0};
}

double CADRectWidth(const TCADRect& r) {
    // fabs keeps width and height correct also for rectangles whose edges are swapped.
    return std::fabs(r.Right - r.Left);
}

double CADRectHeight(const TCADRect& r) {
    return std::fabs(r.Bottom - r.Top);
}

bool OffsetCADRect(TCADRect* r, double dx, double dy) {
    if (!r)
        return false;
    r->Left += dx;
    r->Right += dx;
    r->Top += dy;
    r->Bottom += dy;
    return true;
}

bool UnionCADRect(TCADRect& dest, const TCADRect& r1, const TCADRect& r2) {
    TCADRect result = r1; // dest may alias r1 or r2
    // Only r2 is checked here; an empty r2 leaves dest equal to r1.
    if (!IsCADRectEmpty(r2)) {
        if (r2.Left < r1.Left)
            result.Left = r2.Left;
        if (r2.Top > r1.Top)
            result.Top = r2.Top;
        if (r2.Right > r1.Right)
            result.Right = r2.Right;
        if (r2.Bottom < r1.Bottom)
            result.Bottom = r2.Bottom;
    }
    dest = result;
    return !IsCADRectEmpty(dest);
}

void CADRectCorners(const TCADRect& r, TCADArrayPoint& corners) {
    // The corners run clockwise from the top left for Y up, each with Z 0.
    corners = {MakeCADPoint(r.Left, r.Top), MakeCADPoint(r.Right, r.Top), MakeCADPoint(r.Right, r.Bottom),
               MakeCADPoint(r.Left, r.Bottom)};
}

} // namespace zor
