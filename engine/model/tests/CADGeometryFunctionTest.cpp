/*
 * Checks the conversions that turn stored shapes into point lists: rectangles, circular arcs,
 * ellipses, elliptic arcs and bulged segments. It also checks TArcSteps, which gives an arc's
 * points by index, either exactly or quickly within a tolerance. Most inputs and outputs use the
 * stored form, where the first point is absolute and every later X and Y is an offset from it. The
 * Absolute and Stored helpers convert copies, so expectations can be written in plain coordinates.
 * Bad counts, zero steps or too few points are expected to throw std::invalid_argument.
 */
#include "model/math/CADGeometryFunction.h"
#include "support/PointTestUtil.h"
#include "model/math/CADMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

using namespace zor;
using namespace zor::test;

namespace {

// Takes the array by value, so the caller's stored array is left as it was.
TCADArrayPoint Absolute(TCADArrayPoint stored) {
    PointsToAbsolute(stored);
    return stored;
}

TCADArrayPoint Stored(TCADArrayPoint absolute) {
    PointsToRelative(absolute);
    return absolute;
}

} // namespace

TEST(CADGeometryFunction, ClassifyGeometryType) {
    // There is one expected result per kind code, 0 through 13, and 255 shows that a code past the
    // table is expected to give 0.
    const int expected[] = {0, 1, 2, 2, 2, 2, 2, 0, 2, 1, 2, 1, 1, 0};
    for (int kind = 0; kind < 14; ++kind)
        EXPECT_EQ(ClassifyGeometryType(static_cast<std::uint8_t>(kind)), expected[kind]) << kind;
    EXPECT_EQ(ClassifyGeometryType(255), 0);
}

TEST(CADGeometryFunction, RectangleOutlines) {
    const TCADArrayPoint rectangle{P(0, 0), P(2, 0), P(0, 1)};
    // The input is center, first half-side and second half-side. The outline starts at C + A1 + A2
    // = (2, 1), visits C - A1 + A2, C - A1 - A2 and C + A1 - A2, then repeats the first corner to
    // close, so it has five points.
    ExpectPoints(Absolute(RectangleToPolyLine(rectangle)), {P(2, 1), P(-2, 1), P(-2, -1), P(2, -1), P(2, 1)});
    const TCADArrayPoint moved{P(10, 5), P(0, 3), P(-1, 0)}; // turned a quarter
    const TCADArrayPoint polygon = RectangleToPolygon(moved);
    // The corners are (9, 8), (9, 2), (11, 2) and (11, 8), kept as offsets from the first; unlike
    // the polyline, the polygon does not repeat its first corner.
    ExpectPoints(polygon, {P(9, 8), P(0, -6), P(2, -6), P(2, 0)}); // stored: first absolute
    EXPECT_THROW(RectangleToPolygon({P(0, 0), P(1, 1)}), std::invalid_argument);
}

