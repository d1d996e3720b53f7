/*
 * Plane geometry in double coordinates: point arithmetic, distances, angles, projections, and
 * tests of containment and intersection between points, segments, rectangles, polylines and
 * polygons. Many steps lift doubles into long double before subtracting and multiplying, and round
 * back to double only at the end. The tests build on one another: bounding boxes from PointsBounds
 * reject distant shapes early, SegmentsIntersect underlies the border and polygon edge tests, and
 * the ray casting in PointInPolygon underlies polygon overlap and containment. A polygon is a
 * vertex list closed implicitly by the wrap-around in Vertex.
 */
#include "model/math/CADMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zor {

namespace {

using Real = long double;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Cross(A - O, B - O).
Real Cross(const TCADPoint& a, const TCADPoint& b, const TCADPoint& o) {
    // Positive when the turn from OA to OB is counterclockwise, negative when it is clockwise, and
    // zero when the three points are collinear.
    return (static_cast<Real>(a.X) - o.X) * (static_cast<Real>(b.Y) - o.Y) -
           (static_cast<Real>(b.X) - o.X) * (static_cast<Real>(a.Y) - o.Y);
}

bool OpenBoundsOverlap(const TCADArrayPoint& a, const TCADArrayPoint& b) {
    // CADRectsOverlap compares strictly, so bounds that only touch count as not overlapping.
    return CADRectsOverlap(PointsBounds(a), PointsBounds(b));
}

const TCADPoint& Vertex(const TCADArrayPoint& polygon, std::size_t k) {
    // Index k wraps, so k equal to the size gives vertex 0 and closes the polygon. The callers
    // here reach it only inside loops over a non-empty polygon, since a size of 0 would divide by
    // zero.
    return polygon[k % polygon.size()];
}

} // namespace

TCADPoint PointAdd(const TCADPoint& a, const TCADPoint& b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}

