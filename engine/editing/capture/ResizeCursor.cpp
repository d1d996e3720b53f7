/*
 * Picks a resize cursor number from the direction of a hit around a centre, and maps cursor
 * numbers to Qt cursor shapes.
 */
#include "editing/capture/ResizeCursor.h"

#include "editing/capture/CapturedElement.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <cmath>
#include <numbers>

namespace zor {

std::int16_t ResizeCursorForAngle(int degrees) {
    // Any int, negative too, is brought into 0 to 359: -90 gives 270 and 450 gives 90.
    const int a = ((degrees % 360) + 360) % 360;
    // Bands of 10 degrees either side of an axis give the straight cursors. For example, 45 falls
    // in 11 to 79 and gives NESW, while 135 falls through every test to NWSE.
    if (a >= 350 || a <= 10 || (a >= 170 && a <= 190))
        return crSizeWE;
    if ((a >= 80 && a <= 100) || (a >= 260 && a <= 280))
        return crSizeNS;
    if ((a >= 11 && a <= 79) || (a >= 191 && a <= 259))
        return crSizeNESW;
    return crSizeNWSE;
}

std::int16_t ResizeCursor(const TGeometry* geometry, std::uint8_t kind, const TCADPoint& hit, const TCADPoint& centre) {
    if (kind == ckVertex)
        return crSizeNESW;
    const auto* simple = dynamic_cast<const TSimpleGeometry*>(geometry);
    if (!simple || (kind != ckCorner && kind != ckSide))
        return crSizeAll;
    // Flooring rounds toward minus infinity, so -0.5 degrees becomes -1, which is then treated as
    // 359.
    const double degrees = PointAngle(centre, hit) * 180 / std::numbers::pi;
    return ResizeCursorForAngle(static_cast<int>(std::floor(degrees)));
}

Qt::CursorShape CursorShapeFor(std::int16_t number) {
    switch (number) {
    case crCross: return Qt::CrossCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace zor
