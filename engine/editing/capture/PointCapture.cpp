/*
 * Visitor for a point probe. SetElement builds the catch square around the probe point and, in
 * connection-points-first mode, tries the connection points first. Otherwise the geometry
 * dispatches to the Visit method for its kind. In whole-element mode a Visit method only reports
 * contact through Touch. Otherwise it reports a part: vertices of points, lines and arcs, or a
 * corner or side middle of the extent through RectangleRule, or of a two-point edge through
 * EdgeRule. Each Visit method returns at once when a hit exists, so the first hit stands.
 */
#include "editing/capture/PointCapture.h"

#include "editing/capture/GeometryPoints.h"
#include "editing/capture/ResizeCursor.h"
#include "model/elements/Element.h"
#include "model/elements/ElementRange.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"

#include <optional>

namespace zor {

namespace {

// Which of A, B and the middle of A-B lies nearest to P, within the catch
// distance: kind 1 for an end (at the start or not), 3 for the middle.
struct TNearest {
    std::uint8_t kind;
    bool atStart;
    TCADPoint point;
};

// For a=(0,0), b=(10,0), p=(4,1) and aperture 2: da≈4.12, db≈6.08, the middle m is (5,0) and
// dm≈1.41, so the middle wins as kind 3. Ties go to A, then B.
std::optional<TNearest> NearestOnSegment(const TCADPoint& a, const TCADPoint& b, const TCADPoint& p, double aperture) {
    const TCADPoint m = MidPoint(a, b);
    const double da = PointDistance(p, a);
    const double db = PointDistance(p, b);
    const double dm = PointDistance(p, m);
    if (std::min({da, db, dm}) > aperture)
        return std::nullopt;
    if (da <= db && da <= dm)
        return TNearest{ckVertex, true, a};
    if (db <= dm)
        return TNearest{ckVertex, false, b};
    return TNearest{ckSide, false, m};
}

} // namespace

void TPointCapture::SetProbe(const TGeometry* probe) {
    TCaptureVisitor::SetProbe(probe);
    // A point probe also moves the probe point to its first point.
    if (const auto* point = dynamic_cast<const TPointGeometry*>(probe); point && point->HasPoints(1))
        probePoint_ = point->GetFirstPoint();
}

bool TPointCapture::Meets(const TCADPoint& a, const TCADPoint& b) const {
    // A segment counts when it lies inside the square or crosses its border.
    return SegmentInCADRect(probeBox_, a, b) || SegmentCrossesRectBorder(probeBox_, a, b);
}

void TPointCapture::Touch() {
    Report(ckNothing, probePoint_, -1, crDefault, probePoint_);
}

void TPointCapture::SetElement(TElement& element) {
    Begin(element);
    // The square is rebuilt for each element because the aperture or probe point may have changed
    // since the last call.
    probeBox_ = SquareAroundPoint(probePoint_, aperture_);
    // In whole-element mode the catch square around the probe point is the
    // element box: an element beside it, members and all, is not hit.
    if (Whole() && !CADRectsOverlap(element.GetRect(), probeBox_))
        return;
    // A connection point hit skips the geometry, End and the members entirely.
    if (mode_ == cmConnectionPointsFirst && TestConnectionPoints(element))
        return;
    // In precise connectors-only mode a non-connector's own geometry is skipped, but its members
    // are still tried.
    if (TGeometry* geometry = element.GetGeometry();
        geometry && !(mode_ == cmPrecise && connectorsOnly_ && element.GetKind() != etConnector))
        geometry->Accept(*this);
    End();
    TryMembers(element);
}

bool TPointCapture::TestConnectionPoints(const TElement& element) {
    const TCADArrayPoint& points = element.GetConnectionPoints().GetPointArray();
    if (points.empty())
        return false;
    const TCADPoint centre = element.GetCenter();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TCADPoint world = MakeCADPoint(points[i].X + centre.X, points[i].Y + centre.Y);
        if (PointStrictlyInRect(world, probeBox_)) {
            Report(ckConnectionPoint, world, static_cast<std::int32_t>(i), crDefault, world);
            // The geometry is cleared because a connection point is not a part of the element's
            // geometry.
            MutableResult().Geometry = nullptr;
            return true;
        }
    }
    return false;
}

void TPointCapture::VisitPoint(TPointGeometry& geometry) {
    if (Hit() || !geometry.HasPoints(1))
        return;
    const TCADPoint p = geometry.GetFirstPoint();
    if (!PointStrictlyInRect(p, probeBox_))
        return;
    if (Whole())
        Touch();
    else
        Report(ckVertex, p, 0, crSizeNESW, p);
}

void TPointCapture::VisitPolyLine(TPolyLineGeometry& geometry) {
    if (Hit() || !geometry.HasPoints(1))
        return;
    const TCADArrayPoint points = AbsolutePoints(geometry);
    if (Whole()) {
        // A line meets the square when it crosses its border or lies inside.
        int index = 0;
        // A line lying wholly inside crosses no border, so its first point being inside covers
        // that case.
        if (PolyLineCrossesRect(probeBox_, points, index) || PointStrictlyInRect(points.front(), probeBox_))
            Touch();
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        if (PointStrictlyInRect(points[i], probeBox_)) {
            // The anchor is the previous vertex. Vertex 0 takes vertex 1 instead, and a one-point
            // line anchors on itself.
            const TCADPoint& anchor = i > 0 ? points[i - 1] : points[points.size() > 1 ? 1 : 0];
            Report(ckVertex, points[i], static_cast<std::int32_t>(i), crSizeNESW, anchor);
            return;
        }
    // Segments are only caught when testing connectors.
    if (!connectorsOnly_)
        return;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TCADPoint& a = points[i - 1];
        const TCADPoint& b = points[i];
        if (!Meets(a, b))
            continue;
        int position = 0;
        TCADPoint foot = ProjectPointOnLine(a, b, probePoint_, position);
        // When ProjectPointOnLine reports position 1 the foot becomes a, and when it reports -1
        // the foot becomes b. The segment's index is that of its end vertex, and a segment with
        // equal x at both ends gets the horizontal split cursor.
        if (position == 1)
            foot = a;
        else if (position == -1)
            foot = b;
        Report(ckSegment, foot, static_cast<std::int32_t>(i), SameValue(a.X, b.X) ? crHSplit : crVSplit, b);
        return;
    }
}

