/*
 * Records moves, turns, scales and mirrors as matrix operations and turns them into geometry and
 * element changes. Turns, scales and mirrors are each recorded between a move to their pivot and a
 * move back. Compose multiplies the chosen kinds, in recording order and under the lock switches,
 * into a point matrix and a vector matrix. Visits then apply whatever matrices are current, so
 * operations must be composed or set before geometry is touched. TransformElementAt snapshots
 * label centres and absolute connection points first, then changes the geometry, labels, sockets
 * and children, and finally stores the connection points back.
 */
#include "model/elements/GeometryTransform.h"

#include "model/elements/Element.h"
#include "model/geometry/CADGeometries.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace zor {

namespace {

// sin and cos of right angles come out as 1e-16 or so instead of 0; exact
// zeros keep turned horizontal and vertical lines exactly so.
double SnapNearZero(double value) {
    // Example: cos(pi/2) comes out near 6e-17 and becomes 0; any value of 1e-15 or more is kept.
    return std::fabs(value) < 1e-15 ? 0.0 : value;
}

// Only entries [0..1][0..1] are snapped; the rest of RotateMatrix's result is kept as is.
TCADMatrix TurnMatrix(double angle) {
    TCADMatrix m = RotateMatrix(angle);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            m.M[i][j] = SnapNearZero(m.M[i][j]);
    return m;
}

} // namespace

// Reset leaves no operations and both composed matrices at the identity.
TGeometryTransform::TGeometryTransform() {
    Reset();
}

void TGeometryTransform::Reset() {
    operations_.clear();
    pointMatrix_ = IdentityMatrix();
    vectorMatrix_ = IdentityMatrix();
}

// Nothing is composed here: the composed matrices stay as they were until Compose or a setter
// changes them.
void TGeometryTransform::Record(TMatrixType type, const TCADMatrix& pointMatrix, const TCADMatrix& vectorMatrix) {
    operations_.push_back({type, pointMatrix, vectorMatrix});
}

// The vector matrix is the identity, so a move shifts only absolute points. Relative vectors, such
// as a polyline's later points, stay the same.
void TGeometryTransform::Translate(double dx, double dy) {
    Record(mtMove, TranslateMatrix(dx, dy, 0), IdentityMatrix());
}

void TGeometryTransform::Rotate(bool inDegrees, double angle, double cx, double cy) {
    // Whole turns are dropped while still in degrees, where that is exact.
    const double radians = inDegrees ? std::fmod(angle, 360.0) * std::numbers::pi / 180.0 : angle;
    const TCADMatrix turn = TurnMatrix(radians);
    // With the pivot moves, turning (2,0) by 90 degrees about (1,0) goes (1,0), then (0,1), then
    // (1,1).
    Translate(-cx, -cy);
    Record(mtRotate, turn, turn);
    Translate(cx, cy);
}

void TGeometryTransform::Scale(double sx, double sy, double cx, double cy) {
    const TCADMatrix scale = ScaleMatrix(sx, sy);
    Translate(-cx, -cy);
    Record(mtScale, scale, scale);
    Translate(cx, cy);
}

// When both flags are zero, an identity mirror is still recorded and has no effect.
void TGeometryTransform::Mirror(double cx, double cy, double horizontal, double vertical) {
    TCADMatrix mirror = IdentityMatrix();
    if (vertical != 0)
        mirror = ScaleMatrix(1, -1);
    else if (horizontal != 0)
        mirror = ScaleMatrix(-1, 1);
    Translate(-cx, -cy);
    Record(mtMirror, mirror, mirror);
    Translate(cx, cy);
}

// Locks edit copies, so the recorded operations are unchanged and locks may be switched between
// composes. Leaving out mtScale still keeps the pivot moves around each scale, and these cancel
// out.
void TGeometryTransform::ComposeInto(TMatrixTypes kinds, TCADMatrix& pointMatrix, TCADMatrix& vectorMatrix) const {
    pointMatrix = IdentityMatrix();
    vectorMatrix = IdentityMatrix();
    for (const TOperation& operation : operations_) {
        if ((kinds & MatrixTypeBit(operation.type)) == 0)
            continue;
        TCADMatrix p = operation.pointMatrix;
        TCADMatrix v = operation.vectorMatrix;
        // A move's vector matrix has no translation, so zeroing it there changes nothing.
        if (operation.type == mtMove) {
            if (lockMoveX_)
                p.M[3][0] = v.M[3][0] = 0;
            if (lockMoveY_)
                p.M[3][1] = v.M[3][1] = 0;
        } else if (operation.type == mtScale) {
            if (lockScaleX_)
                p.M[0][0] = v.M[0][0] = 1;
            if (lockScaleY_)
                p.M[1][1] = v.M[1][1] = 1;
        }
        // The running product stays on the left, so operations compose in the order they were
        // recorded.
        pointMatrix = MatrixMultiply(pointMatrix, p);
        vectorMatrix = MatrixMultiply(vectorMatrix, v);
    }
}

