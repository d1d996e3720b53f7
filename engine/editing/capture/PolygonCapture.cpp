/*
 * Tests each element's geometry against the probe outline set up by SetProbe. Rectangles and
 * polygons are tested as polygons, circles as a ring of points, and points and polylines directly.
 * Without Inside, a geometry counts once it meets the outline; with Inside, it must lie wholly
 * within it, and a group of geometries only when every member does. A hit reports the whole
 * element with no part named, and visits skip their tests once Hit is true. SetProbe must come
 * before SetElement, because an outline of fewer than three points stops the test.
 */
#include "editing/capture/PolygonCapture.h"

#include "editing/capture/GeometryPoints.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"

#include <numbers>

namespace zor {

namespace {

// A circle becomes a ring with a point every 18 degrees: 360 / 18 gives 20 points.
constexpr int kCircleStepDegrees = 18;

} // namespace

void TPolygonCapture::SetProbe(const TGeometry* probe) {
    TCaptureVisitor::SetProbe(probe);
    polygon_.clear();
    // A rectangle needs its three defining points before its corners can be found; any other probe
    // leaves the outline empty, so SetElement tests nothing.
    if (const auto* rectangle = dynamic_cast<const TRectangleGeometry*>(probe); rectangle && rectangle->HasPoints(3))
        polygon_ = AbsoluteCorners(*rectangle);
    else if (const auto* polygon = dynamic_cast<const TPolygonGeometry*>(probe))
        polygon_ = AbsolutePoints(*polygon);
    // The bounds let VisitCircle skip circles far from the outline without building their ring.
    bounds_ = PointsBounds(polygon_);
}

void TPolygonCapture::Touch() {
    Report(ckNothing, {}, -1, crDefault, {});
}

void TPolygonCapture::SetElement(TElement& element) {
    Begin(element);
    // Fewer than three points enclose no area, so the element is begun but never visited.
    if (polygon_.size() < 3)
        return;
    if (TGeometry* geometry = element.GetGeometry())
        geometry->Accept(*this);
    End();
    TryMembers(element);
}

void TPolygonCapture::VisitPoint(TPointGeometry& geometry) {
    if (!Hit() && geometry.HasPoints(1) && PointInPolygon(polygon_, geometry.GetFirstPoint()))
        Touch();
}

void TPolygonCapture::VisitPolyLine(TPolyLineGeometry& geometry) {
    if (Hit() || !geometry.HasPoints(1))
        return;
    const TCADArrayPoint points = AbsolutePoints(geometry);
    // With Inside, every point of the line must lie within the outline; otherwise any crossing or
    // contained point is enough.
    if (inside_ ? PolyLineInPolygon(polygon_, points) : PolyLineIntersectsPolygon(polygon_, points))
        Touch();
}

void TPolygonCapture::TestPolygon(const TCADArrayPoint& points) {
    if (!Hit() && (inside_ ? PolygonInPolygon(polygon_, points) : PolygonsIntersect(polygon_, points)))
        Touch();
}

void TPolygonCapture::VisitRectangle(TRectangleGeometry& geometry) {
    if (!Hit() && geometry.HasPoints(3))
        TestPolygon(AbsoluteCorners(geometry));
}

void TPolygonCapture::VisitPolygon(TPolygonGeometry& geometry) {
    if (!Hit() && geometry.HasPoints(1))
        TestPolygon(AbsolutePoints(geometry));
}

void TPolygonCapture::VisitCircle(TCircleGeometry& geometry) {
    if (Hit() || !geometry.HasPoints(2))
        return;
    const TCADPoint c = geometry.GetCenter();
    const double r = geometry.GetRadius();
    // This is a quick rejection: a square of side 2r around the centre that misses the outline's
    // bounds cannot meet the outline.
    if (!CADRectsOverlap(SquareAroundPoint(c, r), bounds_))
        return;
    TCADArrayPoint ring;
    for (int degrees = 0; degrees < 360; degrees += kCircleStepDegrees)
        ring.push_back(PolarPoint(c, r, degrees * std::numbers::pi / 180));
    TestPolygon(ring);
}

void TPolygonCapture::VisitGeometries(TGeometries& geometry) {
    if (Hit() || geometry.GetCount() == 0)
        return;
    if (!inside_) {
        for (int i = 0; i < geometry.GetCount() && !Hit(); ++i)
            geometry.GetItem(i).Accept(*this);
        return;
    }
    // Inside: every member geometry must be.
    for (int i = 0; i < geometry.GetCount(); ++i) {
        // Each member gets its own visitor sharing the outline, so one member's hit does not mark
        // the whole element as hit; the first member not inside ends the test with no hit.
        TPolygonCapture child;
        child.SetInside(true);
        child.polygon_ = polygon_;
        child.bounds_ = bounds_;
        child.Begin(*CurrentElement());
        geometry.GetItem(i).Accept(child);
        if (!child.Hit())
            return;
    }
    // This is reached only when every member hit, because an empty group returned earlier.
    Touch();
}

} // namespace zor
