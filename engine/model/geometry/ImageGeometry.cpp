/*
 * Gives a picture geometry its rectangle behaviour plus a bitmap and matrix; visits, assignment
 * and streaming each run the rectangle's step first, then the picture's.
 */
#include "model/geometry/ImageGeometry.h"

#include "model/geometry/GeometryVisitor.h"

namespace zor {

void TImageGeometry::Accept(TGeometryVisitor& visitor) {
    // The rectangle visit comes first, so visitors that take only rectangles still see the
    // picture's frame.
    visitor.VisitRectangle(*this);
    visitor.VisitImage(*this);
}

void TImageGeometry::Assign(const TGeometry& source) {
    TSimpleGeometry::Assign(source);
    if (const auto* image = dynamic_cast<const TImageGeometry*>(&source)) {
        bitmap_ = image->bitmap_;
        matrix_ = image->matrix_;
    }
}

void TImageGeometry::DoSaveToStream(io::Stream& stream, int depth) const {
    TSimpleGeometry::DoSaveToStream(stream, depth);
    bitmap_.SaveToStream(stream);
    stream.WriteValue(matrix_);
}

void TImageGeometry::DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) {
    TSimpleGeometry::DoLoadFromStream(stream, context);
    bitmap_.LoadFromStream(stream);
    matrix_ = stream.ReadValue<TCADMatrix>();
}

} // namespace zor
