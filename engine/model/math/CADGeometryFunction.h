#pragma once

#include "model/math/CADTypes.h"

#include <cstdint>
#include <optional>

namespace zor {

// Shape conversions on the stored point form of a geometry: point 0 absolute,
// the others relative to it. Results are in the same form. An array with fewer
// points than its kind needs is refused with std::invalid_argument.

// 0: point, text and unknown kinds; 1: open lines; 2: closed shapes.
int ClassifyGeometryType(std::uint8_t kind);

// Rectangle (centre, two half-axis vectors) to its 4 corners, and to the closed
// 5-point outline.
TCADArrayPoint RectangleToPolygon(const TCADArrayPoint& rectangle);
TCADArrayPoint RectangleToPolyLine(const TCADArrayPoint& rectangle);

// Circle through the arc's start, middle and end; collinear points give the start and 0.
void ArcCenterRadius(const TCADArrayPoint& arc, TCADPoint& center, double& radius);
// Step in degrees, > 0.
TCADArrayPoint ArcToPolyLine(const TCADArrayPoint& arc, double step);

// The points of that polyline one at a time: its start, the whole steps from
// the start angle towards the end, and its end.
struct TArcSteps {
    TArcSteps(const TCADArrayPoint& arc, double step);

    int Count() const { return k < 0 ? 1 : k + 2; }
    // Point i of the polyline as its stored form reads back, to the last bit.
    TCADPoint Exact(int i) const;
    // Within Tolerance() of Exact(i) on each axis, from the sine and cosine
    // of a double: those of a long double take ten times as long, and a
    // painter needs the exact point only where the two could round apart.
    TCADPoint Quick(int i) const;
    double Tolerance() const { return tolerance_; }
    // Step j, 1 <= j <= k, before it is stored.
    TCADPoint At(int j) const;

    TCADPoint s;
    TCADPoint e;
    TCADPoint center;
    double radius = 0;
    long double sa = 0;
    long double stepRadians = 0;
    bool counterClockwise = false;
    // The steps between start and end; -1 for an arc of its start alone.
    int k = -1;

private:
    double Angle(int j) const;
    TCADPoint ReadBack(const TCADPoint& p) const;
    double tolerance_ = 0;
    // For steps of one degree, the painter's: the start angle's cosine and
    // sine, which with a table of the steps' own give each quick point by
    // the sum of angles instead of a sine and cosine of its own.
    bool degreeSteps_ = false;
    double cosStart_ = 1;
    double sinStart_ = 0;
};
// The points of that polyline that can lie outermost, so that its extent
// comes out to the last bit without making the whole of it.
TCADArrayPoint ArcToPolyLineOuterPoints(const TCADArrayPoint& arc, double step);
// N > 0 points, starting at the end of the first axis, running clockwise in the
// axes' frame.
TCADArrayPoint EllipseToPolygon(const TCADArrayPoint& ellipse, int n);
// Parameter steps of 2 pi / N, N > 0.
TCADArrayPoint EllipticArcToPolyLine(const TCADArrayPoint& arc, int n);
// The arc of a DXF polyline vertex; none for a bulge of 0.
std::optional<TCADArrayPoint> BulgeToArc(const TCADPoint& a, const TCADPoint& b, double bulge);

} // namespace zor
