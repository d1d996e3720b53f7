#pragma once

#include "model/geometry/GeometryVisitor.h"
#include "model/math/CADMatrix.h"

#include <cstdint>
#include <vector>

namespace zor {

class TElement;
class TGeometry;
class TSimpleGeometry;

// A set of TMatrixType kinds: bit k for kind k.
using TMatrixTypes = std::uint8_t;
constexpr TMatrixTypes MatrixTypeBit(TMatrixType type) {
    return static_cast<TMatrixTypes>(1u << type);
}
inline constexpr TMatrixTypes kAllMatrixTypes = 15;
inline constexpr TMatrixTypes kAllMatrixTypesButScale = kAllMatrixTypes & ~MatrixTypeBit(mtScale);

// Records moves, scales, turns and mirrors, composes them into a matrix for
// absolute points and one for relative vectors, and applies these to
// geometries (as their visitor) and to whole elements.
//
// Stored geometry points are point 0 absolute and the rest relative to it:
// point 0 goes through the point matrix, the others through the vector matrix.
class TGeometryTransform : public TGeometryVisitor {
public:
    TGeometryTransform();

    // Forgets the recorded operations; both composed matrices become the
    // identity. The lock switches stay.
    void Reset();
    void Translate(double dx, double dy);
    // Counter-clockwise about (cx, cy).
    void Rotate(bool inDegrees, double angle, double cx, double cy);
    void Scale(double sx, double sy, double cx, double cy);
    // Non-zero flags are set. Vertical wins when both are set: a flip upside
    // down only, not the point reflection.
    void Mirror(double cx, double cy, double horizontal, double vertical);

    // Replace the composed matrices directly.
    void SetPointMatrix(const TCADMatrix& matrix) { pointMatrix_ = matrix; }
    void SetVectorMatrix(const TCADMatrix& matrix) { vectorMatrix_ = matrix; }
    // Multiplies the recorded operations of the given kinds, in recording
    // order and under the lock switches, into the two composed matrices.
    void Compose(TMatrixTypes kinds);
    // Compose with every kind, then the matrix.
    const TCADMatrix& GetPointMatrix();
    const TCADMatrix& GetVectorMatrix();
    // The composed matrices as they stand, without composing.
    const TCADMatrix& PointMatrix() const { return pointMatrix_; }
    const TCADMatrix& VectorMatrix() const { return vectorMatrix_; }

    // Moves leave out their X or Y part; scales keep X or Y at factor 1.
    bool GetLockMoveX() const { return lockMoveX_; }
    void SetLockMoveX(bool value) { lockMoveX_ = value; }
    bool GetLockMoveY() const { return lockMoveY_; }
    void SetLockMoveY(bool value) { lockMoveY_ = value; }
    bool GetLockScaleX() const { return lockScaleX_; }
    void SetLockScaleX(bool value) { lockScaleX_ = value; }
    bool GetLockScaleY() const { return lockScaleY_; }
    void SetLockScaleY(bool value) { lockScaleY_ = value; }
    // The value last given to TransformElement.
    bool GetInverse() const { return inverse_; }

    // Maps the geometry's points in place; nothing for none.
    void TransformGeometry(TGeometry* geometry);
    // Transforms the element's geometry, and with it its connection points,
    // its attached connector sockets (which follow moves, turns and mirrors
    // but are never scaled), its labels (moved with their centres, never
    // turned or scaled) and, with withChildren, its children. Recompose:
    // compose the matrices first, leaving out scales when the element's top
    // group locks both width and height; inverse: apply their inverses, to
    // undo the same transform.
    void TransformElement(TElement& element, bool inverse, bool withChildren, bool recompose);

    void VisitPoint(TPointGeometry& geometry) override;
    void VisitPolyLine(TPolyLineGeometry& geometry) override;
    void VisitRectangle(TRectangleGeometry& geometry) override;
    void VisitPolygon(TPolygonGeometry& geometry) override;
    void VisitCircle(TCircleGeometry& geometry) override;
    void VisitArc(TArcGeometry& geometry) override;
    void VisitEllipse(TEllipseGeometry& geometry) override;
    void VisitEllipticArc(TEllipticArcGeometry& geometry) override;
    // The rectangle visit has mapped the frame.
    void VisitText(TTextGeometry&) override {}
    // The frame as for a text; the picture's own matrix turns with it.
    void VisitImage(TImageGeometry& geometry) override;
    // The polyline visit has mapped the points.
    void VisitArrowHead(TArrowHeadGeometry&) override {}

private:
    struct TOperation {
        TMatrixType type;
        TCADMatrix pointMatrix;
        TCADMatrix vectorMatrix;
    };

    void Record(TMatrixType type, const TCADMatrix& pointMatrix, const TCADMatrix& vectorMatrix);
    void ComposeInto(TMatrixTypes kinds, TCADMatrix& pointMatrix, TCADMatrix& vectorMatrix) const;
    void MapStoredPoints(TSimpleGeometry& geometry) const;
    void TransformElementAt(TElement& element, bool inverse, bool withChildren, bool recompose, int depth);
    void TransformSockets(TElement& element, bool inverse, int depth) const;

    std::vector<TOperation> operations_;
    TCADMatrix pointMatrix_;
    TCADMatrix vectorMatrix_;
    bool lockScaleX_ = false;
    bool lockScaleY_ = false;
    bool lockMoveX_ = false;
    bool lockMoveY_ = false;
    bool inverse_ = false;
};

// Connection points are stored relative to their element's centre. The
// element's absolute connection points, to be handed back to
// StoreConnectionPoints after the element changed.
TCADArrayPoint AbsoluteConnectionPoints(const TElement& element);
// Maps the absolute points with the matrix and stores them relative to the
// element's centre as it is now. Mapping the positions rather than the
// relative vectors keeps the points on their places also where the centre
// is that of an extent, which does not turn with the element.
void StoreConnectionPoints(TElement& element, const TCADArrayPoint& absolute, const TCADMatrix& pointMatrix);
// Notes each label's extent centre; MoveLabels moves each label by the
// difference between its noted centre mapped by the matrix and that centre.
TCADArrayPoint LabelCentres(const TElement& element);
void MoveLabels(TElement& element, const TCADArrayPoint& centres, const TCADMatrix& pointMatrix);

} // namespace zor
