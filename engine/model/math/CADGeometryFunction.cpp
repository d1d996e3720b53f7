#include "model/math/CADGeometryFunction.h"

#include "model/math/CADMath.h"
#include "model/math/CurveMath.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace zor {

namespace {

using Real = long double;
constexpr Real kPi = std::numbers::pi_v<Real>;

void RequirePoints(const TCADArrayPoint& points, std::size_t count, const char* kind) {
    if (points.size() < count)
        throw std::invalid_argument(std::string(kind) + " needs " + std::to_string(count) + " points, has " +
                                    std::to_string(points.size()));
}

// The cosine and sine of each whole number of degrees up to a full turn,
// from long doubles.
constexpr int kDegreeTurns = 360;
struct TDegreeTurns {
    double cos[kDegreeTurns + 1];
    double sin[kDegreeTurns + 1];
};

const TDegreeTurns& DegreeTurns() {
    static const TDegreeTurns turns = [] {
        TDegreeTurns made{};
        for (int j = 0; j <= kDegreeTurns; ++j) {
            const Real a = j * (kPi / 180);
            made.cos[j] = static_cast<double>(std::cos(a));
            made.sin[j] = static_cast<double>(std::sin(a));
        }
        return made;
    }();
    return turns;
}

// Whole steps in a sweep; a sweep that is not a finite non-negative number has none.
int StepCount(Real sweep, Real step) {
    const Real k = std::trunc(sweep / step);
    if (!(k >= 0))
        return 0;
    return static_cast<int>(std::min<Real>(k, std::numeric_limits<int>::max()));
}

TCADArrayPoint ToStored(TCADArrayPoint points) {
    PointsToRelative(points);
    return points;
}

TCADArrayPoint RectangleCorners(const TCADArrayPoint& rectangle) {
    RequirePoints(rectangle, 3, "rectangle");
    const TCADPoint& c = rectangle[0];
    const TCADPoint& a1 = rectangle[1];
    const TCADPoint& a2 = rectangle[2];
    return {PointAdd(PointAdd(c, a1), a2), PointAdd(PointSub(c, a1), a2), PointSub(PointSub(c, a1), a2),
            PointSub(PointAdd(c, a1), a2)};
}

// Centre, first-axis angle and the two semi-axis lengths of an ellipse's stored points.
struct EllipseShape {
    TCADPoint center;
    Real phi;
    Real a;
    Real b;

    explicit EllipseShape(const TCADArrayPoint& points)
        : center(points[0]),
          phi(std::atan2(points[1].Y, points[1].X)),
          a(PointDistance(TCADPoint{}, points[1])),
          b(PointDistance(TCADPoint{}, points[2])) {}

    TCADPoint At(Real cosT, Real sinT) const {
        const Real x = a * cosT;
        const Real y = b * sinT;
        return MakeCADPoint(static_cast<double>(center.X + x * std::cos(phi) - y * std::sin(phi)),
                            static_cast<double>(center.Y + x * std::sin(phi) + y * std::cos(phi)));
    }

    // Parameter of a point given relative to the centre.
    Real Parameter(const TCADPoint& q) const {
        const Real x = q.X * std::cos(-phi) - q.Y * std::sin(-phi);
        const Real y = q.X * std::sin(-phi) + q.Y * std::cos(-phi);
        return std::atan2(y / b, x / a);
    }
};

int Sign(Real v) {
    return (v > 0) - (v < 0);
}

Real Cross(const TCADPoint& a, const TCADPoint& b) {
    return static_cast<Real>(a.X) * b.Y - static_cast<Real>(b.X) * a.Y;
}

} // namespace

int ClassifyGeometryType(std::uint8_t kind) {
    switch (kind) {
    case 1:  // polyline
    case 9:  // arc
    case 11: // elliptic arc
    case 12: // arrow head
        return 1;
    case 2:  // rectangle
    case 3:  // polygon
    case 4:  // circle
    case 5:  // geometries
    case 6:  // style geometry
    case 8:  // image
    case 10: // ellipse
        return 2;
    default: // point, text, unknown
        return 0;
    }
}

TCADArrayPoint RectangleToPolygon(const TCADArrayPoint& rectangle) {
    return ToStored(RectangleCorners(rectangle));
}

TCADArrayPoint RectangleToPolyLine(const TCADArrayPoint& rectangle) {
    TCADArrayPoint corners = RectangleCorners(rectangle);
    corners.push_back(corners.front());
    return ToStored(corners);
}

