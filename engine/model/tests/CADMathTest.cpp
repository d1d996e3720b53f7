/*
 * Checks the planar helpers: distances, angles and point arithmetic, projection onto a segment and
 * side tests. It also covers the stored point form, rectangle, segment and polygon relations, and
 * building a rectangle from three points. Each test drives one family through a table of cases
 * with the expected value, so a failing row is named in the message. kSquare is the shared 10 by
 * 10 polygon for the polygon checks.
 */
#include "model/math/CADMath.h"
#include "support/PointTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

// Returns the point on the unit circle at the given angle in degrees, measured counter-clockwise
// from +X.
TCADPoint AtDegrees(double degrees) {
    return P(std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180));
}

// The corners are listed counter-clockwise, so the top edge is Y = 10.
const TCADArrayPoint kSquare{P(0, 0), P(10, 0), P(10, 10), P(0, 10)};

} // namespace

TEST(CADMath, Distances) {
    struct Case {
        TCADPoint a, b;
        double distance;
    };
    const Case cases[] = {{P(0, 0), P(3, 4), 5}, {P(0, 0), P(0, -2), 2}, {P(1, 1), P(-4, 1), 5}, {P(2, 2), P(2, 2), 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PointDistance(c.a, c.b), c.distance);

    struct IntCase {
        TPoint a, b;
        std::int64_t distance;
    };
    // The exact distances are about 2.236 and 1.414, and for the last row about 6074000998.54, so
    // each expected whole number is the nearest one, not a truncation.
    const IntCase intCases[] = {
        {{0, 0}, {1, 2}, 2}, // sqrt 5
        {{0, 0}, {3, 4}, 5},
        {{5, 5}, {5, -3}, 8},                                  // shared X
        {{0, 0}, {1, 1}, 1},                                   // sqrt 2
        {{-2147483647 - 1, 0}, {2147483647, 0}, 4294967295LL}, // no overflow
        {{-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647}, 6074000999LL},
    };
    for (const auto& c : intCases)
        EXPECT_EQ(IntPointDistance(c.a, c.b), c.distance);
}

TEST(CADMath, AnglesBetweenPoints) {
    const TCADPoint c = P(0, 0);
    const TCADPoint p350 = AtDegrees(350);
    const TCADPoint p10 = AtDegrees(10);
    // The points sit 10 degrees either side of angle 0, so they are 20 degrees apart one way round
    // and 340 the other. Each mode is expected to give one of these or 0, and the unknown mode -1
    // gives 0.
    const double expected[] = {20, 340, 20, 340, 0};
    for (int mode = 0; mode < 5; ++mode)
        EXPECT_NEAR(AngleBetween(p350, c, p10, mode), expected[mode] * kPi / 180, 1e-12) << "mode " << mode;
    EXPECT_EQ(AngleBetween(p350, c, p10, -1), 0);

    struct Case {
        TCADPoint p;
        double pointAngle, lineAngle;
    };
    const Case cases[] = {
        {P(0, -1), 3 * kPi / 2, -kPi / 2},
        {P(-1, 0), kPi, kPi},
        {P(1, 0), 0, 0},
        {P(1, 1), kPi / 4, kPi / 4},
    };
    // PointAngle counts from 0 up to a full turn, while LineAngle goes negative below the X axis,
    // as (0, -1) shows: 3 pi / 2 against -pi / 2.
    for (const auto& k : cases) {
        EXPECT_DOUBLE_EQ(PointAngle(c, k.p), k.pointAngle);
        EXPECT_DOUBLE_EQ(LineAngle(c, k.p), k.lineAngle);
    }
    // A leftward line whose end has Y = -0.0 still points at +pi.
    EXPECT_EQ(LineAngle(P(0, 0), P(-1, -0.0)), kPi);
    // A zero-length line has angle 0.
    EXPECT_EQ(LineAngle(P(0, 0), P(-0.0, -0.0)), 0);
}

TEST(CADMath, PointArithmetic) {
    const TCADPoint a = MakeCADPoint3D(1, 2, 3);
    const TCADPoint b = MakeCADPoint3D(4, 6, 8);
    ExpectPointNear(PointAdd(a, b), P(5, 8));
    // Z takes part in subtraction, scaling, division and the midpoint, for example (3 + 8) / 2 =
    // 5.5.
    EXPECT_EQ(PointSub(b, a).Z, 5);
    EXPECT_EQ(PointMul(a, 2).Z, 6);
    EXPECT_EQ(PointDiv(b, 2).Y, 3);
    EXPECT_EQ(MidPoint(a, b).Z, 5.5);
    // (5, -1) is (1, 1) reflected through (3, 0), that is 2 x (3, 0) - (1, 1).
    ExpectPointNear(MirrorPoint(P(1, 1), P(3, 0)), P(5, -1));
    // A quarter turn counter-clockwise about (1, 1) takes (2, 1) to (1, 2) and keeps Z.
    const TCADPoint r = RotatePoint(MakeCADPoint3D(2, 1, 7), P(1, 1), kPi / 2);
    ExpectPointNear(r, P(1, 2));
    EXPECT_EQ(r.Z, 7);
    ExpectPointNear(PolarPoint(P(1, 1), 2, kPi), P(-1, 1));

    TCADPoint p1, p2;
    // The unit direction is (3, 4) / 5, so going 10 along it either way from (1, 1) gives (7, 9)
    // and (-5, -7).
    PointsAtDistance(P(1, 1), P(4, 5), 10, p1, p2);
    ExpectPointNear(p1, P(7, 9));
    ExpectPointNear(p2, P(-5, -7));
    ExpectPointNear(PointTowards(P(1, 1), P(4, 5), -10), P(7, 9));
    // Coincident points have no direction, so both results are the point itself.
    PointsAtDistance(P(2, 2), P(2, 2), 3, p1, p2);
    ExpectPointNear(p1, P(2, 2));
    ExpectPointNear(p2, P(2, 2));
}

TEST(CADMath, ProjectionPositions) {
    struct Case {
        const char* what;
        TCADPoint p;
        TCADPoint foot;
        int position;
    };
    const TCADPoint a = P(0, 0), b = P(3, 4);
    // Position 1 means at or before A, 0 means after A up to B, and -1 means beyond B.
    const Case cases[] = {
        {"at A", a, a, 1},
        {"at B", b, b, 0},
        {"beyond B", P(6, 8), P(6, 8), -1},
        {"before A", P(-3, -4), P(-3, -4), 1},
        {"beside the middle", P(-3.4, 3.8), P(0.6, 0.8), 0},
    };
    // In the middle case, (-3.4, 3.8) dotted with the unit direction (0.6, 0.8) is -2.04 + 3.04 =
    // 1, so the foot is (0.6, 0.8).
    for (const auto& c : cases) {
        int position = 42;
        ExpectPointNear(ProjectPointOnLine(a, b, c.p, position), c.foot, c.what);
        EXPECT_EQ(position, c.position) << c.what;
    }
    // When A equals B there is no line, so the result is A and position keeps its old value.
    int untouched = 42;
    ExpectPointNear(ProjectPointOnLine(P(1, 1), P(1, 1), P(5, 5), untouched), P(1, 1));
    EXPECT_EQ(untouched, 42);
    int vertical = 42;
    // The foot (0, 3) lies past B = (0, 2).
    ProjectPointOnLine(P(0, 0), P(0, 2), P(1, 3), vertical);
    EXPECT_EQ(vertical, -1);
}

// Ordinary coordinates, where rounding could put the foot just past an end.
TEST(CADMath, ProjectionOfAnEndPointIsOnTheSegment) {
    const TCADPoint starts[] = {P(0, 0), P(0.5, 1.5), P(-3.3, -2.1)};
    int failures = 0;
    std::string first;
    for (const TCADPoint& a : starts) {
        for (int i = -20; i <= 20; ++i) {
            for (int j = -20; j <= 20; ++j) {
                // 1.3 i + 0.1 never equals any start's X for a whole i, so B never coincides with
                // A and the case that leaves position untouched is avoided.
                const TCADPoint b = P(i * 1.3 + 0.1, j * 0.7);
                int atB = 42, atA = 42;
                ProjectPointOnLine(a, b, b, atB);
                ProjectPointOnLine(a, b, a, atA);
                // Every failure is counted, but only the first is spelled out for the message.
                if ((atB != 0 || atA != 1) && failures++ == 0)
                    first = "A (" + std::to_string(a.X) + ", " + std::to_string(a.Y) + "), B (" + std::to_string(b.X) +
                            ", " + std::to_string(b.Y) + "): at B " + std::to_string(atB) + ", at A " +
                            std::to_string(atA);
            }
        }
    }
    EXPECT_EQ(failures, 0) << "first: " << first;
}

TEST(CADMath, SideAndStoredForm) {
    EXPECT_EQ(PointSide(P(0, 1), P(0, 0), P(1, 0)), 1);
    EXPECT_EQ(PointSide(P(0, -1), P(0, 0), P(1, 0)), -1);
    // A point 1e-13 off the line counts as on it.
    EXPECT_EQ(PointSide(P(5, 1e-13), P(0, 0), P(1, 0)), 0);

    TCADArrayPoint points{MakeCADPoint3D(10, 10, 1), MakeCADPoint3D(20, 10, 2), P(20, 30)};
    // Only X and Y become offsets from the first point, while Z is kept as it was.
    PointsToRelative(points);
    ExpectPointNear(points[1], P(10, 0));
    ExpectPointNear(points[2], P(10, 20));
    EXPECT_EQ(points[1].Z, 2);
    PointsToAbsolute(points);
    ExpectPointNear(points[2], P(20, 30));
    TCADArrayPoint empty;
    PointsToAbsolute(empty);
    EXPECT_TRUE(empty.empty());

    EXPECT_FALSE(PointInArray({}, P(0, 0)));
    // Membership compares within a tolerance, so a point 1e-14 off still matches.
    EXPECT_TRUE(PointInArray({P(1, 1), P(2, 2)}, P(2, 2 + 1e-14)));
    EXPECT_FALSE(PointInArray({P(1, 1), P(2, 2)}, P(2, 3)));
}

TEST(CADMath, RectangleTests) {
    const TCADRect r = MakeCADRect(0, 10, 10, 0);
    EXPECT_TRUE(PointStrictlyInRect(P(5, 5), r));
    EXPECT_FALSE(PointStrictlyInRect(P(0, 5), r));

    struct Overlap {
        TCADRect b;
        bool overlaps;
    };
    // Sharing only an edge does not count as overlap.
    const Overlap overlaps[] = {
        {MakeCADRect(5, 15, 15, 5), true},
        {MakeCADRect(10, 10, 20, 0), false}, // touching edge
        {MakeCADRect(2, 8, 8, 2), true},
        {MakeCADRect(0, 20, 10, 10), false},
    };
    for (const auto& o : overlaps)
        EXPECT_EQ(CADRectsOverlap(r, o.b), o.overlaps);

    // Containment includes the border, so a rectangle lies in itself.
    EXPECT_TRUE(CADRectInRect(MakeCADRect(0, 10, 10, 0), r));
    EXPECT_FALSE(CADRectInRect(MakeCADRect(-1, 5, 5, 1), r));
    EXPECT_TRUE(PolygonInRect(r, {P(1, 1), P(9, 9)}));
    EXPECT_FALSE(PolyLineInRect(r, {P(1, 1), P(11, 9)}));
    EXPECT_TRUE(SegmentInCADRect(r, P(0, 0), P(10, 10)));
    EXPECT_FALSE(SegmentInCADRect(r, P(0, 0), P(10, 11)));

    // With center (1, 1), size 4 by 2 and a quarter turn, the bounds become 2 wide and 4 tall
    // around the center.
    const TCADRect turned = RotatedRectBounds(P(1, 1), 4, 2, kPi / 2);
    EXPECT_NEAR(turned.Left, 0, 1e-12);
    EXPECT_NEAR(turned.Right, 2, 1e-12);
    EXPECT_NEAR(turned.Top, 3, 1e-12);
    EXPECT_NEAR(turned.Bottom, -1, 1e-12);
}

TEST(CADMath, Segments) {
    struct Case {
        const char* what;
        TCADPoint a1, b1, a2, b2;
        bool intersects;
        int kind;
        TCADPoint crossing;
    };
    // Kind 1 is a single crossing with its point, 0 is an overlap along a shared line, and -1
    // means no common point. In the last case the lines meet at (1.5, 1.5), outside the first
    // segment.
    const Case cases[] = {
        {"cross", P(0, 0), P(4, 4), P(0, 4), P(4, 0), true, 1, P(2, 2)},
        {"apart", P(0, 0), P(1, 1), P(3, 0), P(4, 1), false, -1, {}},
        {"end touches", P(0, 0), P(2, 0), P(2, 0), P(2, 5), true, 1, P(2, 0)},
        {"collinear overlap", P(0, 0), P(4, 0), P(2, 0), P(6, 0), true, 0, {}},
        {"parallel", P(0, 0), P(4, 0), P(0, 1), P(4, 1), false, -1, {}},
        {"vertical first", P(1, -1), P(1, 1), P(0, 0), P(2, 0), true, 1, P(1, 0)},
        {"lines meet outside", P(0, 0), P(1, 1), P(3, 0), P(2, 1), false, -1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SegmentsIntersect(c.a1, c.b1, c.a2, c.b2), c.intersects) << c.what;
        TCADPoint crossing = P(-99, -99);
        EXPECT_EQ(SegmentIntersection(c.a1, c.b1, c.a2, c.b2, crossing), c.kind) << c.what;
        // The crossing point is only filled and checked for kind 1.
        if (c.kind == 1)
            ExpectPointNear(crossing, c.crossing, c.what);
    }

    const TCADRect r = MakeCADRect(0, 10, 10, 0);
    // Only a segment that passes the border counts; one wholly inside or wholly outside does not.
    EXPECT_TRUE(SegmentCrossesRectBorder(r, P(5, 5), P(15, 5)));
    EXPECT_FALSE(SegmentCrossesRectBorder(r, P(2, 2), P(8, 8))); // wholly inside
    EXPECT_FALSE(SegmentCrossesRectBorder(r, P(12, 2), P(18, 8)));
    int index = -1;
    // The first segment into the rectangle runs from (-5, 5) to (5, 5), and index is expected to
    // be 2, the point where that segment ends.
    EXPECT_TRUE(PolyLineCrossesRect(r, {P(-5, -5), P(-5, 5), P(5, 5), P(15, 5)}, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(PolyLineCrossesRect(r, {P(20, 20), P(30, 30)}, index));
}

TEST(CADMath, PointInPolygonRayRules) {
    struct Case {
        TCADPoint p;
        bool inside;
    };
    const Case cases[] = {
        {P(5, 5), true},   {P(15, 5), false},
        {P(5, 10), false}, // top edge: the right edge and the top edge each count once
        {P(-1, 5), false}, {P(5, 0.5), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointInPolygon(kSquare, c.p), c.inside) << c.p.X << "," << c.p.Y;
    // A vertex lying on the ray: the diamond's right corner is counted once.
    const TCADArrayPoint diamond{P(0, -5), P(5, 0), P(0, 5), P(-5, 0)};
    EXPECT_TRUE(PointInPolygon(diamond, P(0, 0)));
    // An empty polygon contains nothing.
    EXPECT_FALSE(PointInPolygon({}, P(0, 0)));
}

TEST(CADMath, PolygonRelations) {
    const TCADArrayPoint triangle{P(0, 0), P(10, 0), P(5, 10)};
    // A thin band through the triangle with no corner inside the other: not seen.
    EXPECT_FALSE(RectOverlapsPolygon(MakeCADRect(-5, 5.2, 15, 4.8), triangle));
    // This rectangle lies inside the triangle, so its corners are found in it.
    EXPECT_TRUE(RectOverlapsPolygon(MakeCADRect(4, 3, 6, 1), triangle));
    EXPECT_TRUE(RectOverlapsPolygon(MakeCADRect(-1, 11, 11, -1), triangle)); // vertex inside
    EXPECT_FALSE(RectOverlapsPolygon(MakeCADRect(20, 30, 30, 20), triangle));

    EXPECT_TRUE(SegmentCrossesPolygon(kSquare, P(-5, 5), P(5, 6)));
    EXPECT_FALSE(SegmentCrossesPolygon(kSquare, P(2, 2), P(8, 8)));
    // A polyline wholly inside counts as intersecting, not only one that crosses an edge.
    EXPECT_TRUE(PolyLineIntersectsPolygon(kSquare, {P(2, 2), P(3, 3)}));
    EXPECT_TRUE(PolyLineIntersectsPolygon(kSquare, {P(-5, 5), P(15, 6)}));
    EXPECT_FALSE(PolyLineIntersectsPolygon(kSquare, {P(-5, 20), P(15, 20)}));
    EXPECT_TRUE(PolyLineInPolygon(kSquare, {P(2, 2), P(8, 3)}));
    EXPECT_FALSE(PolyLineInPolygon(kSquare, {P(2, 2), P(12, 3)}));
    // The triangle's corners lie on the square's border, which does not count as inside.
    EXPECT_TRUE(PolygonInPolygon(kSquare, triangle) == false);
    EXPECT_TRUE(PolygonInPolygon(kSquare, {P(1, 1), P(9, 1), P(5, 9)}));

    // The triangle's corner (5, 5) is inside the square.
    EXPECT_TRUE(PolygonsIntersect(kSquare, {P(5, 5), P(20, 5), P(20, 6)}));
    // A cross of two bars: no vertex inside the other, open edges cross.
    EXPECT_TRUE(
        PolygonsIntersect({P(-10, -1), P(10, -1), P(10, 1), P(-10, 1)}, {P(-1, -10), P(1, -10), P(1, 10), P(-1, 10)}));
    EXPECT_FALSE(PolygonsIntersect(kSquare, {P(20, 20), P(30, 20), P(25, 30)}));
}

TEST(CADMath, RectanglePointsFromThreePoints) {
    struct Case {
        const char* what;
        TCADPoint a, b, c;
    };
    const Case cases[] = {
        {"axis aligned", P(0, 0), P(4, 2), P(1, 0)},
        {"rotated", P(1, 1), P(1, 5), P(2, 2)},
        {"direction behind A", P(3, 3), P(-1, 0), P(10, 3)},
    };
    for (const auto& c : cases) {
        // a and b are opposite corners and c fixes the direction of the side from a. The result is
        // the center C and the half-sides A1 and A2 as vectors.
        TCADArrayPoint stored = MakeRectanglePoints(c.a, c.b, c.c);
        ASSERT_EQ(stored.size(), 3u);
        const TCADPoint m = stored[0], a1 = stored[1], a2 = stored[2];
        // Corners C + A1 + A2 and C - A1 - A2 are the given opposite corners.
        ExpectPointNear(PointAdd(PointAdd(m, a1), a2), c.a, c.what, 1e-12);
        ExpectPointNear(PointSub(PointSub(m, a1), a2), c.b, c.what, 1e-12);
        EXPECT_NEAR(a1.X * a2.X + a1.Y * a2.Y, 0, 1e-12) << c.what; // sides perpendicular
        // The side from A to C + A1 - A2 runs along A-C.
        const TCADPoint next = PointSub(PointAdd(m, a1), a2);
        EXPECT_EQ(PointSide(next, c.a, c.c), 0) << c.what;
    }
    // The center (2, 1) is the diagonal's midpoint, and A1 = A - C = (-2, -1).
    TCADArrayPoint flat = MakeRectanglePoints(P(0, 0), P(4, 2), P(0, 0));
    ExpectPointNear(flat[0], P(2, 1));
    ExpectPointNear(flat[1], P(-2, -1)); // F = A: no height
    ExpectPointNear(flat[2], P(0, 0));
}