TCADPoint PointSub(const TCADPoint& a, const TCADPoint& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

TCADPoint PointMul(const TCADPoint& a, double f) {
    return {a.X * f, a.Y * f, a.Z * f};
}

TCADPoint PointDiv(const TCADPoint& a, double f) {
    return {a.X / f, a.Y / f, a.Z / f};
}

TCADPoint MidPoint(const TCADPoint& a, const TCADPoint& b) {
    // Adds and halves in Real and rounds to double once per coordinate; for example, A.X = 1 and
    // B.X = 4 give 2.5.
    return {static_cast<double>((static_cast<Real>(a.X) + b.X) / 2),
            static_cast<double>((static_cast<Real>(a.Y) + b.Y) / 2),
            static_cast<double>((static_cast<Real>(a.Z) + b.Z) / 2)};
}

TCADPoint MirrorPoint(const TCADPoint& p, const TCADPoint& c) {
    return {static_cast<double>(2 * static_cast<Real>(c.X) - p.X),
            static_cast<double>(2 * static_cast<Real>(c.Y) - p.Y),
            static_cast<double>(2 * static_cast<Real>(c.Z) - p.Z)};
}

double PointDistance(const TCADPoint& a, const TCADPoint& b) {
    const Real dx = static_cast<Real>(b.X) - a.X;
    const Real dy = static_cast<Real>(b.Y) - a.Y;
    // When either difference is zero, the distance is the absolute value of the other, read as |dx
    // + dy| because the zero term adds nothing. For example, dx = 0 and dy = -3 give exactly 3,
    // with no square root.
    if (dx != 0 && dy != 0)
        return static_cast<double>(std::sqrt(dx * dx + dy * dy));
    return static_cast<double>(std::fabs(dx + dy));
}

std::int64_t IntPointDistance(const TPoint& a, const TPoint& b) {
    // Differences widen to 64 bits first so that two extreme coordinates cannot overflow. The
    // result is rounded by nearbyint; for example, dx = dy = 1 gives sqrt 2, about 1.414, so 1.
    const std::int64_t dx = static_cast<std::int64_t>(b.X) - a.X;
    const std::int64_t dy = static_cast<std::int64_t>(b.Y) - a.Y;
    if (dx == 0 || dy == 0)
        return std::llabs(dx + dy);
    // Squared in doubles: the square of a 33-bit difference is beyond 64 bits.
    const double x = static_cast<double>(dx);
    const double y = static_cast<double>(dy);
    return static_cast<std::int64_t>(std::nearbyint(std::sqrt(x * x + y * y)));
}

// Rotates by angle radians about C, in the direction that turns the X axis toward the Y axis; Z is
// kept from P.
TCADPoint RotatePoint(const TCADPoint& p, const TCADPoint& c, double angle) {
    const Real cs = std::cos(static_cast<Real>(angle));
    const Real sn = std::sin(static_cast<Real>(angle));
    const Real dx = static_cast<Real>(p.X) - c.X;
    const Real dy = static_cast<Real>(p.Y) - c.Y;
    return {static_cast<double>(c.X + dx * cs - dy * sn), static_cast<double>(c.Y + dx * sn + dy * cs), p.Z};
}

// Takes Z from the centre C, not from any input point.
TCADPoint PolarPoint(const TCADPoint& c, double r, double angle) {
    const Real a = angle;
    return {static_cast<double>(c.X + r * std::cos(a)), static_cast<double>(c.Y + r * std::sin(a)), c.Z};
}

// P1 lies at distance d from A along A-B: beyond B when d exceeds the length, and behind A when d
// is negative. P2 is P1 mirrored through A, and a zero-length segment gives A for both. For
// example, A = (0,0), B = (4,0) and d = 1 give P1 = (1,0) and P2 = (-1,0).
void PointsAtDistance(const TCADPoint& a, const TCADPoint& b, double d, TCADPoint& p1, TCADPoint& p2) {
    const double length = PointDistance(a, b);
    if (length == 0) {
        p1 = a;
        p2 = a;
        return;
    }
    const Real f = static_cast<Real>(d) / length;
    p1 = {static_cast<double>(a.X + f * (static_cast<Real>(b.X) - a.X)),
          static_cast<double>(a.Y + f * (static_cast<Real>(b.Y) - a.Y)),
          static_cast<double>(a.Z + f * (static_cast<Real>(b.Z) - a.Z))};
    p2 = MirrorPoint(p1, a);
}

TCADPoint PointTowards(const TCADPoint& a, const TCADPoint& b, double d) {
    TCADPoint p1, p2;
    PointsAtDistance(a, b, d, p1, p2);
    // The point nearer B wins, and P1 wins a tie, so the sign of d does not matter: with the
    // example above, d = -1 still gives (1,0).
    return PointDistance(p2, b) < PointDistance(p1, b) ? p2 : p1;
}

TCADPoint ProjectPointOnLine(const TCADPoint& a, const TCADPoint& b, const TCADPoint& p, int& position) {
    const Real dx = static_cast<Real>(b.X) - a.X;
    const Real dy = static_cast<Real>(b.Y) - a.Y;
    const Real lengthSquared = dx * dx + dy * dy;
    // On a zero-length segment A is returned and position keeps the caller's value.
    if (PointDistance(a, b) == 0 || lengthSquared == 0)
        return a;
    // The position comes from the parameter along A-B, not from distances to
    // the rounded foot: P at B gives exactly 1 whatever the coordinates.
    const Real t = (dx * (static_cast<Real>(p.X) - a.X) + dy * (static_cast<Real>(p.Y) - a.Y)) / lengthSquared;
    // Position is 1 when the foot is at or before A, -1 when it is past B, and 0 in between, B
    // itself included.
    position = t <= 0 ? 1 : (t > 1 ? -1 : 0);
    return {static_cast<double>(a.X + t * dx), static_cast<double>(a.Y + t * dy), p.Z};
}

int PointSide(const TCADPoint& p, const TCADPoint& a, const TCADPoint& b) {
    const double cross = static_cast<double>((static_cast<Real>(b.X) - a.X) * (static_cast<Real>(p.Y) - a.Y) -
                                             (static_cast<Real>(b.Y) - a.Y) * (static_cast<Real>(p.X) - a.X));
    // Whether a cross product counts as zero is left to SameValue, so nearly collinear points give
    // 0.
    if (SameValue(cross, 0))
        return 0;
    return cross > 0 ? 1 : -1;
}

double LineAngle(const TCADPoint& a, const TCADPoint& b) {
    // Adding 0.0 turns a difference of -0.0 into +0.0, which atan2 would
    // otherwise read as a direction just below the axis (-pi for a leftward line).
    return std::atan2((b.Y - a.Y) + 0.0, (b.X - a.X) + 0.0);
}

double PointAngle(const TCADPoint& c, const TCADPoint& p) {
    const double t = std::atan2(p.Y - c.Y, p.X - c.X);
    // Unlike LineAngle, this shifts atan2's negative results up by a full turn, so that -pi/2
    // becomes 3pi/2.
    return t < 0 ? t + kTwoPi : t;
}

double AngleBetween(const TCADPoint& p1, const TCADPoint& c, const TCADPoint& p2, int mode) {
    const double t1 = LineAngle(c, p1);
    const double t2 = LineAngle(c, p2);
    const double d = std::fabs(t2 - t1);
    // Mode 0 is the counterclockwise sweep from P1 to P2, mode 1 the clockwise one, mode 2 the
    // smaller and mode 3 the larger of the two; any other mode gives 0. For example, t1 = 0 and t2
    // = pi/2 give pi/2, 3pi/2, pi/2 and 3pi/2 for modes 0 to 3.
    switch (mode) {
    case 0: return t1 <= t2 ? t2 - t1 : kTwoPi - (t1 - t2);
    case 1: return t1 >= t2 ? t1 - t2 : kTwoPi - (t2 - t1);
    case 2: return d <= std::numbers::pi ? d : kTwoPi - d;
    case 3: return d >= std::numbers::pi ? d : kTwoPi - d;
    default: return 0;
    }
}

// Point 0 is the origin for the others and is itself unchanged, and only X and Y move.
// PointsToRelative undoes this step up to rounding.
void PointsToAbsolute(TCADArrayPoint& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        points[i].X += points[0].X;
        points[i].Y += points[0].Y;
    }
}