void TGeometryTransform::Compose(TMatrixTypes kinds) {
    ComposeInto(kinds, pointMatrix_, vectorMatrix_);
}

// Recomposes on every call, so matrices set directly or inverted are overwritten. PointMatrix does
// not recompose.
const TCADMatrix& TGeometryTransform::GetPointMatrix() {
    Compose(kAllMatrixTypes);
    return pointMatrix_;
}

const TCADMatrix& TGeometryTransform::GetVectorMatrix() {
    Compose(kAllMatrixTypes);
    return vectorMatrix_;
}

void TGeometryTransform::TransformGeometry(TGeometry* geometry) {
    if (geometry)
        geometry->Accept(*this);
}

// Example: a polyline stored as (10,10),(5,0) and moved by (3,0) becomes (13,10),(5,0).
void TGeometryTransform::MapStoredPoints(TSimpleGeometry& geometry) const {
    TCADArrayPoint& points = geometry.GetPointArray();
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = TransformPoint(points[i], i == 0 ? pointMatrix_ : vectorMatrix_);
}

void TGeometryTransform::VisitPoint(TPointGeometry& geometry) {
    MapStoredPoints(geometry);
}

void TGeometryTransform::VisitPolyLine(TPolyLineGeometry& geometry) {
    MapStoredPoints(geometry);
}

void TGeometryTransform::VisitRectangle(TRectangleGeometry& geometry) {
    MapStoredPoints(geometry);
}

void TGeometryTransform::VisitPolygon(TPolygonGeometry& geometry) {
    MapStoredPoints(geometry);
}

void TGeometryTransform::VisitCircle(TCircleGeometry& geometry) {
    MapStoredPoints(geometry);
}

void TGeometryTransform::VisitArc(TArcGeometry& geometry) {
    MapStoredPoints(geometry);
}

void TGeometryTransform::VisitEllipse(TEllipseGeometry& geometry) {
    MapStoredPoints(geometry);
}

void TGeometryTransform::VisitEllipticArc(TEllipticArcGeometry& geometry) {
    MapStoredPoints(geometry);
}

// Only the vector matrix is used, so moves leave the picture's matrix alone. Turns, scales and
// mirrors are multiplied into it.
void TGeometryTransform::VisitImage(TImageGeometry& geometry) {
    geometry.SetMatrix(MatrixMultiply(geometry.GetMatrix(), vectorMatrix_));
}

void TGeometryTransform::TransformElement(TElement& element, bool inverse, bool withChildren, bool recompose) {
    TransformElementAt(element, inverse, withChildren, recompose, 0);
}

void TGeometryTransform::TransformElementAt(TElement& element, bool inverse, bool withChildren, bool recompose,
                                            int depth) {
    inverse_ = inverse;
    // Both snapshots are taken before the geometry changes, because a group's centre depends on
    // its current extent.
    const TCADArrayPoint labelCentres = LabelCentres(element);
    const TCADArrayPoint connectionPoints = AbsoluteConnectionPoints(element);

    // Without recompose, the matrices stand as the caller left them. Children and sockets rely on
    // this and inherit the parent's matrices.
    if (recompose) {
        // Scales are dropped only when this element reports both locks. Otherwise every kind is
        // used.
        Compose(element.GetLockWidth() && element.GetLockHeight() ? kAllMatrixTypesButScale : kAllMatrixTypes);
        if (inverse) {
            // Inverting the composed matrices undoes exactly the same transform, locks included.
            pointMatrix_ = InvertMatrix(pointMatrix_);
            vectorMatrix_ = InvertMatrix(vectorMatrix_);
        }
    }

    TransformGeometry(element.GetGeometry());
    MoveLabels(element, labelCentres, pointMatrix_);
    TransformSockets(element, inverse, depth);
    // Children read their locks from the same top group, so composing for
    // them would give these matrices again.
    if (withChildren && depth < kMaxElementNesting)
        for (TElement* child : std::as_const(element).GetChildren().Items())
            TransformElementAt(*child, inverse, true, false, depth + 1);
    // After the children: a group's centre is that of their extent.
    StoreConnectionPoints(element, connectionPoints, pointMatrix_);
}