TEST(CADGeometryFunction, ArcToPolyLine) {
    const double h = std::sqrt(0.5);
    const TCADArrayPoint quarter = Stored({P(1, 0), P(h, h), P(0, 1)});
    const TCADArrayPoint points = Absolute(ArcToPolyLine(quarter, 7));
    // A 90 degree sweep at 7 degrees fits 12 whole steps (84 degrees), and with the start and the
    // end that makes 14 points.
    ASSERT_EQ(points.size(), 14u);
    ExpectPoints({points.front(), points.back()}, {P(1, 0), P(0, 1)});
    for (int j = 1; j <= 12; ++j)
        EXPECT_NEAR(PointAngle(P(0, 0), points[j]), 7 * j * kPi / 180, 1e-12) << j;

    // Clockwise through angle 0: from the top over the right to the bottom.
    const TCADArrayPoint right = Absolute(ArcToPolyLine(Stored({P(0, 1), P(1, 0), P(0, -1)}), 10));
    // Here 180 / 10 is exactly 18 steps, so the 18th step already sits on the end and the end is
    // added once more, giving 20 points.
    ASSERT_EQ(right.size(), 18u + 2);
    for (std::size_t i = 1; i + 1 < right.size(); ++i) {
        EXPECT_GT(right[i].X, -1e-12); // the last step lands on the end point itself
        // The loop stops one short of the final point, so the strict fall in Y never compares the
        // end with the last step that equals it.
        EXPECT_LT(right[i].Y, right[i - 1].Y);
        EXPECT_NEAR(PointDistance(P(0, 0), right[i]), 1, 1e-12);
    }
    // Counter-clockwise through angle 0: from the bottom over the right to the top.
    const TCADArrayPoint back = Absolute(ArcToPolyLine(Stored({P(0, -1), P(1, 0), P(0, 1)}), 10));
    ASSERT_EQ(back.size(), 20u);
    EXPECT_GT(back[1].Y, back[0].Y);

    ExpectPoints(Absolute(ArcToPolyLine(Stored({P(0, 0), P(1, 1), P(3, 3)}), 1)), {P(0, 0), P(3, 3)});
    ExpectPoints(ArcToPolyLine({P(4, 4), P(1, 1), P(1, 1)}, 1), {P(4, 4)});
    EXPECT_THROW(ArcToPolyLine(quarter, 0), std::invalid_argument);
    EXPECT_THROW(ArcToPolyLine({P(0, 0)}, 1), std::invalid_argument);

    TCADPoint center;
    double radius = 0;
    // The points (7, 2), (2, 7) and (2, -3) all lie 5 from (2, 2).
    ArcCenterRadius(Stored({P(7, 2), P(2, 7), P(2, -3)}), center, radius);
    EXPECT_NEAR(center.X, 2, 1e-12);
    EXPECT_NEAR(center.Y, 2, 1e-12);
    EXPECT_NEAR(radius, 5, 1e-12);
    // Collinear points give radius 0 and leave the center X at the first point's X.
    ArcCenterRadius(Stored({P(1, 1), P(2, 2), P(3, 3)}), center, radius);
    EXPECT_EQ(center.X, 1);
    EXPECT_EQ(radius, 0);
}

// The arc's points one at a time are the stored polyline's, read back to the
// last bit; the quick ones stay within the tolerance the painter relies on,
// near the origin and far out, for tiny and large arcs.
TEST(CADGeometryFunction, ArcStepsMatchThePolyline) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_real_distribution<double> exponent(-3, 4);
    // far moves the center out to about 0, 4000 or a million, and the radius spans 10^-3 to 10^4,
    // so offsets from a large first point are exercised.
    for (const double far : {0.0, 4000.0, 1e6}) {
        for (int n = 0; n < 300; ++n) {
            const TCADPoint c = P(far * unit(random), far * unit(random));
            const double r = std::pow(10, exponent(random));
            const double a = 3.2 * unit(random);
            // Sweeps reach about 6.3 radians either way, so both directions and nearly full
            // circles occur.
            const double b = a + 6.3 * unit(random);
            const TCADPoint start = PolarPoint(c, r, a);
            const TCADArrayPoint arc =
                Stored({start, PolarPoint(c, r, (a + b) / 2), PolarPoint(c, r, b)});
            for (const double step : {1.0, 7.0}) {
                const TCADArrayPoint stored = ArcToPolyLine(arc, step);
                const TArcSteps steps(arc, step);
                ASSERT_EQ(steps.Count(), static_cast<int>(stored.size()));
                EXPECT_LT(steps.Tolerance(), 1e-9 * (far + r + 1));
                for (int i = 0; i < steps.Count(); ++i) {
                    const TCADPoint& relative = stored[static_cast<std::size_t>(i)];
                    // The stored point is read back as the first point plus the offset, with Z
                    // taken unchanged from the stored point, and Exact must reproduce this bit for
                    // bit.
                    const TCADPoint read = i == 0 ? stored[0]
                                                  : TCADPoint{stored[0].X + relative.X, stored[0].Y + relative.Y,
                                                              relative.Z};
                    const TCADPoint exact = steps.Exact(i);
                    ASSERT_TRUE(exact.X == read.X && exact.Y == read.Y && exact.Z == read.Z) << n << " " << i;
                    const TCADPoint quick = steps.Quick(i);
                    ASSERT_LE(std::fabs(quick.X - exact.X), steps.Tolerance()) << n << " " << i;
                    ASSERT_LE(std::fabs(quick.Y - exact.Y), steps.Tolerance()) << n << " " << i;
                    ASSERT_EQ(quick.Z, exact.Z);
                }
            }
        }
    }
}