void PointsToRelative(TCADArrayPoint& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        points[i].X -= points[0].X;
        points[i].Y -= points[0].Y;
    }
}

bool PointInArray(const TCADArrayPoint& points, const TCADPoint& p) {
    return std::any_of(points.begin(), points.end(), [&p](const TCADPoint& q) { return PointsEqual(q, p); });
}

bool PointStrictlyInRect(const TCADPoint& p, const TCADRect& r) {
    // Strict on every side: a point on the border is outside.
    return r.Left < p.X && p.X < r.Right && r.Bottom < p.Y && p.Y < r.Top;
}

bool CADRectInRect(const TCADRect& inner, const TCADRect& outer) {
    // Border contact counts as inside.
    return inner.Left >= outer.Left && inner.Left <= outer.Right && inner.Bottom >= outer.Bottom &&
           inner.Bottom <= outer.Top && inner.Right <= outer.Right && inner.Top <= outer.Top;
}

bool PolygonInRect(const TCADRect& r, const TCADArrayPoint& points) {
    // Only the bounding box of the points is tested against R.
    return CADRectInRect(PointsBounds(points), r);
}

bool PolyLineInRect(const TCADRect& r, const TCADArrayPoint& points) {
    return PolygonInRect(r, points);
}

bool CADRectsOverlap(const TCADRect& a, const TCADRect& b) {
    return !(a.Left >= b.Right || a.Right <= b.Left || a.Bottom >= b.Top || a.Top <= b.Bottom);
}

bool SegmentInCADRect(const TCADRect& r, const TCADPoint& a, const TCADPoint& b) {
    // Whether a point on the border counts depends on PointInCADRect; with both ends inside, the
    // whole segment is inside because R is convex.
    return PointInCADRect(r, a) && PointInCADRect(r, b);
}

TCADRect RotatedRectBounds(const TCADPoint& c, double width, double height, double angle) {
    const double hw = width / 2;
    const double hh = height / 2;
    // For example, width = height = 2 with angle pi/4 gives bounds reaching sqrt 2 from C on each
    // axis.
    TCADArrayPoint corners{MakeCADPoint(c.X - hw, c.Y - hh), MakeCADPoint(c.X + hw, c.Y - hh),
                           MakeCADPoint(c.X + hw, c.Y + hh), MakeCADPoint(c.X - hw, c.Y + hh)};
    for (TCADPoint& p : corners)
        p = RotatePoint(p, MakeCADPoint(c.X, c.Y), angle);
    return PointsBounds(corners);
}

bool SegmentsIntersect(const TCADPoint& a1, const TCADPoint& b1, const TCADPoint& a2, const TCADPoint& b2) {
    // Rejects by boxes first, then applies the straddle test: each segment's ends must not lie
    // strictly on one side of the other segment's line. The >= 0 lets touching ends and collinear
    // overlaps count as intersecting.
    if (std::min(a2.X, b2.X) > std::max(a1.X, b1.X) || std::min(a1.X, b1.X) > std::max(a2.X, b2.X) ||
        std::min(a2.Y, b2.Y) > std::max(a1.Y, b1.Y) || std::min(a1.Y, b1.Y) > std::max(a2.Y, b2.Y))
        return false;
    return Cross(a2, b1, a1) * Cross(b1, b2, a1) >= 0 && Cross(a1, b2, a2) * Cross(b2, b1, a2) >= 0;
}

