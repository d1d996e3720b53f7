/*
 * Checks the curve maths: the SolveCubic and SolveQuartic root finders for monic polynomials,
 * fitting a circle through three points, sampling a circle into a closed ring of points, and
 * testing whether a point lies in an arc's sweep. The root finders take their coefficients lowest
 * degree first. Roots are compared as sorted distinct values, so a repeated root may be reported
 * more than once but never at a wrong place.
 */
#include "model/math/CurveMath.h"
#include "support/PointTestUtil.h"
#include "model/math/CADMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace zor;
using namespace zor::test;

namespace {

double Deg(double degrees) {
    return degrees * kPi / 180;
}

// Distinct values, sorted, rounded to 1e-9 so that a double root listed twice counts once.
std::vector<double> Distinct(TValues values) {
    std::sort(values.begin(), values.end());
    std::vector<double> out;
    for (double v : values)
        if (out.empty() || std::fabs(v - out.back()) > 1e-9)
            out.push_back(v);
    return out;
}

// ASSERT_EQ returns from this helper on a count mismatch, so the loop never indexes past either
// list.
void ExpectRoots(const TValues& found, std::vector<double> expected, const char* what) {
    const std::vector<double> got = Distinct(found);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << what;
}

} // namespace

TEST(CurveMath, SolveCubic) {
    struct Case {
        const char* what;
        double a, b, c;
        std::vector<double> roots;
    };
    // a, b and c stand for x^3 + c·x^2 + b·x + a. For example, 2, −3, 0 is x^3 − 3x + 2 = (x −
    // 1)^2 (x + 2), giving {1, −2}.
    const Case cases[] = {
        {"three roots", -6, 11, -6, {1, 2, 3}},
        {"double root", 2, -3, 0, {1, -2}},
        {"x^3 + 1: one root where the first cube root term is 0", 1, 0, 0, {-1}},
        {"x^3 - 1", -1, 0, 0, {1}},
        {"x^3 - x", 0, -1, 0, {-1, 0, 1}},
        {"one real root, shifted", 5, 1, 3, {}}, // filled below
    };
    for (const auto& c : cases) {
        // An empty list here means that the single real root is checked by its residual rather
        // than by its value.
        if (c.roots.empty()) {
            const TValues roots = SolveCubic(c.a, c.b, c.c);
            ASSERT_EQ(roots.size(), 1u) << c.what;
            const double x = roots[0];
            EXPECT_NEAR(x * x * x + c.c * x * x + c.b * x + c.a, 0, 1e-9) << c.what;
            continue;
        }
        ExpectRoots(SolveCubic(c.a, c.b, c.c), c.roots, c.what);
    }
}

TEST(CurveMath, SolveQuartic) {
    const double r = std::sqrt(3.64);
    struct Case {
        const char* what;
        double a, b, c, d;
        std::vector<double> roots;
    };
    // a, b, c and d stand for x^4 + d·x^3 + c·x^2 + b·x + a. So 24, −50, 35, −10 has the roots 1
    // to 4, and 4, 0, −4, 0 is (x^2 − 2)^2.
    const Case cases[] = {
        {"four roots", 24, -50, 35, -10, {1, 2, 3, 4}},
        {"x^4 - 3.64 x^2: a resolvent root with R = 0 comes first", 0, 0, -3.64, 0, {-r, 0, r}},
        {"x^4 - 1: the only real resolvent root has R = 0", -1, 0, 0, 0, {-1, 1}},
        {"x^4 + 1: no real roots", 1, 0, 0, 0, {}},
        {"x^4: the one root 0", 0, 0, 0, 0, {0}},
        {"two double roots", 4, 0, -4, 0, {-std::sqrt(2.0), std::sqrt(2.0)}},
    };
    for (const auto& c : cases)
        ExpectRoots(SolveQuartic(c.a, c.b, c.c, c.d), c.roots, c.what);
}