void ArcCenterRadius(const TCADArrayPoint& arc, TCADPoint& center, double& radius) {
    RequirePoints(arc, 3, "arc");
    const TCADPoint s = arc[0];
    TCircleThrough3 circle;
    if (CircleFrom3Points(s, PointAdd(s, arc[1]), PointAdd(s, arc[2]), circle)) {
        center = circle.Center;
        radius = circle.Radius;
    } else {
        center = s;
        radius = 0;
    }
}

TArcSteps::TArcSteps(const TCADArrayPoint& arc, double step) : s(arc.size() > 0 ? arc[0] : TCADPoint{}) {
    RequirePoints(arc, 3, "arc");
    if (!(step > 0))
        throw std::invalid_argument("arc step must be positive");
    if (std::fabs(arc[1].X - arc[2].X) < 1e-10 && std::fabs(arc[1].Y - arc[2].Y) < 1e-10)
        return;
    const TCADPoint m = PointAdd(s, arc[1]);
    e = PointAdd(s, arc[2]);
    TCircleThrough3 circle; // all 0 for collinear points: the straight segment S-E
    CircleFrom3Points(s, m, e, circle);
    center = MakeCADPoint(circle.Center.X, circle.Center.Y);
    radius = circle.Radius;
    sa = circle.StartAngle;
    Real ea = circle.EndAngle;
    const Real ma = circle.MidAngle;
    if (std::min(sa, ea) <= ma && ma <= std::max(sa, ea)) {
        counterClockwise = sa <= ea;
    } else if (ea > sa) {
        sa += 2 * kPi; // clockwise through angle 0
    } else {
        counterClockwise = true;
        ea += 2 * kPi;
    }
    stepRadians = step * kPi / 180;
    k = StepCount(std::fabs(ea - sa), stepRadians);
    // The quick point's sine and cosine are within an ulp, each operation
    // after them rounds to half an ulp of the largest value in play, and the
    // stored form's subtraction and addition add two more: well under
    // sixteen ulps of the sum of the magnitudes; four times that.
    tolerance_ = 64 * std::numeric_limits<double>::epsilon() *
                 (std::fabs(center.X) + std::fabs(center.Y) + std::fabs(s.X) + std::fabs(s.Y) + 2 * radius);
    degreeSteps_ = step == 1 && k <= kDegreeTurns;
    if (degreeSteps_) {
        cosStart_ = static_cast<double>(std::cos(sa));
        sinStart_ = static_cast<double>(std::sin(sa));
    }
}

double TArcSteps::Angle(int j) const {
    const Real t = counterClockwise ? sa + j * stepRadians : sa - j * stepRadians;
    return static_cast<double>(t);
}

TCADPoint TArcSteps::At(int j) const {
    return PolarPoint(center, radius, Angle(j));
}

TCADPoint TArcSteps::ReadBack(const TCADPoint& p) const {
    return {s.X + (p.X - s.X), s.Y + (p.Y - s.Y), p.Z};
}

TCADPoint TArcSteps::Exact(int i) const {
    if (i == 0)
        return s;
    return ReadBack(i == Count() - 1 ? e : At(i));
}

TCADPoint TArcSteps::Quick(int i) const {
    if (i == 0 || i == Count() - 1)
        return Exact(i);
    if (degreeSteps_) {
        // By the sum of angles: four factors within half an ulp each and
        // three roundings put the cosine and sine within four ulps of those
        // at the angle unrounded, and the angle's rounding to a double moves
        // those by four more: still well inside the tolerance.
        const TDegreeTurns& turns = DegreeTurns();
        const double c = turns.cos[i];
        const double t = counterClockwise ? turns.sin[i] : -turns.sin[i];
        return ReadBack({center.X + radius * (cosStart_ * c - sinStart_ * t),
                         center.Y + radius * (sinStart_ * c + cosStart_ * t), center.Z});
    }
    const double a = Angle(i);
    return ReadBack({center.X + radius * std::cos(a), center.Y + radius * std::sin(a), center.Z});
}