std::int8_t SegmentIntersection(const TCADPoint& a1, const TCADPoint& b1, const TCADPoint& a2, const TCADPoint& b2,
                                TCADPoint& crossing) {
    // Returns -1 when the segments miss, 0 when they pass the straddle test but are parallel
    // (collinear overlap included), and 1 with crossing set to the meeting point.
    if (!SegmentsIntersect(a1, b1, a2, b2))
        return -1;
    const Real dx1 = static_cast<Real>(b1.X) - a1.X;
    const Real dy1 = static_cast<Real>(b1.Y) - a1.Y;
    const Real dx2 = static_cast<Real>(b2.X) - a2.X;
    const Real dy2 = static_cast<Real>(b2.Y) - a2.Y;
    const Real den = dx2 * dy1 - dy2 * dx1;
    if (den == 0)
        return 0;
    // t is the parameter along the second segment, from solving A1 + s(B1 - A1) = A2 + t(B2 - A2)
    // by cross products with B1 - A1.
    const Real t = ((static_cast<Real>(a2.Y) - a1.Y) * dx1 - (static_cast<Real>(a2.X) - a1.X) * dy1) / den;
    if (t < 0 || t > 1)
        return -1;
    const TCADPoint p{static_cast<double>(a2.X + t * dx2), static_cast<double>(a2.Y + t * dy2), 0};
    // s is read from X alone, which needs a nonzero dx1. For a vertical first segment, the rounded
    // point is instead checked against both segments' Y ranges.
    if (b1.X != a1.X) {
        const Real s = (static_cast<Real>(p.X) - a1.X) / dx1;
        if (s < 0 || s > 1)
            return -1;
        crossing = p;
        return 1;
    }
    crossing = p;
    const auto between = [](double v, double e1, double e2) { return std::min(e1, e2) <= v && v <= std::max(e1, e2); };
    return between(p.Y, a1.Y, b1.Y) && between(p.Y, a2.Y, b2.Y) ? 1 : -1;
}

bool SegmentCrossesRectBorder(const TCADRect& r, const TCADPoint& a, const TCADPoint& b) {
    // Drops segments lying wholly beyond one side of R. After that, meeting any of the four edges,
    // touching included, counts, so a segment strictly inside R returns false.
    if (!((a.X >= r.Left || b.X >= r.Left) && (a.X <= r.Right || b.X <= r.Right) &&
          (a.Y >= r.Bottom || b.Y >= r.Bottom) && (a.Y <= r.Top || b.Y <= r.Top)))
        return false;
    const TCADPoint lb = MakeCADPoint(r.Left, r.Bottom);
    const TCADPoint rb = MakeCADPoint(r.Right, r.Bottom);
    const TCADPoint rt = MakeCADPoint(r.Right, r.Top);
    const TCADPoint lt = MakeCADPoint(r.Left, r.Top);
    return SegmentsIntersect(a, b, lb, rb) || SegmentsIntersect(a, b, rb, rt) || SegmentsIntersect(a, b, rt, lt) ||
           SegmentsIntersect(a, b, lt, lb);
}

bool PolyLineCrossesRect(const TCADRect& r, const TCADArrayPoint& points, int& index) {
    if (!CADRectsOverlap(r, PointsBounds(points)))
        return false;
    // On true, index is the end point of the first segment that meets the border, for example 1
    // for the segment from point 0 to point 1; on false it is left unchanged.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (SegmentCrossesRectBorder(r, points[i - 1], points[i])) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

// Ray casting to the right. A vertex on the ray is counted through the turn of
// its neighbours, so touching points and edges on the ray count as described.
bool PointInPolygon(const TCADArrayPoint& polygon, const TCADPoint& p) {
    const TCADPoint rayEnd = MakeCADPoint(2147483647.0, p.Y);
    std::size_t count = 0;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const TCADPoint& v0 = Vertex(polygon, k);
        const TCADPoint& v1 = Vertex(polygon, k + 1);
        if (SegmentsIntersect(p, rayEnd, v0, v1)) {
            ++count;
        } else if (v1.Y == p.Y) {
            const TCADPoint& v2 = Vertex(polygon, k + 2);
            if (v2.Y != p.Y) {
                if (Cross(v0, v1, p) * Cross(v1, v2, p) > 0)
                    ++count;
            } else if (Cross(v0, v2, p) * Cross(v2, Vertex(polygon, k + 3), p) > 0) {
                ++count;
            }
        }
    }
    // An odd count means P is inside.
    return count % 2 == 1;
}

