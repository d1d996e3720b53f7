/*
 * Moves one stored point of a polyline or arc geometry whose points are kept as the first absolute
 * and the rest relative to it. For a two-point line with labels or connection points, it first
 * captures their positions and builds a rotate, scale, rotate matrix about the fixed end. It then
 * moves the point and applies that matrix to the captured positions.
 */
#include "model/elements/ElementPointMove.h"

#include "model/elements/Element.h"
#include "model/elements/GeometryTransform.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <utility>

namespace zor {

void MoveElementPoint(TElement& element, int index, const TCADPoint& offset) {
    TGeometry* geometry = element.GetGeometry();
    auto* line = dynamic_cast<TPolyLineGeometry*>(geometry);
    // A polyline is tried first, then an arc; any other geometry leaves simple null.
    TSimpleGeometry* simple = line ? static_cast<TSimpleGeometry*>(line) : dynamic_cast<TArcGeometry*>(geometry);
    if (!simple || index < 0 || static_cast<std::size_t>(index) >= simple->GetPointArray().size())
        return;
    TCADArrayPoint& points = simple->GetPointArray();

    // A two-point line stretches and turns about its fixed end; what hangs on
    // it goes along. A line without length has no direction to turn from.
    bool follow = false;
    TCADMatrix pointMatrix;
    TCADArrayPoint labelCentres;
    TCADArrayPoint connectionPoints;
    if (line && points.size() == 2 &&
        (std::as_const(element).GetConnectionPoints().GetCount() > 0 ||
         std::as_const(element).GetLabels().Count() > 0)) {
        TCADArrayPoint absolute = points;
        // The matrix is built from absolute positions, not the relative stored ones.
        PointsToAbsolute(absolute);
        const TCADPoint fixed = absolute[1 - index];
        const TCADPoint from = absolute[index];
        const TCADPoint to = MakeCADPoint(from.X + offset.X, from.Y + offset.Y);
        const double length = PointDistance(from, fixed);
        if (length > 0) {
            TGeometryTransform stretch;
            // Turning by minus the old angle lays the line along the x axis, scaling x by new over
            // old length stretches it, and turning by the new angle aims it: a length-2 line
            // dragged to length 3 scales by 1.5.
            stretch.Rotate(false, -LineAngle(from, fixed), fixed.X, fixed.Y);
            stretch.Scale(PointDistance(to, fixed) / length, 1, fixed.X, fixed.Y);
            stretch.Rotate(false, LineAngle(to, fixed), fixed.X, fixed.Y);
            pointMatrix = stretch.GetPointMatrix();
            // Taken before the points move, so the matrix maps old positions onto new ones.
            labelCentres = LabelCentres(element);
            connectionPoints = AbsoluteConnectionPoints(element);
            follow = true;
        }
    }

    points[index].X += offset.X;
    points[index].Y += offset.Y;
    // Moving the first point moves the origin of the others, so they are pulled back by the
    // offset. With point 1 stored at (5,0) and point 0 at (0,0), dragging point 0 by (1,0) stores
    // point 1 as (4,0), still absolute (5,0).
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