namespace {

// The steps whose point can lie furthest along an axis: those nearest the
// four axis directions and the two outermost. Along the circle a coordinate
// rises to one peak and falls to one trough, so over the steps (less than
// one turn) it peaks at the steps nearest the peak's direction or at an end.
template <class Visit>
void ForEachOuterStep(const TArcSteps& steps, Visit&& visit) {
    const int k = steps.k;
    if (k <= 0)
        return;
    visit(1);
    if (k > 1)
        visit(k);
    const Real turn = 2 * kPi / steps.stepRadians;
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Real direction = quarter * kPi / 2;
        Real d = std::fmod((steps.counterClockwise ? direction - steps.sa : steps.sa - direction) / steps.stepRadians,
                           turn);
        if (d < 0)
            d += turn;
        const Real nearest = std::round(d);
        if (!(nearest <= k + 2))
            continue;
        const int from = std::max(2, static_cast<int>(nearest) - 2);
        const int to = std::min(k - 1, static_cast<int>(nearest) + 2);
        for (int j = from; j <= to; ++j)
            visit(j);
    }
}

} // namespace

TCADArrayPoint ArcToPolyLine(const TCADArrayPoint& arc, double step) {
    const TArcSteps steps(arc, step);
    if (steps.k < 0)
        return {steps.s};
    TCADArrayPoint points{steps.s};
    points.reserve(static_cast<std::size_t>(steps.k) + 2);
    for (int j = 1; j <= steps.k; ++j)
        points.push_back(steps.At(j));
    points.push_back(steps.e);
    return ToStored(points);
}

TCADArrayPoint ArcToPolyLineOuterPoints(const TCADArrayPoint& arc, double step) {
    const TArcSteps steps(arc, step);
    if (steps.k < 0)
        return {steps.s};
    TCADArrayPoint points{steps.s};
    ForEachOuterStep(steps, [&](int j) { points.push_back(steps.At(j)); });
    points.push_back(steps.e);
    return ToStored(points);
}

TCADArrayPoint EllipseToPolygon(const TCADArrayPoint& ellipse, int n) {
    RequirePoints(ellipse, 3, "ellipse");
    if (n <= 0)
        throw std::invalid_argument("ellipse needs a positive point count");
    const EllipseShape shape(ellipse);
    const Real stepCos = std::cos(-2 * kPi / n);
    const Real stepSin = std::sin(-2 * kPi / n);
    Real cosT = 1;
    Real sinT = 0;
    TCADArrayPoint points;
    points.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        points.push_back(shape.At(cosT, sinT));
        const Real nextCos = cosT * stepCos - sinT * stepSin;
        sinT = sinT * stepCos + cosT * stepSin;
        cosT = nextCos;
    }
    return ToStored(points);
}

TCADArrayPoint EllipticArcToPolyLine(const TCADArrayPoint& arc, int n) {
    RequirePoints(arc, 5, "elliptic arc");
    if (n <= 0)
        throw std::invalid_argument("elliptic arc needs a positive step count");
    const EllipseShape shape(arc);
    const TCADPoint& a1 = arc[1];
    const TCADPoint& a2 = arc[2];
    const TCADPoint& s = arc[3];
    const TCADPoint& e = arc[4];
    const Real ts = shape.Parameter(s);
    Real sweep = std::fabs(shape.Parameter(e) - ts);
    const int o1 = Sign(Cross(s, e));
    const int o2 = Sign(Cross(a1, a2));
    if ((o1 != o2 && sweep < kPi) || (o1 == o2 && sweep > kPi))
        sweep = 2 * kPi - sweep;
    const Real step = 2 * kPi / n;
    const int k = StepCount(sweep, step);
    const bool increasing = Cross(a1, a2) >= 0;
    TCADArrayPoint points{PointAdd(shape.center, s)};
    points.reserve(static_cast<std::size_t>(k) + 2);
    for (int j = 1; j <= k; ++j) {
        const Real t = increasing ? ts + j * step : ts - j * step;
        points.push_back(shape.At(std::cos(t), std::sin(t)));
    }
    points.push_back(PointAdd(shape.center, e));
    return ToStored(points);
}

std::optional<TCADArrayPoint> BulgeToArc(const TCADPoint& a, const TCADPoint& b, double bulge) {
    if (bulge == 0)
        return std::nullopt;
    const double halfChord = PointDistance(a, b) / 2;
    const TCADPoint middle = PolarPoint(MidPoint(a, b), bulge * halfChord, LineAngle(a, b) - std::numbers::pi / 2);
    return ToStored({a, middle, b});
}

} // namespace zor
