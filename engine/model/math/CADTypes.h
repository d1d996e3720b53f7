#pragma once

#include "base/InlineVector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zor {

// World point in millimetres, Y up. Streamed as three little-endian doubles.
struct TCADPoint {
    double X = 0;
    double Y = 0;
    double Z = 0;
};
static_assert(sizeof(TCADPoint) == 24, "a point is streamed as its 24 bytes");

// World rectangle; normalised means Left <= Right and Bottom <= Top.
// All four exactly 0 is the empty rectangle.
struct TCADRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// 16 bytes where nothing is stored (an element's connection points); a
// geometry gives it room for the points of its kind.
using TCADArrayPoint = TPodVector<TCADPoint>;

// Integer device point (pixels, Y down).
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};
using TArrayOfPoint = std::vector<TPoint>;

// How a connector is drawn where it crosses another one.
enum TSpanLineType : std::uint8_t {
    sltCross = 0,
    sltRoundness = 1
};

// DXF line type name per line type byte of a line style.
using TDxfLineKind = std::array<std::string, 9>;

// Relative tolerance of 1e-12, absolute 1e-12 near zero.
bool SameValue(double a, double b);

TCADPoint MakeCADPoint3D(double x, double y, double z);
TCADPoint MakeCADPoint(double x, double y);
TCADPoint CADPointFromPoint(const TPoint& p);
bool PointsEqual(const TCADPoint& a, const TCADPoint& b);

TCADRect MakeCADRect(double left, double top, double right, double bottom);
bool CADRectsEqual(const TCADRect& a, const TCADRect& b);
TCADRect CADRectFromCenter(const TCADPoint& center, double halfWidth, double halfHeight);
TCADRect SquareAroundPoint(const TCADPoint& center, double r);
TCADRect CADRectFromPoints(const TCADPoint& a, const TCADPoint& b);
TCADRect PointsBounds(const TCADArrayPoint& points);
bool PointInCADRect(const TCADRect& r, const TCADPoint& p);
bool IsCADRectEmpty(const TCADRect& r);
TCADPoint CADRectCenter(const TCADRect& r);
double CADRectWidth(const TCADRect& r);
double CADRectHeight(const TCADRect& r);
// False and nothing done when r is null.
bool OffsetCADRect(TCADRect* r, double dx, double dy);
// An empty r2 is ignored; an empty r1 counts as the point (0, 0).
// True when the result is not the empty rectangle.
bool UnionCADRect(TCADRect& dest, const TCADRect& r1, const TCADRect& r2);
void CADRectCorners(const TCADRect& r, TCADArrayPoint& corners);

} // namespace zor
