/*
 * Checks NearestPointOnEllipse and NearestPointOnEllipticArc against a brute-force search. Each
 * test ellipse is a centre plus two semi-axis vectors. Each probe is given in semi-axis units and
 * mapped to the plane by Local. The brute force samples the parametric curve densely, then refines
 * the best sample with a golden-section search. Every case checks two things, each within 1e-7
 * times the larger semi-axis: the found distance matches the brute-force minimum, and the found
 * point lies on the curve. Two hand-worked cases also pin exact coordinates.
 */
#include "support/PointTestUtil.h"
#include "model/math/CADMath.h"
#include "model/math/CurveMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

using namespace zor;
using namespace zor::test;

namespace {

// At(t) = c + a1·cos t + a2·sin t, so t = 0 gives the end of a1 and t = π/2 the end of a2; A and B
// are the two semi-axis lengths.
struct Ellipse {
    const char* what;
    TCADPoint c;
    TCADPoint a1; // semi-axis vectors
    TCADPoint a2;

    TCADPoint At(double t) const {
        return P(c.X + a1.X * std::cos(t) + a2.X * std::sin(t), c.Y + a1.Y * std::cos(t) + a2.Y * std::sin(t));
    }
    double A() const { return std::hypot(a1.X, a1.Y); }
    double B() const { return std::hypot(a2.X, a2.Y); }
    // u, v in units of the semi-axes, measured along them.
    TCADPoint Local(double u, double v) const { return P(c.X + u * a1.X + v * a2.X, c.Y + u * a1.Y + v * a2.Y); }
};

// Smallest distance from p to the curve over [t0, t1]: dense samples, then a
// golden-section search around the best one.
double BruteForceDistance(const std::function<TCADPoint(double)>& curve, double t0, double t1, const TCADPoint& p) {
    // With 20000 steps over 0..2π, h is about 3.1e-4, fine enough that the sampled minimum lies
    // within one step of the true one.
    const int samples = 20000;
    const double h = (t1 - t0) / samples;
    int best = 0;
    double bestDistance = PointDistance(curve(t0), p);
    for (int i = 1; i <= samples; ++i) {
        const double d = PointDistance(curve(t0 + i * h), p);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // The bracket is one step on each side of the best sample, clamped so it never leaves [t0,
    // t1]; this keeps arc checks from reaching past the arc's ends.
    double lo = std::max(t0, t0 + (best - 1) * h);
    double hi = std::min(t1, t0 + (best + 1) * h);
    const double g = (std::sqrt(5.0) - 1) / 2;
    // Each pass keeps the side whose inner point is nearer, shrinking the bracket by about 0.618;
    // after 100 passes it is far below double precision.
    for (int i = 0; i < 100; ++i) {
        const double m1 = hi - g * (hi - lo);
        const double m2 = lo + g * (hi - lo);
        if (PointDistance(curve(m1), p) < PointDistance(curve(m2), p))
            hi = m2;
        else
            lo = m1;
    }
    // Taking the minimum with the best sample guards against the refinement ending on a worse
    // point than one already found.
    return std::min(bestDistance, PointDistance(curve((lo + hi) / 2), p));
}

// The ellipses cover either axis being the longer, a rotation with an offset centre, axes running
// clockwise, large coordinates, a near-circle, an exact circle, and thin ellipses both upright and
// turned.
const Ellipse kEllipses[] = {
    {"longer second axis", P(0, 0), P(2, 0), P(0, 3)},
    {"longer first axis", P(0, 0), P(3, 0), P(0, 2)},
    {"turned 30 degrees, off origin", P(10, -5), P(40 * std::cos(kPi / 6), 40 * std::sin(kPi / 6)),
     P(-25 * std::sin(kPi / 6), 25 * std::cos(kPi / 6))},
    {"clockwise axes", P(1, 1), P(0, -5), P(-1.5, 0)},
    {"large", P(1000, 2000), P(300, 0), P(0, 120)},
    {"nearly a circle", P(0, 0), P(5, 0), P(0, 5.0001)},
    {"circle", P(-2, 3), P(4, 0), P(0, 4)},
    {"flat", P(0, 0), P(10, 0), P(0, 0.5)},
    {"turned flat, second axis longer", P(3, 4), P(0.3 * std::cos(1.0), 0.3 * std::sin(1.0)),
     P(-12 * std::sin(1.0), 12 * std::cos(1.0))},
};

// Points in units of the semi-axes.
const TCADPoint kProbes[] = {
    P(0, 0), // centre
    P(0.25, 0),
    P(-0.6, 0), // on the first axis, inside
    P(1.5, 0),
    P(-3, 0), // on the first axis, outside
    P(0, 1.0 / 6),
    P(0, -0.7), // on the second axis, inside
    P(0, 2),
    P(0, -1.2),                      // on the second axis, outside
    P(std::cos(1.0), std::sin(1.0)), // on the ellipse
    P(0.3, -0.2),
    P(-0.05, 0.01), // inside
    P(1.2, 0.9),
    P(-10, 7),    // outside
    P(0.5, 1e-9), // just off the first axis
};

std::string Describe(const Ellipse& e, const TCADPoint& probe) {
    std::ostringstream s;
    s << e.what << ", probe (" << probe.X << ", " << probe.Y << ")";
    return s.str();
}

} // namespace

TEST(NearestPoint, EllipseMatchesBruteForce) {
    for (const Ellipse& e : kEllipses)
        for (const TCADPoint& probe : kProbes) {
            const TCADPoint p = e.Local(probe.X, probe.Y);
            const TCADPoint a1End = PointAdd(e.c, e.a1);
            const TCADPoint a2End = PointAdd(e.c, e.a2);
            // The function takes the axis end points rather than the axis vectors, hence PointAdd
            // with the centre.
            const TCADPoint found = NearestPointOnEllipse(e.c, a1End, a2End, p);
            const auto curve = [&e](double t) { return e.At(t); };
            const double scale = std::max(e.A(), e.B());
            const double best = BruteForceDistance(curve, 0, 2 * kPi, p);
            EXPECT_NEAR(PointDistance(found, p), best, 1e-7 * scale) << Describe(e, probe);
            // Measuring the found point against the curve itself catches an answer at the right
            // distance that is not actually on the ellipse.
            EXPECT_NEAR(BruteForceDistance(curve, 0, 2 * kPi, found), 0, 1e-7 * scale)
                << "not on the curve: " << Describe(e, probe);
        }
}

TEST(NearestPoint, PointOnTheLongerAxisNearTheCentre) {
    // The two nearest points lie off the axis; the axis end is much farther.
    const TCADPoint found = NearestPointOnEllipse(P(0, 0), P(2, 0), P(0, 3), P(0, 0.5));
    EXPECT_NEAR(std::fabs(found.X), 2 * std::sqrt(0.91), 1e-9);
    EXPECT_NEAR(found.Y, 0.9, 1e-9);
    EXPECT_NEAR(PointDistance(found, P(0, 0.5)), std::sqrt(3.64 + 0.16), 1e-9);
}

TEST(NearestPoint, CentreOfEllipseGivesTheShorterAxisEnd) {
    // The first semi-axis has length 3 and the second length 2. The centre is therefore 2 from the
    // second axis ends (1, 3) and (1, -1), and the test expects (1, 3).
    const TCADPoint found = NearestPointOnEllipse(P(1, 1), P(4, 1), P(1, 3), P(1, 1));
    EXPECT_NEAR(found.X, 1, 1e-12);
    EXPECT_NEAR(found.Y, 3, 1e-12); // a quarter turn counter-clockwise from the first axis
}

TEST(NearestPoint, EllipticArcMatchesBruteForce) {
    struct Arc {
        double ts, te;
    };
    // The arcs include one that runs past 2π (5.5..7.3), a half ellipse, a wide one and a short
    // one. Across 9 ellipses and 15 probes that makes 675 cases.
    const Arc arcs[] = {{0.3, 2.0}, {5.5, 7.3}, {1.0, 5.0}, {0, kPi}, {2.5, 2.9}};
    for (const Ellipse& e : kEllipses)
        for (const Arc& arc : arcs)
            for (const TCADPoint& probe : kProbes) {
                const TCADPoint p = e.Local(probe.X, probe.Y);
                // The arc's two points are passed in the order end parameter first, then start
                // parameter; the brute force below searches only [ts, te].
                const TCADPoint found = NearestPointOnEllipticArc(e.c, PointAdd(e.c, e.a1), PointAdd(e.c, e.a2), p,
                                                                  e.At(arc.te), e.At(arc.ts));
                const auto curve = [&e](double t) { return e.At(t); };
                const double scale = std::max(e.A(), e.B());
                const double best = BruteForceDistance(curve, arc.ts, arc.te, p);
                const std::string what =
                    Describe(e, probe) + ", arc " + std::to_string(arc.ts) + ".." + std::to_string(arc.te);
                EXPECT_NEAR(PointDistance(found, p), best, 1e-7 * scale) << what;
                EXPECT_NEAR(BruteForceDistance(curve, arc.ts, arc.te, found), 0, 1e-7 * scale)
                    << "not on the arc: " << what;
            }
}
