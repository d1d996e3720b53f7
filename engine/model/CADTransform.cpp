/*
 * Turns model points into integer device points and lets one vertex of an element be dragged.
 * Stored point arrays keep point 0 absolute and the others relative to it. The device conversion
 * therefore adds point 0 back, and a drag of point 0 must move the others the opposite way. For a
 * two-point line with labels or connection points, MoveElementPoint builds one matrix from the old
 * and new end positions and applies it to them after the points change.
 */
#include "model/CADTransform.h"

#include "model/CADMath.h"
#include "model/Element.h"
#include "model/GeometryTransform.h"
#include "model/SimpleGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor {

namespace {

std::int32_t DeviceCoordinate(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // Rounding and clamping happen in double before the cast, because converting an out-of-range
    // double to int32 is undefined; infinities become the int32 limits.
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(value), kMin, kMax));
}

} // namespace

TPoint TransformPointToDevice(const TCADPoint& point, const TCADMatrix& matrix) {
    const TCADPoint p = TransformPoint(point, matrix);
    return {DeviceCoordinate(p.X), DeviceCoordinate(p.Y)};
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

void MoveElementPoint(TElement& element, int index, const TCADPoint& offset) {
    TGeometry* geometry = element.GetGeometry();
    auto* line = dynamic_cast<TPolyLineGeometry*>(geometry);
    // Only polyline geometries (subclasses included) and arc geometries have draggable points; any
    // other geometry returns unchanged.
    TSimpleGeometry* simple = line ? static_cast<TSimpleGeometry*>(line) : dynamic_cast<TArcGeometry*>(geometry);
    if (!simple || index < 0 || static_cast<std::size_t>(index) >= simple->GetPointArray().size())
        return;
    TCADArrayPoint& points = simple->GetPointArray();

    // A two-point line stretches and turns about its fixed end; what hangs on
    // it goes along. A line without length has no direction to turn from.
    bool follow = false;
    TCADMatrix pointMatrix;
    std::vector<TCADPoint> labelCentres;
    std::vector<TCADPoint> connectionPoints;
    if (line && points.size() == 2 &&
        (element.GetConnectionPoints().GetCount() > 0 || element.GetLabels().Count() > 0)) {
        TCADArrayPoint absolute = points;
        PointsToAbsolute(absolute);
        // The end that is not dragged: point 1 when index is 0, and point 0 when index is 1.
        const TCADPoint fixed = absolute[1 - index];
        const TCADPoint from = absolute[index];
        const TCADPoint to = MakeCADPoint(from.X + offset.X, from.Y + offset.Y);
        const double length = PointDistance(from, fixed);
        if (length > 0) {
            TGeometryTransform stretch;
            // First turn the old direction to the reference angle, then scale along it by new
            // length over old, then turn to the new direction. Together these map the old line
            // onto the new one about the fixed end.
            stretch.Rotate(false, -LineAngle(from, fixed), fixed.X, fixed.Y);
            stretch.Scale(PointDistance(to, fixed) / length, 1, fixed.X, fixed.Y);
            stretch.Rotate(false, LineAngle(to, fixed), fixed.X, fixed.Y);
            pointMatrix = stretch.GetPointMatrix();
            // These are taken before the points move, so they sit in the old position that the
            // matrix starts from.
            labelCentres = LabelCentres(element);
            connectionPoints = AbsoluteConnectionPoints(element);
            follow = true;
        }
    }

    points[index].X += offset.X;
    points[index].Y += offset.Y;
    if (index == 0)
        for (std::size_t i = 1; i < points.size(); ++i) {
            points[i].X -= offset.X;
            points[i].Y -= offset.Y;
        }

    if (follow) {
        MoveLabels(element, labelCentres, pointMatrix);
        StoreConnectionPoints(element, connectionPoints, pointMatrix);
    }
}

} // namespace zor
