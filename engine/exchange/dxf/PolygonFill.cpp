/*
 * Splits a polygon into fill pieces of corner indices, each a triangle (fourth index -1) or a
 * quadrilateral. PolygonFillPieces tests convexity first: convex polygons get fixed patterns or a
 * fan from corner 0, and every other polygon is cut by ear clipping. The indices refer to the
 * points as passed in.
 */
#include "exchange/dxf/PolygonFill.h"

#include <cmath>
#include <numbers>

namespace zor {

namespace {

double Cross(const TCADPoint& o, const TCADPoint& a, const TCADPoint& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

double SignedArea(const TCADArrayPoint& points) {
    double area = 0;
    // Shoelace sum over each edge from j to i; it is positive for counter-clockwise corners.
    // Callers pass at least three points.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        area += points[j].X * points[i].Y - points[i].X * points[j].Y;
    return area / 2;
}

bool InTriangle(const TCADPoint& p, const TCADPoint& a, const TCADPoint& b, const TCADPoint& c) {
    const double d1 = Cross(a, b, p);
    const double d2 = Cross(b, c, p);
    const double d3 = Cross(c, a, p);
    // True only for a counter-clockwise triangle; a point on an edge counts as inside, so it
    // blocks the ear.
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

TFillPiece Triangle(int a, int b, int c) {
    return {a, b, c, -1};
}

// The patterns the export has always used for convex polygons, so their
// files stay the same.
std::vector<TFillPiece> ConvexPieces(int n) {
    switch (n) {
    case 3: return {Triangle(0, 1, 2)};
    case 4: return {TFillPiece{0, 1, 3, 2}};
    case 9:
        return {Triangle(0, 1, 2), Triangle(0, 2, 3), Triangle(0, 3, 4),
                Triangle(0, 4, 7), Triangle(4, 5, 7), Triangle(5, 6, 7)};
    case 10:
        return {Triangle(1, 2, 9), Triangle(1, 0, 9), Triangle(3, 4, 5),
                Triangle(2, 3, 7), Triangle(2, 8, 7), Triangle(3, 6, 5)};
    default: break;
    }
    std::vector<TFillPiece> fan;
    // Fan: n corners give n-2 triangles, e.g. 5 corners give (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < n; ++i)
        fan.push_back(Triangle(0, i, i + 1));
    return fan;
}

// Cuts off one ear after another: a corner that turns the polygon's way and
// whose triangle holds no other corner. When none is left (a polygon that
// touches itself) the next corner is cut anyway, so the loop always ends.
std::vector<TFillPiece> EarClipping(const TCADArrayPoint& points) {
    // For a clockwise polygon the sign of each turn is flipped, and the triangle is tested as a,
    // c, b so that it is counter-clockwise.
    const double orientation = SignedArea(points) >= 0 ? 1 : -1;
    std::vector<int> left(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        left[i] = static_cast<int>(i);
    std::vector<TFillPiece> pieces;
    std::size_t current = 0;
    std::size_t misses = 0;
    while (left.size() > 3) {
        const std::size_t n = left.size();
        const int a = left[(current + n - 1) % n];
        const int b = left[current % n];
        const int c = left[(current + 1) % n];
        bool ear = orientation * Cross(points[a], points[b], points[c]) > 0;
        for (std::size_t k = 0; k < n && ear; ++k) {
            const int p = left[k];
            if (p == a || p == b || p == c)
                continue;
            ear = orientation > 0 ? !InTriangle(points[p], points[a], points[b], points[c])
                                  : !InTriangle(points[p], points[a], points[c], points[b]);
        }
        // misses reaching n means every remaining corner was tried without finding an ear.
        if (ear || misses >= n) {
            pieces.push_back(Triangle(a, b, c));
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(current % n));
            // Steps back to the previous corner, whose neighbour has just changed, so that corner
            // is tried again next.
            current = current % n == 0 ? 0 : (current % n) - 1;
            misses = 0;
        } else {
            current = (current + 1) % n;
            ++misses;
        }
    }
    // The last three corners remain as the final triangle.
    pieces.push_back(Triangle(left[0], left[1], left[2]));
    return pieces;
}

} // namespace

bool IsConvexPolygon(const TCADArrayPoint& polygon) {
    // Corners repeated in a row turn nowhere.
    TCADArrayPoint points;
    for (const TCADPoint& p : polygon)
        if (points.empty() || p.X != points.back().X || p.Y != points.back().Y)
            points.push_back(p);
    while (points.size() > 1 && points.front().X == points.back().X && points.front().Y == points.back().Y)
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 3)
        return false;
    int sign = 0;
    double turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TCADPoint& a = points[i];
        const TCADPoint& b = points[(i + 1) % n];
        const TCADPoint& c = points[(i + 2) % n];
        const double cross = Cross(a, b, c);
        // Collinear corners set no sign, so straight runs along an edge do not make a polygon
        // non-convex.
        if (cross != 0) {
            const int s = cross > 0 ? 1 : -1;
            if (sign != 0 && s != sign)
                return false;
            sign = s;
        }
        const double in = std::atan2(b.Y - a.Y, b.X - a.X);
        const double out = std::atan2(c.Y - b.Y, c.X - b.X);
        // remainder keeps each turn within -pi..pi. A convex polygon's turns add up to plus or
        // minus 2pi, a pentagram's to plus or minus 4pi.
        turning += std::remainder(out - in, 2 * std::numbers::pi);
    }
    // A star turns the same way at every corner but winds more than once.
    return sign != 0 && std::fabs(std::fabs(turning) - 2 * std::numbers::pi) < 1e-6;
}

std::vector<TFillPiece> PolygonFillPieces(const TCADArrayPoint& points) {
    if (points.size() < 3)
        return {};
    if (IsConvexPolygon(points))
        return ConvexPieces(static_cast<int>(points.size()));
    return EarClipping(points);
}

} // namespace zor
