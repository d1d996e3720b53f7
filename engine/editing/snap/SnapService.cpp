/*
 * Finds where a world point, or a set of elements being moved, should land. SnapPoint gathers at
 * most one candidate each from the ruler, grid and millimetre lattices through StepSnap, one free
 * connection point from a capture service, and at most one per nearby element through
 * SnapToElement, then picks one with Replaces. SnapToElement runs this class as a geometry
 * visitor: each Visit method reports outline, vertex and centre points through Offer, which
 * filters them by mode bit and world aperture into candidates_. SnapElements snaps probe points
 * through SnapPoint and shifts the offset by the correction of the snap chosen. The fields point_,
 * currentElement_, searchBox_, candidates_ and apertureWorld_ carry one snap at a time, and
 * UpdateApertures must run before Offer reads the world apertures.
 */
#include "editing/snap/SnapService.h"

#include "editing/capture/CADCaptureService.h"
#include "editing/capture/CaptureView.h"
#include "editing/capture/GeometryPoints.h"
#include "editing/snap/StepSnap.h"
#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"
#include "model/math/CADMath.h"
#include "model/math/CurveMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zor {

namespace {

// A full turn in radians, used by OnArc to fold angle differences into [0, 2π).
constexpr double kTwoPi = 2 * std::numbers::pi;

// Within a kind the nearer candidate wins, across kinds the farther one: the
// order in which candidates come decides between equals.
bool Replaces(const TSnapedRecord& later, const TSnapedRecord& choice) {
    // Ties keep the earlier candidate: within a kind the later one must be strictly nearer, across
    // kinds strictly farther.
    return later.Kind == choice.Kind ? later.Distance < choice.Distance : later.Distance > choice.Distance;
}

// The same when moving elements, except that between two grid snaps a node
// beats a line at any distance.
bool ReplacesWhileMoving(const TSnapedRecord& later, const TSnapedRecord& choice) {
    // Index 1 marks a lattice node and 0 a lattice line, so a node found by any probe beats a line
    // even when the line is nearer, and a line never replaces a node.
    if (later.Kind == skGrid && choice.Kind == skGrid) {
        if (later.Index == choice.Index)
            return later.Distance < choice.Distance;
        return later.Index == 1 && choice.Index == 0;
    }
    return Replaces(later, choice);
}

// Whether the angle lies on the arc that runs from start through mid to end.
bool SamePlace(const TCADPoint& a, const TCADPoint& b) {
    return SameValue(a.X, b.X) && SameValue(a.Y, b.Y);
}

bool OnArc(double angle, double start, double mid, double end) {
    // sweep is how far an angle lies past start in increasing angle. fmod keeps the sign of a
    // negative difference, so a full turn is added and the result folded again to land in [0, 2π).
    const auto sweep = [start](double a) { return std::fmod(std::fmod(a - start, kTwoPi) + kTwoPi, kTwoPi); };
    // The arc runs in increasing angle when mid comes before end; otherwise it runs the other way
    // and covers every sweep from end's up to the full turn. Example with start 0 and end π/2: for
    // mid π/4 the angle π is off the arc, for mid π it is on.
    const bool counterClockwise = sweep(mid) <= sweep(end);
    return counterClockwise ? sweep(angle) <= sweep(end) : sweep(angle) >= sweep(end);
}

} // namespace

TSnapService::TSnapService(const ICaptureView& view) : view_(view) {}

// Pixels are stored unchecked; they reach world length only at the next UpdateApertures.
void TSnapService::SetAperture(int kind, int pixels) {
    if (kind >= 0 && kind < kSnapKinds)
        apertures_[static_cast<std::size_t>(kind)] = pixels;
}

// SnapPoint and SnapToElement call this first, because the view's scale may have changed since the
// last snap.
void TSnapService::UpdateApertures() {
    for (std::size_t i = 0; i < apertures_.size(); ++i)
        apertureWorld_[i] = view_.PixelsToWorld(apertures_[i]);
}

// Compares pixel apertures, not world ones. Only a strictly larger aperture moves the choice, so a
// tie keeps the lower kind, and 0 is returned when all are equal.
int TSnapService::LargestApertureKind() const {
    int largest = 0;
    for (int i = 1; i < kSnapKinds; ++i)
        if (apertures_[static_cast<std::size_t>(i)] > apertures_[static_cast<std::size_t>(largest)])
            largest = i;
    return largest;
}