TEST(CurveMath, CircleFromThreePoints) {
    TCircleThrough3 circle;
    ASSERT_TRUE(CircleFrom3Points(MakeCADPoint(1, 0), MakeCADPoint(0, 1), MakeCADPoint(-1, 0), circle));
    EXPECT_NEAR(circle.Center.X, 0, 1e-15);
    EXPECT_NEAR(circle.Center.Y, 0, 1e-15);
    EXPECT_DOUBLE_EQ(circle.Radius, 1);
    EXPECT_NEAR(circle.MidAngle, kPi / 2, 1e-15);
    EXPECT_NEAR(circle.EndAngle, kPi, 1e-15);

    // The centre is (2, 2) and the radius 5. The third point lies straight below the centre, and
    // its angle comes back as 3π/2, not −π/2.
    ASSERT_TRUE(CircleFrom3Points(MakeCADPoint(7, 2), MakeCADPoint(2, 7), MakeCADPoint(2, -3), circle));
    EXPECT_NEAR(circle.Center.X, 2, 1e-12);
    EXPECT_NEAR(circle.Center.Y, 2, 1e-12);
    EXPECT_NEAR(circle.EndAngle, 3 * kPi / 2, 1e-12);

    // The radius is preset so that the check proves collinear points reset every field to zero.
    circle.Radius = 9;
    EXPECT_FALSE(CircleFrom3Points(MakeCADPoint(0, 0), MakeCADPoint(1, 1), MakeCADPoint(3, 3), circle));
    EXPECT_EQ(circle.Radius, 0);
    EXPECT_EQ(circle.Center.X, 0);
    EXPECT_EQ(circle.StartAngle, 0);
}

TEST(CurveMath, CircleToPointsRing) {
    struct Case {
        int step;
        std::size_t count;
    };
    // Steps 0 and −5 give the same 52 points as 7, and 200 the same 5 points as 90. Each ring ends
    // with a copy of its first point, so a step of 45 gives 360 / 45 + 1 = 9 points.
    const Case cases[] = {{0, 52}, {-5, 52}, {7, 52}, {200, 5}, {90, 5}, {1, 361}, {45, 9}};
    const TCADPoint c = MakeCADPoint(10, -4);
    for (const auto& k : cases) {
        int draws = 0;
        TCADArrayPoint points;
        CircleToPoints(k.step, c, points, 3, [&draws](double mean, double deviation) {
            ++draws;
            EXPECT_EQ(mean, 180);
            EXPECT_EQ(deviation, 1);
            return 180.0; // start turned by exactly one degree
        });
        EXPECT_EQ(draws, 1);
        ASSERT_EQ(points.size(), k.count) << "step " << k.step;
        EXPECT_EQ(points.back().X, points.front().X);
        EXPECT_EQ(points.back().Y, points.front().Y);
        EXPECT_NEAR(PointAngle(c, points[0]), Deg(1), 1e-12);
        for (const auto& p : points)
            EXPECT_NEAR(PointDistance(c, p), 3, 1e-12);
    }
}

TEST(CurveMath, CircleToPointsDefaultSourceTurnsTheStartByAboutADegree) {
    TCADArrayPoint points;
    // With the default draw, the start only has to land near one degree. A step of 10 gives 360 /
    // 10 + 1 = 37 points.
    CircleToPoints(10, MakeCADPoint(0, 0), points, 1);
    ASSERT_EQ(points.size(), 37u);
    const double start = PointAngle(MakeCADPoint(0, 0), points[0]);
    EXPECT_GT(start, Deg(0.95));
    EXPECT_LT(start, Deg(1.06));

    TCADArrayPoint kept{MakeCADPoint(1, 1)};
    CircleToPoints(10, MakeCADPoint(0, 0), kept, 0);
    ASSERT_EQ(kept.size(), 1u); // no radius: nothing done
}

TEST(CurveMath, PointInArcSweepIgnoresTheWrap) {
    const TCADPoint c = MakeCADPoint(0, 0);
    struct Case {
        double start, end, at;
        bool inside;
    };
    // A reversed start and end name the same sweep. So 350..10 covers 180 but not 0, and 90..30
    // does not reach 270.
    const Case cases[] = {
        {350, 10, 180, true},                      // taken as the sweep 10..350
        {350, 10, 0, false},  {10, 350, 10, true}, // bounds included
        {30, 90, 60, true},   {30, 90, 91, false}, {90, 30, 270, false},
    };
    for (const auto& k : cases) {
        const TCADPoint p = PolarPoint(c, 2, Deg(k.at));
        // Exact bound values come from the point's own angle.
        const double start = k.at == k.start ? PointAngle(c, p) : Deg(k.start);
        EXPECT_EQ(PointInArcSweep(p, c, start, Deg(k.end)), k.inside) << k.start << ".." << k.end << " at " << k.at;
    }
}
