/*
 * Implements the copy, clone and stream steps shared by point-defined geometries, and each kind's
 * visitor dispatch; kinds with more fields build on these.
 */
#include "model/geometry/SimpleGeometry.h"

#include "model/geometry/GeometryVisitor.h"

#include <cmath>

namespace zor {

void TSimpleGeometry::Assign(const TGeometry& source) {
    points_ = GeometryCast<TSimpleGeometry>(source, *this).points_;
}

std::unique_ptr<TGeometry> TSimpleGeometry::DoClone() const {
    // NewGeometry gives the same class and the virtual Assign adds that kind's fields, so a cloned
    // text keeps its text.
    std::unique_ptr<TSimpleGeometry> copy = NewGeometry();
    copy->Assign(*this);
    return copy;
}

void TSimpleGeometry::DoSaveToStream(io::Stream& stream, int) const {
    WritePointArray(points_, stream);
}

void TSimpleGeometry::DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) {
    ReadPointArray(points_, stream);
    // The eight pad bytes some records carry after the points are read and dropped.
    if (context.HasPointPad()) {
        std::uint8_t pad[8];
        stream.ReadBuffer(pad, sizeof pad);
    }
}

void TPointGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitPoint(*this);
}

void TPolyLineGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitPolyLine(*this);
}

void TArrowHeadGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitPolyLine(*this);
    visitor.VisitArrowHead(*this);
}

void TPolygonGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitPolygon(*this);
}

void TRectangleGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitRectangle(*this);
}

void TCircleGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitCircle(*this);
}

double TCircleGeometry::GetRadius() const {
    // Point 1 is stored relative to the centre, so it is the radius vector itself: (3, 4) gives 5.
    // Z is ignored, and a missing point gives 0.
    const TCADPoint r = PointAt(1);
    return std::sqrt(r.X * r.X + r.Y * r.Y);
}

void TArcGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitArc(*this);
}

void TEllipseGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitEllipse(*this);
}

void TEllipticArcGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitEllipticArc(*this);
}

} // namespace zor