void TSnapService::Offer(std::uint8_t kind, const TCADPoint& at, std::int32_t index) {
    // Kinds map to mode bits by position. Kind 6 has no bit, so On(0) is false and it is never
    // offered.
    static constexpr std::uint16_t kBits[kSnapKinds] = {smRuler,  smGrid, smGeometry,        smIntersection, smVertex,
                                                        smCenter, 0,      smConnectionPoint, smMillimetre};
    if (!On(kBits[kind]))
        return;
    // point_ and currentElement_ are the ones set by the SnapToElement call under way. A candidate
    // exactly at the aperture distance is still kept.
    const double distance = PointDistance(point_, at);
    if (distance > apertureWorld_[kind])
        return;
    TSnapedRecord candidate;
    candidate.Point = MakeCADPoint(at.X, at.Y);
    candidate.Kind = kind;
    candidate.Element = currentElement_;
    candidate.Geometry = currentElement_ ? currentElement_->GetGeometry() : nullptr;
    candidate.Index = index;
    candidate.Distance = distance;
    candidates_.push_back(candidate);
}

bool TSnapService::SnapToElement(TSnapedRecord& record, TElement& element, const TCADPoint& point) {
    // Every call, including the recursive ones for a group's members, resets the element, point
    // and candidate list, so a record from a member names that member.
    currentElement_ = &element;
    point_ = point;
    UpdateApertures();
    // Edges are examined only where they meet this square, which is sized by the connection-point
    // aperture rather than the outline one.
    searchBox_ = SquareAroundPoint(point, apertureWorld_[skConnectionPoint]);
    candidates_.clear();
    // An element with geometry snaps on that geometry alone; its children are consulted only when
    // it has none.
    if (TGeometry* geometry = element.GetGeometry()) {
        if (geometry->GeometryType() != gtTextGeometry)
            geometry->Accept(*this);
    } else {
        for (TElement* child : element.GetChildren().Items())
            if (SnapToElement(record, *child, point))
                return true;
        return false;
    }
    if (candidates_.empty())
        return false;
    // Unlike SnapPoint, kinds do not matter here: the nearest candidate wins, and the first of
    // equal ones.
    const TSnapedRecord* best = &candidates_.front();
    for (const TSnapedRecord& candidate : candidates_)
        if (candidate.Distance < best->Distance)
            best = &candidate;
    record = *best;
    return true;
}

bool TSnapService::SnapPoint(TSnapedRecord& record, const TCADPoint& point) {
    UpdateApertures();
    std::vector<TSnapedRecord> found;
    const auto add = [&found](const std::optional<TSnapedRecord>& candidate) {
        if (candidate)
            found.push_back(*candidate);
    };
    if (On(smRuler))
        add(StepSnap(point, view_.RulerStep(), apertureWorld_[skRuler], skRuler));
    if (On(smGrid))
        add(StepSnap(point, view_.GridStep(), apertureWorld_[skGrid], skGrid));
    if (On(smConnectionPoint)) {
        TCADCaptureService capture;
        capture.SetCollectAll(true);
        // This service is given the aperture in pixels, not the world length that Offer uses.
        capture.SetAperture(apertures_[skConnectionPoint]);
        TCapturedElement hit;
        if (capture.CapturePoint(point, view_, &hit)) {
            TSnapedRecord candidate;
            candidate.Point = hit.Point;
            candidate.Kind = skConnectionPoint;
            candidate.Element = hit.Element;
            candidate.Geometry = hit.Geometry;
            candidate.Index = hit.Index;
            candidate.Distance = PointDistance(point, hit.Point);
            found.push_back(candidate);
        }
    }
    // A lattice of step 1 in world units, caught within the millimetre aperture.
    if (On(smMillimetre))
        add(StepSnap(point, 1, apertureWorld_[skMillimetre], skMillimetre));
    // Without outline, vertex or centre snapping no element has a candidate.
    if (On(smGeometry | smVertex | smCenter)) {
        TCADCaptureService capture;
        capture.SetCollectAll(true);
        // Captures with the largest pixel aperture of any kind; LimitToReach then bounds the
        // search in world length.
        capture.SetAperture(apertures_[static_cast<std::size_t>(LargestApertureKind())]);
        // Only elements within the reach of an outline, vertex or centre
        // snap, or of the search box, can give a candidate.
        const double reach = std::max({apertureWorld_[skOutline], apertureWorld_[skVertex], apertureWorld_[skCentre],
                                       apertureWorld_[skConnectionPoint]});
        capture.LimitToReach(SquareAroundPoint(point, reach));
        TPointGeometry probe;
        probe.SetPointArray({point});
        std::vector<TElement*> elements;
        capture.CaptureElements(&probe, view_, nullptr, elements);
        // Each element adds at most one candidate, its own nearest.
        for (TElement* element : elements) {
            TSnapedRecord candidate;
            if (SnapToElement(candidate, *element, point))
                found.push_back(candidate);
        }
    }
    if (found.empty())
        return false;
    // Candidates arrive as ruler, grid, connection point, millimetre, then element candidates, and
    // the outcome depends on that order. Example: ruler 0.9, grid 0.5, ruler 0.3 ends on ruler
    // 0.3, because the grid is not farther than 0.9 but the second ruler is nearer than the first.
    const TSnapedRecord* choice = &found.front();
    for (const TSnapedRecord& candidate : found)
        if (Replaces(candidate, *choice))
            choice = &candidate;
    record = *choice;
    return true;
}