// Sockets use their own composition of this transform's operations, without scales. This keeps
// sockets unscaled even when the element was scaled, and holds with or without recompose.
void TGeometryTransform::TransformSockets(TElement& element, bool inverse, int depth) const {
    // Sockets may be listed in a loop (owners come from files).
    if (depth >= kMaxElementNesting)
        return;
    const std::vector<TElement*>& connectors = std::as_const(element).GetConnectors().Items();
    if (std::none_of(connectors.begin(), connectors.end(),
                     [](const TElement* e) { return e->GetKind() == etConnectorSocket; }))
        return;
    TGeometryTransform follow;
    TCADMatrix pointMatrix;
    TCADMatrix vectorMatrix;
    ComposeInto(kAllMatrixTypesButScale, pointMatrix, vectorMatrix);
    if (inverse) {
        pointMatrix = InvertMatrix(pointMatrix);
        vectorMatrix = InvertMatrix(vectorMatrix);
    }
    for (TElement* socket : connectors) {
        // An element listed among its own connectors is skipped, and the depth check above stops
        // longer loops.
        if (socket->GetKind() != etConnectorSocket || socket == &element)
            continue;
        follow.SetPointMatrix(pointMatrix);
        follow.SetVectorMatrix(vectorMatrix);
        follow.TransformElementAt(*socket, inverse, true, false, depth + 1);
    }
}

// Example: with centre (10,20), a stored point (1,-2) becomes (11,18).
TCADArrayPoint AbsoluteConnectionPoints(const TElement& element) {
    TCADArrayPoint absolute = element.GetConnectionPoints().GetPointArray();
    // The centre of a group is the extent of all its members: not worth
    // finding for no points.
    if (absolute.empty())
        return absolute;
    const TCADPoint centre = element.GetCenter();
    for (TCADPoint& p : absolute) {
        p.X += centre.X;
        p.Y += centre.Y;
    }
    return absolute;
}

// Example: (11,18) moved by (5,0) maps to (16,18). With the new centre (15,20), it is stored as
// (1,-2). Only as many points as both arrays hold are written.
void StoreConnectionPoints(TElement& element, const TCADArrayPoint& absolute, const TCADMatrix& pointMatrix) {
    if (std::as_const(element).GetConnectionPoints().GetCount() == 0 || absolute.empty())
        return;
    TCADArrayPoint& points = element.GetConnectionPoints().GetPointArray();
    const TCADPoint centre = element.GetCenter();
    for (std::size_t i = 0; i < points.size() && i < absolute.size(); ++i) {
        const TCADPoint mapped = TransformPoint(absolute[i], pointMatrix);
        points[i].X = mapped.X - centre.X;
        points[i].Y = mapped.Y - centre.Y;
    }
}

// One centre per label, in the labels' list order, so MoveLabels can pair them by index.
TCADArrayPoint LabelCentres(const TElement& element) {
    TCADArrayPoint centres;
    centres.reserve(static_cast<std::size_t>(element.GetLabels().Count()));
    for (const TElement* label : element.GetLabels().Items())
        centres.push_back(CADRectCenter(label->GetRect()));
    return centres;
}

// Each label gets its own pure move. A 90-degree turn about the origin shifts a label centred at
// (10,0) by (-10,10), and the label itself is not turned.
void MoveLabels(TElement& element, const TCADArrayPoint& centres, const TCADMatrix& pointMatrix) {
    const std::vector<TElement*>& labels = std::as_const(element).GetLabels().Items();
    for (std::size_t i = 0; i < labels.size() && i < centres.size(); ++i) {
        const TCADPoint moved = TransformPoint(centres[i], pointMatrix);
        TGeometryTransform shift;
        shift.Translate(moved.X - centres[i].X, moved.Y - centres[i].Y);
        shift.TransformElement(*labels[i], false, true, true);
    }
}

} // namespace zor