bool RectOverlapsPolygon(const TCADRect& r, const TCADArrayPoint& polygon) {
    if (!CADRectsOverlap(r, PointsBounds(polygon)))
        return false;
    const TCADPoint corners[] = {MakeCADPoint(r.Left, r.Bottom), MakeCADPoint(r.Right, r.Bottom),
                                 MakeCADPoint(r.Right, r.Top), MakeCADPoint(r.Left, r.Top)};
    // A corner of R inside the polygon, or a polygon vertex strictly inside R, makes them overlap.
    for (const TCADPoint& corner : corners)
        if (PointInPolygon(polygon, corner))
            return true;
    return std::any_of(polygon.begin(), polygon.end(), [&r](const TCADPoint& v) { return PointStrictlyInRect(v, r); });
}

bool SegmentCrossesPolygon(const TCADArrayPoint& polygon, const TCADPoint& a, const TCADPoint& b) {
    if (!CADRectsOverlap(CADRectFromPoints(a, b), PointsBounds(polygon)))
        return false;
    // Through Vertex, the closing edge from the last vertex back to the first is included.
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (SegmentsIntersect(a, b, polygon[i], Vertex(polygon, i + 1)))
            return true;
    return false;
}

bool PolyLineIntersectsPolygon(const TCADArrayPoint& polygon, const TCADArrayPoint& polyline) {
    if (!OpenBoundsOverlap(polyline, polygon))
        return false;
    // A polyline vertex inside the polygon is enough, before any segment against the polygon's
    // edges is tested.
    for (const TCADPoint& v : polyline)
        if (PointInPolygon(polygon, v))
            return true;
    for (std::size_t i = 1; i < polyline.size(); ++i)
        if (SegmentCrossesPolygon(polygon, polyline[i - 1], polyline[i]))
            return true;
    return false;
}

bool PolyLineInPolygon(const TCADArrayPoint& polygon, const TCADArrayPoint& polyline) {
    // Every polyline vertex must lie inside the polygon; the bounds check only rejects early.
    return OpenBoundsOverlap(polyline, polygon) && PolygonInPolygon(polygon, polyline);
}

bool PolygonsIntersect(const TCADArrayPoint& p1, const TCADArrayPoint& p2) {
    if (!OpenBoundsOverlap(p1, p2))
        return false;
    if (std::any_of(p1.begin(), p1.end(), [&p2](const TCADPoint& v) { return PointInPolygon(p2, v); }) ||
        std::any_of(p2.begin(), p2.end(), [&p1](const TCADPoint& v) { return PointInPolygon(p1, v); }))
        return true;
    // The closing edges are left out.
    for (std::size_t i = 1; i < p1.size(); ++i)
        for (std::size_t j = 1; j < p2.size(); ++j)
            if (SegmentsIntersect(p1[i - 1], p1[i], p2[j - 1], p2[j]))
                return true;
    return false;
}

bool PolygonInPolygon(const TCADArrayPoint& outer, const TCADArrayPoint& inner) {
    // Only vertices are tested, so an empty inner gives true.
    return std::all_of(inner.begin(), inner.end(), [&outer](const TCADPoint& v) { return PointInPolygon(outer, v); });
}

void SetRectanglePoints(TCADArrayPoint& points, const TCADPoint& a, const TCADPoint& b, const TCADPoint& c) {
    TCADPoint m = MidPoint(a, b);
    m.Z = c.Z;
    int position = 0;
    // A and B are opposite corners, and C sets the direction of the side from A: F is B's foot on
    // line A-C. The stored form is the centre (with C's Z), then (F - B) / 2 and (A - F) / 2. For
    // example, A = (0,0), C = (1,0) and B = (4,2) give F = (4,0), a centre of (2,1), and vectors
    // (0,-1) and (-2,0).
    const TCADPoint f = ProjectPointOnLine(a, c, b, position);
    points.resize(3);
    points[0] = m;
    points[1] = PointSub(MidPoint(a, f), m);
    points[2] = PointSub(m, MidPoint(f, b));
}

TCADArrayPoint MakeRectanglePoints(const TCADPoint& a, const TCADPoint& b, const TCADPoint& c) {
    TCADArrayPoint points;
    SetRectanglePoints(points, a, b, c);
    return points;
}

} // namespace zor