bool TSnapService::SnapElements(TSnapedRecord& record, TCADPoint& offset, const std::vector<TElement*>& elements,
                                const TCADRect* measured) {
    // A caller-measured extent is used as given; otherwise it is the union of the elements' rects,
    // seeded from the first element.
    TCADRect extent = measured ? *measured : TCADRect{};
    TCADArrayPoint probes;
    // A centre is measured only for an element with ports: a group of
    // many members would measure each.
    const auto addPorts = [&](const TElement& element) {
        // Ports are stored relative to the element's centre, as the sum below shows, so each probe
        // lies where the port will be after the move by offset.
        const TCADArrayPoint& ports = element.GetConnectionPoints().GetPointArray();
        if (ports.empty())
            return;
        const TCADPoint centre = element.GetCenter();
        for (const TCADPoint& p : ports)
            probes.push_back(MakeCADPoint(p.X + centre.X + offset.X, p.Y + centre.Y + offset.Y));
    };
    // Only the ports of an element and of its direct children are probed, not those of deeper
    // members.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TElement& element = *elements[i];
        if (!measured) {
            const TCADRect r = element.GetRect();
            if (i == 0)
                extent = r;
            else
                UnionCADRect(extent, extent, r);
        }
        addPorts(element);
        for (const TElement* child : element.GetChildren().Items())
            addPorts(*child);
    }
    // Shifted so that its corners lie where the extent will be after the move.
    OffsetCADRect(&extent, offset.X, offset.Y);
    // The corners are probed only when no element or direct child has a port.
    if (probes.empty())
        probes = {MakeCADPoint(extent.Left, extent.Top), MakeCADPoint(extent.Right, extent.Top),
                  MakeCADPoint(extent.Right, extent.Bottom), MakeCADPoint(extent.Left, extent.Bottom)};

    std::optional<TSnapedRecord> choice;
    TCADPoint correction{};
    // Each probe is snapped on its own. Example: with offset (10, 0), a probe at (12.3, 4) that
    // snaps to a node at (12, 4) gives the correction (-0.3, 0), and the offset becomes (9.7, 0)
    // if this snap is chosen.
    for (const TCADPoint& probe : probes) {
        TSnapedRecord snapped;
        if (!SnapPoint(snapped, probe))
            continue;
        // The first probe that snaps is taken; a later probe replaces it only by
        // ReplacesWhileMoving.
        if (!choice || ReplacesWhileMoving(snapped, *choice)) {
            choice = snapped;
            correction = MakeCADPoint(snapped.Point.X - probe.X, snapped.Point.Y - probe.Y);
        }
    }
    if (!choice)
        return false;
    offset.X += correction.X;
    offset.Y += correction.Y;
    record = *choice;
    return true;
}

void TSnapService::VisitPoint(TPointGeometry& geometry) {
    // A point offers itself twice: as outline with no index, and as vertex 0.
    if (!geometry.HasPoints(1))
        return;
    const TCADPoint p = geometry.GetFirstPoint();
    Offer(skOutline, p, -1);
    Offer(skVertex, p, 0);
}