void TPointCapture::VisitRectangle(TRectangleGeometry& geometry) {
    if (Hit() || !geometry.HasPoints(3))
        return;
    const TCADArrayPoint corners = AbsoluteCorners(geometry);
    if (Whole()) {
        if (RectOverlapsPolygon(probeBox_, corners))
            Touch();
        return;
    }
    // The hit is sought on the bounds of the corners, not on the corners themselves.
    RectangleRule(PointsBounds(corners));
}

void TPointCapture::VisitPolygon(TPolygonGeometry& geometry) {
    if (Hit() || !geometry.HasPoints(1))
        return;
    const TCADArrayPoint points = AbsolutePoints(geometry);
    if (Whole()) {
        if (RectOverlapsPolygon(probeBox_, points))
            Touch();
        return;
    }
    // Three or more points use the bounding box, while a two-point polygon is treated as a single
    // edge.
    if (points.size() > 2)
        RectangleRule(PointsBounds(points));
    else
        EdgeRule(points);
}

void TPointCapture::VisitCircle(TCircleGeometry& geometry) {
    if (Hit() || !geometry.HasPoints(2))
        return;
    const TCADPoint c = geometry.GetCenter();
    const double r = geometry.GetRadius();
    if (Whole()) {
        // Contact means the probe point is closer to the centre than the radius plus the catch
        // distance.
        if (PointDistance(probePoint_, c) < r + aperture_)
            Touch();
        return;
    }
    // The circle's square extent has its top at c.Y + r, since y grows upward.
    RectangleRule(MakeCADRect(c.X - r, c.Y + r, c.X + r, c.Y - r));
}

void TPointCapture::VisitGeometries(TGeometries& geometry) {
    if (Hit())
        return;
    if (Whole()) {
        // In whole-element mode the member geometries are tried in turn until one hits.
        for (int i = 0; i < geometry.GetCount() && !Hit(); ++i)
            geometry.GetItem(i).Accept(*this);
        return;
    }
    // Otherwise the group's combined extent is used as one rectangle.
    TElementRange range;
    geometry.Accept(range);
    RectangleRule(range.GetRange());
}

void TPointCapture::VisitArc(TArcGeometry& geometry) {
    if (Hit())
        return;
    if (Whole()) {
        TCaptureVisitor::VisitArc(geometry);
        return;
    }
    const TCADArrayPoint points = AbsolutePoints(geometry);
    // At most the first three points are looked at.
    for (std::size_t i = 0; i < points.size() && i < 3; ++i)
        if (PointStrictlyInRect(points[i], probeBox_)) {
            Report(ckVertex, points[i], static_cast<std::int32_t>(i), crSizeAll, points[i]);
            return;
        }
}

void TPointCapture::RectangleRule(const TCADRect& extent) {
    TCADArrayPoint corners;
    CADRectCorners(extent, corners);
    const TGeometry* own = CurrentElement() ? CurrentElement()->GetGeometry() : nullptr;
    // The extent's own centre: a polygon's point 0 is a vertex, and a grip
    // reflected through it would move the far sides as well.
    const TCADPoint centre = CADRectCenter(extent);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // The index wraps so that the last corner joins the first and the outline closes.
        const std::size_t next = (i + 1) % corners.size();
        if (!Meets(corners[i], corners[next]))
            continue;
        const std::optional<TNearest> nearest = NearestOnSegment(corners[i], corners[next], probePoint_, aperture_);
        if (!nearest)
            continue;
        const std::uint8_t kind = nearest->kind == ckVertex ? ckCorner : ckSide;
        // A corner at the segment's start gets i. The end corner and the side middle both get
        // next, so the middle of side 0–1 is index 1.
        const std::size_t index = nearest->kind == ckVertex && nearest->atStart ? i : next;
        Report(kind, nearest->point, static_cast<std::int32_t>(index), ResizeCursor(own, kind, nearest->point, centre),
               MirrorPoint(nearest->point, centre));
        return;
    }
}

void TPointCapture::EdgeRule(const TCADArrayPoint& polygon) {
    if (polygon.size() < 2 || !Meets(polygon[0], polygon[1]))
        return;
    // An edge met without an end or its middle in reach is no hit.
    const std::optional<TNearest> nearest = NearestOnSegment(polygon[0], polygon[1], probePoint_, aperture_);
    if (!nearest)
        return;
    // Index 1 is used only when end B is nearest. End A and the middle both use 0.
    const std::int32_t index = nearest->kind == ckVertex && !nearest->atStart ? 1 : 0;
    // A vertex anchors on the edge's other end. The middle anchors on itself mirrored through
    // polygon[0].
    const TCADPoint anchor = nearest->kind == ckVertex ? polygon[1 - static_cast<std::size_t>(index)]
                                                       : MirrorPoint(nearest->point, polygon[0]);
    Report(nearest->kind, nearest->point, index,
           ResizeCursor(CurrentElement()->GetGeometry(), nearest->kind, nearest->point, polygon[0]), anchor);
}

} // namespace zor
