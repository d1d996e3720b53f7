#include "model/geometry/StyleGeometry.h"

#include "model/geometry/GeometryFactory.h"
#include "model/geometry/GeometryVisitor.h"
#include "model/styles/StyleFactory.h"

namespace zor {

void TStyleGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitStyleGeometry(*this);
}

void TStyleGeometry::Assign(const TGeometry& source) {
    const auto& other = GeometryCast<TStyleGeometry>(source, *this);
    if (style_ && other.style_)
        style_->Assign(*other.style_);
    if (geometry_ && other.geometry_)
        geometry_->Assign(*other.geometry_);
}

std::unique_ptr<TGeometry> TStyleGeometry::DoClone() const {
    auto copy = std::make_unique<TStyleGeometry>();
    if (geometry_)
        copy->geometry_ = geometry_->Clone();
    if (style_)
        copy->style_ = style_->Clone();
    return copy;
}

void TStyleGeometry::DoSaveToStream(io::Stream& stream, int depth) const {
    stream.WriteBool(geometry_ != nullptr);
    if (geometry_)
        GeometryFactory().WriteGeometry(*geometry_, stream, depth + 1);
    stream.WriteBool(style_ != nullptr);
    if (style_)
        StyleFactory().WriteStyle(*style_, stream);
}

void TStyleGeometry::DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) {
    geometry_.reset();
    style_.reset();
    if (stream.ReadBool())
        geometry_ = GeometryFactory().ReadGeometry(stream, context.Nested());
    if (stream.ReadBool())
        style_ = StyleFactory().ReadStyle(stream);
}

} // namespace zor