void TSnapService::SnapToEdges(const TCADArrayPoint& points, bool closed) {
    // An open chain of n points has n-1 edges and a closed one n, the last wrapping back to point
    // 0. The size check in the loop stops before any edge is read when there are fewer than two
    // points, including when size() - 1 wraps for an empty list.
    const std::size_t edges = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < edges && points.size() > 1; ++i) {
        const std::size_t j = (i + 1) % points.size();
        const TCADPoint& a = points[i];
        const TCADPoint& b = points[j];
        // Edges that neither lie inside the search box nor cross its border are skipped.
        if (!SegmentInCADRect(searchBox_, a, b) && !SegmentCrossesRectBorder(searchBox_, a, b))
            continue;
        int position = 0;
        TCADPoint foot = ProjectPointOnLine(a, b, point_, position);
        std::int32_t index = -1;
        // On an open chain a projection reported at position 1 is moved to a, and one at -1 to b,
        // and the outline point then carries that vertex's index. Inside the edge, and on every
        // closed edge, it has index -1.
        if (!closed && position == 1) {
            foot = a;
            index = static_cast<std::int32_t>(i);
        } else if (!closed && position == -1) {
            foot = b;
            index = static_cast<std::int32_t>(j);
        }
        Offer(skOutline, foot, index);
        // On equal distances the vertex offered is a.
        const bool nearerA = PointDistance(point_, a) <= PointDistance(point_, b);
        Offer(skVertex, nearerA ? a : b, static_cast<std::int32_t>(nearerA ? i : j));
        // Only the first edge that meets the search box gives candidates.
        return;
    }
}

void TSnapService::VisitPolyLine(TPolyLineGeometry& geometry) {
    if (geometry.HasPoints(1))
        SnapToEdges(AbsolutePoints(geometry), false);
}

void TSnapService::VisitPolygon(TPolygonGeometry& geometry) {
    if (geometry.HasPoints(1))
        SnapToEdges(AbsolutePoints(geometry), true);
}

void TSnapService::VisitRectangle(TRectangleGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return;
    const TCADArrayPoint corners = AbsoluteCorners(geometry);
    SnapToEdges(corners, true);
}

void TSnapService::VisitCircle(TCircleGeometry& geometry) {
    if (!geometry.HasPoints(2))
        return;
    const TCADPoint c = geometry.GetCenter();
    const double r = geometry.GetRadius();
    // At the centre the direction to the cursor is undefined, so no outline point is offered
    // there.
    if (!SamePlace(c, point_))
        Offer(skOutline, PointTowards(c, point_, r), -1);
    // The four axis points count as vertices, without an index.
    for (const TCADPoint& v : {MakeCADPoint(c.X + r, c.Y), MakeCADPoint(c.X - r, c.Y), MakeCADPoint(c.X, c.Y + r),
                               MakeCADPoint(c.X, c.Y - r)})
        Offer(skVertex, v, -1);
    Offer(skCentre, c, -1);
}

void TSnapService::VisitArc(TArcGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return;
    const TCADArrayPoint points = AbsolutePoints(geometry);
    TCircleThrough3 circle;
    // When no circle passes through the three points, neither an outline point nor a centre is
    // offered, but the two ends still are.
    if (CircleFrom3Points(points[0], points[1], points[2], circle)) {
        if (!SamePlace(circle.Center, point_) &&
            OnArc(PointAngle(circle.Center, point_), circle.StartAngle, circle.MidAngle, circle.EndAngle))
            Offer(skOutline, PointTowards(circle.Center, point_, circle.Radius), -1);
        Offer(skCentre, circle.Center, -1);
    }
    // The ends carry their point indices 0 and 2; the middle point is never a vertex.
    Offer(skVertex, points[0], 0);
    Offer(skVertex, points[2], 2);
}

void TSnapService::VisitEllipse(TEllipseGeometry& geometry) {
    if (!geometry.HasPoints(3))
        return;
    const TCADArrayPoint points = AbsolutePoints(geometry);
    // points[0] is the centre, offered below; an ellipse offers no vertex.
    Offer(skOutline, NearestPointOnEllipse(points[0], points[1], points[2], point_), -1);
    Offer(skCentre, points[0], -1);
}

void TSnapService::VisitEllipticArc(TEllipticArcGeometry& geometry) {
    if (!geometry.HasPoints(5))
        return;
    const TCADArrayPoint points = AbsolutePoints(geometry);
    // Points 3 and 4 are the ends, offered as vertices with their own indices. They are passed to
    // NearestPointOnEllipticArc as 4, then 3.
    Offer(skOutline, NearestPointOnEllipticArc(points[0], points[1], points[2], point_, points[4], points[3]), -1);
    Offer(skVertex, points[3], 3);
    Offer(skVertex, points[4], 4);
    Offer(skCentre, points[0], -1);
}

} // namespace zor