TEST(CADGeometryFunction, EllipseToPolygon) {
    for (const TCADPoint axis2 : {P(0, 2), P(0, -2), P(2, 0)}) { // only the length of the second axis counts
        const TCADArrayPoint points = Absolute(EllipseToPolygon({P(1, 1), P(3, 0), axis2}, 80));
        ASSERT_EQ(points.size(), 80u);
        EXPECT_NEAR(points[0].X, 4, 1e-12);
        EXPECT_NEAR(points[0].Y, 1, 1e-12);
        EXPECT_LT(points[1].Y, 1); // the parameter runs clockwise
        for (const auto& p : points) {
            const double u = (p.X - 1) / 3, v = (p.Y - 1) / 2;
            EXPECT_NEAR(u * u + v * v, 1, 1e-12);
        }
    }
    const TCADArrayPoint turned = Absolute(EllipseToPolygon({P(0, 0), P(0, 3), P(-1, 0)}, 4));
    // With four points each step is a quarter turn: from C + A1 = (0, 3) clockwise to (1, 0),
    // which is the second axis negated.
    ExpectPoints(turned, {P(0, 3), P(1, 0), P(0, -3), P(-1, 0)});
    EXPECT_THROW(EllipseToPolygon({P(0, 0), P(0, 3), P(-1, 0)}, 0), std::invalid_argument);
}

TEST(CADGeometryFunction, EllipticArcToPolyLine) {
    struct Case {
        const char* what;
        TCADPoint a2;
        double endParameter;
        std::size_t count;
        double direction;
    };
    const Case cases[] = {
        {"counter-clockwise, short", P(0, 1), 1.0, 14, 1},
        {"clockwise axes", P(0, -1), 1.0, 14, -1},
        {"counter-clockwise, long", P(0, 1), 5.0, 65, 1},
    };
    const double step = 2 * kPi / 80;
    for (const auto& c : cases) {
        const TCADPoint end{2 * std::cos(c.endParameter), c.a2.Y * std::sin(c.endParameter), 0};
        const TCADArrayPoint points = Absolute(EllipticArcToPolyLine({P(0, 0), P(2, 0), c.a2, P(2, 0), end}, 80));
        // At steps of 2 pi / 80 radians, a parameter of 1 fits 12 whole steps and a parameter of 5
        // fits 63, so with start and end the counts are 14 and 65.
        ASSERT_EQ(points.size(), c.count) << c.what;
        ExpectPoints({points.front(), points.back()}, {P(2, 0), end});
        for (std::size_t j = 1; j + 1 < points.size(); ++j) {
            // With the second axis pointing down, the parameter runs the other way in the plane,
            // so t is negated.
            const double t = c.direction * static_cast<double>(j) * step;
            EXPECT_NEAR(points[j].X, 2 * std::cos(t), 1e-12) << c.what << " " << j;
            EXPECT_NEAR(points[j].Y, std::sin(t), 1e-12) << c.what << " " << j;
        }
    }
    EXPECT_THROW(EllipticArcToPolyLine({P(0, 0), P(2, 0), P(0, 1), P(2, 0)}, 80), std::invalid_argument);
    // Zero axes give no steps, not a conversion of NaN to an integer.
    EXPECT_EQ(EllipticArcToPolyLine({P(0, 0), P(0, 0), P(0, 0), P(1, 0), P(0, 1)}, 80).size(), 2u);
}

TEST(CADGeometryFunction, BulgeToArc) {
    EXPECT_FALSE(BulgeToArc(P(0, 0), P(2, 0), 0).has_value());
    const auto arc = BulgeToArc(P(0, 0), P(2, 0), 1);
    ASSERT_TRUE(arc.has_value());
    // The arc's height is |bulge| times half the chord, 1 x 1 = 1, so the middle is (1, -1), to
    // the right when going from (0, 0) to (2, 0).
    ExpectPoints(Absolute(*arc), {P(0, 0), P(1, -1), P(2, 0)});
    const auto left = BulgeToArc(P(1, 1), P(1, 5), -0.5);
    // Here 0.5 x 2 = 1 again, and the negative bulge puts the middle at (0, 3), to the left when
    // going up.
    ExpectPoints(Absolute(*left), {P(1, 1), P(0, 3), P(1, 5)});
}
