#pragma once

#include "model/math/CADTypes.h"

#include <functional>
#include <vector>

namespace zor {

using TValues = std::vector<double>;

// Real roots of x^3 + c x^2 + b x + a = 0 (a double root is listed once).
TValues SolveCubic(double a, double b, double c);
// Real roots of x^4 + d x^3 + c x^2 + b x + a = 0.
TValues SolveQuartic(double a, double b, double c, double d);

// Circle through three points with the angles of the points around its centre, in [0, 2 pi).
struct TCircleThrough3 {
    TCADPoint Center;
    double Radius = 0;
    double StartAngle = 0;
    double MidAngle = 0;
    double EndAngle = 0;
};
// False for collinear points, with everything in circle set to 0.
bool CircleFrom3Points(const TCADPoint& s, const TCADPoint& m, const TCADPoint& e, TCircleThrough3& circle);

// Draws from a normal distribution with the given mean and standard deviation.
using TGaussianSource = std::function<double(double mean, double deviation)>;

// Ring of 360 div Step + 1 points, closed; the start is turned by about one degree,
// differently on every call, so that no sample sits on the horizontal through C.
// Step <= 0 means 7, Step > 90 means 90. Nothing happens for Radius <= 0.
// An empty source draws from the process's own generator.
void CircleToPoints(int step, const TCADPoint& center, TCADArrayPoint& points, double radius,
                    const TGaussianSource& gaussian = {});

// Whether the angle of P around C lies between the two angles (either order).
// Sweeps that pass angle 0 are not recognised.
bool PointInArcSweep(const TCADPoint& p, const TCADPoint& c, double startAngle, double endAngle);

// Nearest point to P on the ellipse with centre C and semi-axis end points A1End, A2End.
TCADPoint NearestPointOnEllipse(const TCADPoint& c, const TCADPoint& a1End, const TCADPoint& a2End, const TCADPoint& p);
// The same on the elliptic arc from arcStart to arcEnd (absolute points), running
// counter-clockwise when A2 lies counter-clockwise of A1, else clockwise.
TCADPoint NearestPointOnEllipticArc(const TCADPoint& c, const TCADPoint& a1End, const TCADPoint& a2End,
                                    const TCADPoint& p, const TCADPoint& arcEnd, const TCADPoint& arcStart);

} // namespace zor
