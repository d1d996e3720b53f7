#include "model/elements/ElementRange.h"

#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"

namespace zor {

void TElementRange::Unite(const TCADRect& rect) {
    if (IsCADRectEmpty(range_))
        range_ = rect;
    else
        UnionCADRect(range_, range_, rect);
}

void TElementRange::UnitePoints(const TCADArrayPoint& stored) {
    UnitePoints(stored.data(), stored.size());
}

// Extents are asked for all the time (painting, hit tests, exports): the
// points are made absolute one by one, with the same sums as the stored
// array turned absolute, instead of in a copy.
void TElementRange::UnitePoints(const TCADPoint* stored, std::size_t count) {
    if (count == 0) {
        Unite({});
        return;
    }
    const TCADPoint& first = stored[0];
    TCADRect r{first.X, first.Y, first.X, first.Y};
    for (std::size_t i = 1; i < count; ++i) {
        const double x = stored[i].X + first.X;
        const double y = stored[i].Y + first.Y;
        if (x < r.Left)
            r.Left = x;
        if (x > r.Right)
            r.Right = x;
        if (y < r.Bottom)
            r.Bottom = y;
        if (y > r.Top)
            r.Top = y;
    }
    Unite(r);
}

void TElementRange::VisitPoint(TPointGeometry& geometry) {
    const TCADPoint p = geometry.GetFirstPoint();
    Unite(CADRectFromPoints(p, p));
}

void TElementRange::VisitPolyLine(TPolyLineGeometry& geometry) {
    UnitePoints(geometry.GetPointArray());
}

void TElementRange::VisitPolygon(TPolygonGeometry& geometry) {
    UnitePoints(geometry.GetPointArray());
}

void TElementRange::VisitRectangle(TRectangleGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return;
    // The sums of PointAdd and PointSub, written here so that a parts list's
    // thousands of cells are measured without a call for each.
    const auto add = [](const TCADPoint& a, const TCADPoint& b) -> TCADPoint {
        return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
    };
    const auto sub = [](const TCADPoint& a, const TCADPoint& b) -> TCADPoint {
        return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
    };
    // The corners stored relative to the first, as a polygon of them holds them.
    const TCADArrayPoint& r = geometry.GetPointArray();
    const TCADPoint& c = r[0];
    TCADPoint corners[4] = {add(add(c, r[1]), r[2]), add(sub(c, r[1]), r[2]), sub(sub(c, r[1]), r[2]),
                            sub(add(c, r[1]), r[2])};
    for (std::size_t i = 1; i < 4; ++i) {
        corners[i].X -= corners[0].X;
        corners[i].Y -= corners[0].Y;
    }
    UnitePoints(corners, 4);
}

void TElementRange::VisitArc(TArcGeometry& geometry) {
    if (geometry.HasPoints(3))
        UnitePoints(ArcToPolyLineOuterPoints(geometry.GetPointArray(), kArcStepDegrees));
}

void TElementRange::VisitCircle(TCircleGeometry& geometry) {
    Unite(SquareAroundPoint(geometry.GetCenter(), geometry.GetRadius()));
}

} // namespace zor
