/*
 * Gives TGeometryVisitor its default walk. Collections and style geometries pass the visitor on to
 * their contents. Arcs, ellipses and elliptic arcs are turned into temporary polylines or polygons
 * and visited as those, so a visitor that handles only straight shapes still reaches curves. Arrow
 * heads get no default visit.
 */
#include "model/geometry/GeometryVisitor.h"

#include "model/geometry/CADGeometries.h"
#include "model/math/CADGeometryFunction.h"

namespace zor {

namespace {

constexpr int kEllipseSteps = 80;

// Shapes short of their points (damaged records) have no approximation.
template <class Shape, class Source, class Convert>
void AcceptApproximation(const Source& source, std::size_t required, Convert convert, TGeometryVisitor& visitor) {
    // With too few points, nothing is visited, rather than converting a partial shape.
    if (!source.HasPoints(required))
        return;
    // The temporary shape lives only for this one visit.
    Shape shape;
    shape.SetPointArray(convert(source.GetPointArray()));
    shape.Accept(visitor);
}

} // namespace

void TGeometryVisitor::VisitGeometries(TGeometries& geometry) {
    // Children are visited in list order.
    for (int i = 0; i < geometry.GetCount(); ++i)
        geometry.GetItem(i).Accept(*this);
}

void TGeometryVisitor::VisitStyleGeometry(TStyleGeometry& geometry) {
    // A style geometry without an inner geometry visits nothing.
    if (TGeometry* inner = geometry.GetGeometry())
        inner->Accept(*this);
}

void TGeometryVisitor::VisitArc(TArcGeometry& geometry) {
    AcceptApproximation<TPolyLineGeometry>(
        geometry, 3, [](const TCADArrayPoint& p) { return ArcToPolyLine(p, kArcStepDegrees); }, *this);
}

void TGeometryVisitor::VisitEllipse(TEllipseGeometry& geometry) {
    // An ellipse needs three points and is visited as a polygon, with kEllipseSteps passed to the
    // conversion.
    AcceptApproximation<TPolygonGeometry>(
        geometry, 3, [](const TCADArrayPoint& p) { return EllipseToPolygon(p, kEllipseSteps); }, *this);
}

void TGeometryVisitor::VisitEllipticArc(TEllipticArcGeometry& geometry) {
    // An elliptic arc needs five points and is visited as a polyline.
    AcceptApproximation<TPolyLineGeometry>(
        geometry, 5, [](const TCADArrayPoint& p) { return EllipticArcToPolyLine(p, kEllipseSteps); }, *this);
}

void TGeometryVisitor::VisitArrowHead(TArrowHeadGeometry&) {}

} // namespace zor
