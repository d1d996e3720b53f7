/*
 * Maps model points to integer device points: each is multiplied by the matrix, then its X and Y
 * are rounded by RoundToDevice.
 */
#include "model/math/CADTransform.h"

#include "model/math/CADMath.h"
#include "model/math/DeviceRounding.h"

namespace zor {

TPoint TransformPointToDevice(const TCADPoint& point, const TCADMatrix& matrix) {
    const TCADPoint p = TransformPoint(point, matrix);
    return {RoundToDevice(p.X), RoundToDevice(p.Y)};
}

TArrayOfPoint TransformPointArray(const TCADArrayPoint& stored, const TCADMatrix& matrix) {
    TArrayOfPoint result;
    result.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        result.push_back(TransformPointToDevice(i == 0 ? stored[0] : PointAdd(stored[0], stored[i]), matrix));
    return result;
}

TArrayOfPoint TransformAbsolutePointArray(const TCADArrayPoint& points, const TCADMatrix& matrix) {
    TArrayOfPoint result;
    result.reserve(points.size());
    for (const TCADPoint& p : points)
        result.push_back(TransformPointToDevice(p, matrix));
    return result;
}

} // namespace zor
