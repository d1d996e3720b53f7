#include "model/math/CurveMath.h"

#include "model/math/CADMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>

namespace zor {

namespace {

using Real = long double;
constexpr Real kTolerance = 1e-10L;

// Roots of x^2 + p x + q = 0, the one with + sqrt first.
void AddQuadraticRoots(Real p, Real q, TValues& roots) {
    const Real disc = p * p - 4 * q;
    if (disc > kTolerance) {
        const Real s = std::sqrt(disc);
        roots.push_back(static_cast<double>((-p + s) / 2));
        roots.push_back(static_cast<double>((-p - s) / 2));
    } else if (disc >= -kTolerance) {
        roots.push_back(static_cast<double>(-p / 2));
    }
}

double DefaultGaussian(double mean, double deviation) {
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::normal_distribution<double>(mean, deviation)(engine);
}

// In the frames below the longer semi-axis is scaled to 1 and lies along x:
// the ellipse is x^2 + y^2/b^2 = 1 with 0 < b < 1, and (qx, qy) is the point.

Real SquaredDistanceAt(Real b, Real qx, Real qy, Real t) {
    const Real dx = std::cos(t) - qx;
    const Real dy = b * std::sin(t) - qy;
    return dx * dx + dy * dy;
}

// Newton steps on the parameter towards the nearby local minimum of the distance;
// a step that does not bring the point nearer is not taken.
TCADPoint PolishFoot(Real b, Real qx, Real qy, const TCADPoint& foot) {
    Real t = std::atan2(foot.Y / b, static_cast<Real>(foot.X));
    for (int i = 0; i < 50; ++i) {
        const Real c = std::cos(t);
        const Real s = std::sin(t);
        const Real slope = (b * b - 1) * s * c + qx * s - b * qy * c;
        const Real curvature = (b * b - 1) * (c * c - s * s) + qx * c + b * qy * s;
        if (!(curvature > 0))
            break;
        const Real next = t - slope / curvature;
        if (next == t || SquaredDistanceAt(b, qx, qy, next) > SquaredDistanceAt(b, qx, qy, t))
            break;
        t = next;
    }
    return MakeCADPoint(static_cast<double>(std::cos(t)), static_cast<double>(b * std::sin(t)));
}

// The nearest point itself, by bisection on the multiplier of the normal condition
// in the quadrant of the point; it holds where the quartic's roots lose precision
// (flat ellipses, nearly round ones, points on an axis). Close to the longer axis
// its y loses digits, which the polish afterwards restores.
TCADPoint QuadrantNearest(Real b, Real qx, Real qy) {
    const Real y0 = std::fabs(qx);
    const Real y1 = std::fabs(qy);
    Real x0 = 0;
    Real x1 = 0;
    if (y1 > 0) {
        if (y0 > 0) {
            const Real z0 = y0;
            const Real z1 = y1 / b;
            const Real g = z0 * z0 + z1 * z1 - 1;
            if (g != 0) {
                const Real r0 = 1 / (b * b);
                const Real n0 = r0 * z0;
                Real s0 = z1 - 1;
                Real s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1;
                Real s = 0;
                for (int i = 0; i < 2000; ++i) {
                    s = (s0 + s1) / 2;
                    if (s == s0 || s == s1)
                        break;
                    const Real ratio0 = n0 / (s + r0);
                    const Real ratio1 = z1 / (s + 1);
                    const Real h = ratio0 * ratio0 + ratio1 * ratio1 - 1;
                    if (h > 0)
                        s0 = s;
                    else if (h < 0)
                        s1 = s;
                    else
                        break;
                }
                x0 = r0 * y0 / (s + r0);
                x1 = y1 / (s + 1);
            } else {
                x0 = y0;
                x1 = y1;
            }
        } else {
            x1 = b;
        }
    } else if (y0 < 1 - b * b) {
        // On the longer axis inside the evolute: the nearest points lie off the axis.
        x0 = y0 / (1 - b * b);
        x1 = b * std::sqrt(std::max<Real>(0, 1 - x0 * x0));
    } else {
        x0 = 1;
    }
    return MakeCADPoint(static_cast<double>(std::copysign(x0, qx)), static_cast<double>(qy < 0 ? -x1 : x1));
}

// The feet of the normals from the point, from the quartic, polished.
TCADArrayPoint NormalFeetOnUnitMajor(Real b, Real qx, Real qy) {
    const Real b2 = b * b;
    const Real m = b2 - 1;
    const Real a0 = -qx * qx / (m * m);
    const Real b1 = -2 * qx / m;
    const Real c2 = (qx * qx + b2 * qy * qy - m * m) / (m * m);
    const Real d = 2 * qx / m;
    TCADArrayPoint feet;
    for (double root : SolveQuartic(static_cast<double>(a0), static_cast<double>(b1), static_cast<double>(c2),
                                    static_cast<double>(d))) {
        // A root fixes x; y follows from the ellipse. Both signs are offered: on an
        // axis the normal condition cannot tell them apart.
        const Real x = std::clamp<Real>(root, -1, 1);
        const Real y = b * std::sqrt(std::max<Real>(0, 1 - x * x));
        feet.push_back(PolishFoot(b, qx, qy, MakeCADPoint(static_cast<double>(x), static_cast<double>(y))));
        if (y != 0)
            feet.push_back(PolishFoot(b, qx, qy, MakeCADPoint(static_cast<double>(x), static_cast<double>(-y))));
    }
    return feet;
}

// Candidates for the nearest point: the feet of the normals from q on
// x^2/a^2 + y^2/b^2 = 1, every one a point of the ellipse.
TCADArrayPoint NormalFeet(double a, double b, const TCADPoint& q) {
    if (q.X == 0 && q.Y == 0) {
        if (a > b)
            return {MakeCADPoint(0, b), MakeCADPoint(0, -b)};
        return {MakeCADPoint(a, 0), MakeCADPoint(-a, 0)};
    }
    if (a == 0 || b == 0) // flattened to a segment along the other axis
        return {MakeCADPoint(std::clamp(q.X, -a, a), std::clamp(q.Y, -b, b))};
    if (SameValue(a, b)) {
        TCADPoint p1, p2;
        PointsAtDistance(TCADPoint{}, MakeCADPoint(q.X, q.Y), a, p1, p2);
        return {p1, p2};
    }
    // Work along the longer axis: with the shorter one as x the quartic's
    // coefficients shrink with its length and the roots drown in the tolerances.
    const bool turned = b > a;
    const Real major = turned ? b : a;
    const Real minor = (turned ? a : b) / major;
    const Real qx = (turned ? q.Y : q.X) / major;
    const Real qy = (turned ? -q.X : q.Y) / major;
    TCADArrayPoint feet = NormalFeetOnUnitMajor(minor, qx, qy);
    feet.insert(feet.begin(), PolishFoot(minor, qx, qy, QuadrantNearest(minor, qx, qy)));
    for (TCADPoint& foot : feet) {
        const Real x = foot.X * major;
        const Real y = foot.Y * major;
        foot = turned ? MakeCADPoint(static_cast<double>(-y), static_cast<double>(x))
                      : MakeCADPoint(static_cast<double>(x), static_cast<double>(y));
    }
    return feet;
}

// First of the nearest on equal distance.
std::optional<TCADPoint> Nearest(const TCADArrayPoint& candidates, const TCADPoint& q) {
    std::optional<TCADPoint> best;
    double bestDistance = 0;
    for (const TCADPoint& c : candidates) {
        const double distance = PointDistance(c, q);
        if (!best || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

struct EllipseFrame {
    double a;
    double b;
    double angle; // of the first axis
    TCADPoint q;  // P in the frame of the axes, centre at the origin
};

EllipseFrame MakeFrame(const TCADPoint& c, const TCADPoint& a1End, const TCADPoint& a2End, const TCADPoint& p) {
    EllipseFrame f{PointDistance(c, a1End), PointDistance(c, a2End), LineAngle(c, a1End), {}};
    f.q = RotatePoint(PointSub(p, c), TCADPoint{}, -f.angle);
    return f;
}

TCADPoint FromFrame(const EllipseFrame& f, const TCADPoint& point, const TCADPoint& c) {
    return PointAdd(RotatePoint(point, TCADPoint{}, f.angle), c);
}

} // namespace

TValues SolveCubic(double a, double b, double c) {
    const Real cc = c;
    const Real p = b - cc * cc / 3;
    const Real q = cc * (2 * cc * cc - 9 * static_cast<Real>(b)) / 27 + a;
    const Real disc = (q / 2) * (q / 2) + (p / 3) * (p / 3) * (p / 3);
    TValues roots;
    if (disc > kTolerance) {
        // Either cube root term gives the root; take the one without cancellation
        // (the other is 0 when p is 0 and q positive).
        const Real s = std::sqrt(disc);
        const Real u = std::cbrt(q > 0 ? -q / 2 - s : -q / 2 + s);
        roots.push_back(static_cast<double>(u - p / (3 * u)));
    } else if (disc >= -kTolerance) {
        const Real v = std::cbrt(-q / 2);
        roots.push_back(static_cast<double>(2 * v));
        roots.push_back(static_cast<double>(-v));
    } else {
        const Real r = std::cbrt(std::sqrt(-disc + q * q / 4));
        const Real t = std::atan2(std::sqrt(-disc), -q / 2) / 3;
        const Real sqrt3 = std::sqrt(3.0L);
        roots.push_back(static_cast<double>(2 * r * std::cos(t)));
        roots.push_back(static_cast<double>(-r * std::cos(t) - sqrt3 * r * std::sin(t)));
        roots.push_back(static_cast<double>(-r * std::cos(t) + sqrt3 * r * std::sin(t)));
    }
    for (double& root : roots)
        root = static_cast<double>(root - cc / 3);
    return roots;
}

// Ferrari: with a root y of the resolvent cubic the quartic splits into
// (x^2 + d/2 x + y/2)^2 = (R/2 x + e)^2. A root with R = 0 serves only when no
// other does, since its split holds only up to rounding; it still yields all
// four roots (x^4 - 1, or a point on an ellipse's longer axis), not just 0.
TValues SolveQuartic(double a, double b, double c, double d) {
    const Real ra = a, rb = b, rc = c, rd = d;
    const TValues resolvent = SolveCubic(static_cast<double>(4 * ra * rc - ra * rd * rd - rb * rb),
                                         static_cast<double>(rb * rd - 4 * ra), static_cast<double>(-rc));
    std::optional<Real> flat; // a root with R = 0
    for (double yd : resolvent) {
        const Real y = yd;
        const Real w = rd * rd + 4 * y - 4 * rc;
        if (std::fabs(w) <= kTolerance) {
            if (!flat)
                flat = y;
            continue;
        }
        if (w > 0) {
            const Real r = std::sqrt(w);
            const Real e = (rd * y - 2 * rb) / r;
            TValues roots;
            AddQuadraticRoots((rd + r) / 2, (y + e) / 2, roots);
            AddQuadraticRoots((rd - r) / 2, (y - e) / 2, roots);
            return roots;
        }
    }
    TValues roots;
    if (flat) {
        // R = 0: the right side is the constant e^2 = y^2/4 - a.
        const Real y = *flat;
        const Real e2 = y * y / 4 - ra;
        if (e2 >= -kTolerance) {
            const Real e = std::sqrt(std::max<Real>(0, e2));
            AddQuadraticRoots(rd / 2, y / 2 + e, roots);
            AddQuadraticRoots(rd / 2, y / 2 - e, roots);
        }
    }
    return roots;
}

bool CircleFrom3Points(const TCADPoint& s, const TCADPoint& m, const TCADPoint& e, TCircleThrough3& circle) {
    const Real det = (static_cast<Real>(s.X) - m.X) * (static_cast<Real>(e.Y) - m.Y) -
                     (static_cast<Real>(e.X) - m.X) * (static_cast<Real>(s.Y) - m.Y);
    if (det == 0) {
        circle = {};
        return false;
    }
    const auto square = [](double v) { return static_cast<Real>(v) * v; };
    const Real h = (square(s.X) - square(m.X) + square(s.Y) - square(m.Y)) / 2;
    const Real k = (square(e.X) - square(m.X) + square(e.Y) - square(m.Y)) / 2;
    circle.Center = MakeCADPoint(
        static_cast<double>(((static_cast<Real>(e.Y) - m.Y) * h - (static_cast<Real>(s.Y) - m.Y) * k) / det),
        static_cast<double>(((static_cast<Real>(s.X) - m.X) * k - (static_cast<Real>(e.X) - m.X) * h) / det));
    circle.Radius = PointDistance(circle.Center, s);
    circle.StartAngle = PointAngle(circle.Center, s);
    circle.MidAngle = PointAngle(circle.Center, m);
    circle.EndAngle = PointAngle(circle.Center, e);
    return true;
}

void CircleToPoints(int step, const TCADPoint& center, TCADArrayPoint& points, double radius,
                    const TGaussianSource& gaussian) {
    if (radius <= 0)
        return;
    if (step <= 0)
        step = 7;
    if (step > 90)
        step = 90;
    const int k = 360 / step;
    const double g = gaussian ? gaussian(180, 1) : DefaultGaussian(180, 1);
    const Real offset = std::numbers::pi_v<Real> / g;
    points.resize(static_cast<std::size_t>(k) + 1);
    for (int i = 0; i <= k; ++i) {
        const Real t = static_cast<Real>(step) * i * std::numbers::pi_v<Real> / 180 + offset;
        points[static_cast<std::size_t>(i)] = MakeCADPoint(static_cast<double>(center.X + radius * std::cos(t)),
                                                           static_cast<double>(center.Y + radius * std::sin(t)));
    }
    points.back() = points.front();
}

bool PointInArcSweep(const TCADPoint& p, const TCADPoint& c, double startAngle, double endAngle) {
    const double angle = PointAngle(c, p);
    return std::min(startAngle, endAngle) <= angle && angle <= std::max(startAngle, endAngle);
}

TCADPoint NearestPointOnEllipse(const TCADPoint& c, const TCADPoint& a1End, const TCADPoint& a2End,
                                const TCADPoint& p) {
    const EllipseFrame f = MakeFrame(c, a1End, a2End, p);
    if (SameValue(f.a, f.b)) {
        // From the centre every point of a circle is nearest: take the first axis end.
        if (PointDistance(c, p) == 0)
            return a1End;
        return PointTowards(c, p, f.a);
    }
    const auto best = Nearest(NormalFeet(f.a, f.b, f.q), f.q);
    return best ? FromFrame(f, *best, c) : c;
}

TCADPoint NearestPointOnEllipticArc(const TCADPoint& c, const TCADPoint& a1End, const TCADPoint& a2End,
                                    const TCADPoint& p, const TCADPoint& arcEnd, const TCADPoint& arcStart) {
    const EllipseFrame f = MakeFrame(c, a1End, a2End, p);
    // The arc is the part of the ellipse on side o of its chord from start to end.
    const int o = PointSide(a2End, a1End, c);
    const TCADPoint rs = RotatePoint(arcStart, c, -f.angle);
    const TCADPoint re = RotatePoint(arcEnd, c, -f.angle);
    TCADArrayPoint kept;
    for (const TCADPoint& foot : NormalFeet(f.a, f.b, f.q)) {
        const int side = PointSide(PointAdd(foot, c), rs, re);
        if (side == 0 || side == o)
            kept.push_back(foot);
    }
    // Where no foot of a normal on the arc is nearer, an end point is.
    kept.push_back(PointSub(rs, c));
    kept.push_back(PointSub(re, c));
    return FromFrame(f, *Nearest(kept, f.q), c);
}

} // namespace zor
