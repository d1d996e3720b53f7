#pragma once

#include "model/math/CADTypes.h"

#include <cstdint>

namespace zor {

// Points and vectors. The three-component operations carry Z; the others set it to 0
// unless noted.
TCADPoint PointAdd(const TCADPoint& a, const TCADPoint& b);
TCADPoint PointSub(const TCADPoint& a, const TCADPoint& b);
TCADPoint PointMul(const TCADPoint& a, double f);
TCADPoint PointDiv(const TCADPoint& a, double f);
TCADPoint MidPoint(const TCADPoint& a, const TCADPoint& b);
// P reflected through C.
TCADPoint MirrorPoint(const TCADPoint& p, const TCADPoint& c);
double PointDistance(const TCADPoint& a, const TCADPoint& b);
std::int64_t IntPointDistance(const TPoint& a, const TPoint& b);
// Counter-clockwise about C; keeps the Z of P.
TCADPoint RotatePoint(const TCADPoint& p, const TCADPoint& c, double angle);
// C + R (cos, sin); keeps the Z of C.
TCADPoint PolarPoint(const TCADPoint& c, double r, double angle);
// The two points at distance d from A on the line A-B; both A when A = B.
void PointsAtDistance(const TCADPoint& a, const TCADPoint& b, double d, TCADPoint& p1, TCADPoint& p2);
// The point at distance |d| from A on B's side.
TCADPoint PointTowards(const TCADPoint& a, const TCADPoint& b, double d);
// Foot of the perpendicular from P on the line A-B. Position: 0 on the segment,
// -1 beyond B, 1 before A; left unchanged when A = B.
TCADPoint ProjectPointOnLine(const TCADPoint& a, const TCADPoint& b, const TCADPoint& p, int& position);
// 1 when P is left of the line from A to B, -1 right, 0 on it (within tolerance).
int PointSide(const TCADPoint& p, const TCADPoint& a, const TCADPoint& b);
// (-pi, pi]
double LineAngle(const TCADPoint& a, const TCADPoint& b);
// Angle of P around C in [0, 2 pi).
double PointAngle(const TCADPoint& c, const TCADPoint& p);
// Mode 0: counter-clockwise sweep P1 to P2, 1: clockwise, 2: smaller angle,
// 3: larger angle; any other mode gives 0.
double AngleBetween(const TCADPoint& p1, const TCADPoint& c, const TCADPoint& p2, int mode);
// Stored form (points after the first relative to it) to absolute and back, in place.
void PointsToAbsolute(TCADArrayPoint& points);
void PointsToRelative(TCADArrayPoint& points);
bool PointInArray(const TCADArrayPoint& points, const TCADPoint& p);

// Rectangles and polygons; rectangles are taken as normalised, points as absolute.
bool PointStrictlyInRect(const TCADPoint& p, const TCADRect& r);
bool CADRectInRect(const TCADRect& inner, const TCADRect& outer);
bool PolygonInRect(const TCADRect& r, const TCADArrayPoint& points);
bool PolyLineInRect(const TCADRect& r, const TCADArrayPoint& points);
// Touching edges do not overlap.
bool CADRectsOverlap(const TCADRect& a, const TCADRect& b);
bool SegmentInCADRect(const TCADRect& r, const TCADPoint& a, const TCADPoint& b);
TCADRect RotatedRectBounds(const TCADPoint& c, double width, double height, double angle);
// Segments a1-b1 and a2-b2; touching counts.
bool SegmentsIntersect(const TCADPoint& a1, const TCADPoint& b1, const TCADPoint& a2, const TCADPoint& b2);
// 1 with the crossing point, 0 for parallel segments that touch, -1 otherwise.
std::int8_t SegmentIntersection(const TCADPoint& a1, const TCADPoint& b1, const TCADPoint& a2, const TCADPoint& b2,
                                TCADPoint& crossing);
bool SegmentCrossesRectBorder(const TCADRect& r, const TCADPoint& a, const TCADPoint& b);
// Index: the end vertex of the first segment that crosses the border.
bool PolyLineCrossesRect(const TCADRect& r, const TCADArrayPoint& points, int& index);
bool PointInPolygon(const TCADArrayPoint& polygon, const TCADPoint& p);
bool RectOverlapsPolygon(const TCADRect& r, const TCADArrayPoint& polygon);
bool SegmentCrossesPolygon(const TCADArrayPoint& polygon, const TCADPoint& a, const TCADPoint& b);
bool PolyLineIntersectsPolygon(const TCADArrayPoint& polygon, const TCADArrayPoint& polyline);
bool PolyLineInPolygon(const TCADArrayPoint& polygon, const TCADArrayPoint& polyline);
bool PolygonsIntersect(const TCADArrayPoint& p1, const TCADArrayPoint& p2);
bool PolygonInPolygon(const TCADArrayPoint& outer, const TCADArrayPoint& inner);
// Stored points (centre, two half-axis vectors) of the rectangle with opposite
// corners A and B whose side from A runs towards C.
TCADArrayPoint MakeRectanglePoints(const TCADPoint& a, const TCADPoint& b, const TCADPoint& c);
// The same points written into an array, which keeps its storage when it holds three.
void SetRectanglePoints(TCADArrayPoint& points, const TCADPoint& a, const TCADPoint& b, const TCADPoint& c);

} // namespace zor
