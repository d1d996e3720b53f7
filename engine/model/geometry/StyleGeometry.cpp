/*
 * Manages a style geometry's two parts: an owned inner geometry, and a style that is either owned
 * or shared. Each setter clears the other style pointer, so at most one is set. Changes go through
 * EditStyle, which turns a shared style into an owned copy. Clones share what is shared and copy
 * what is owned.
 */
#include "model/geometry/StyleGeometry.h"

#include "model/geometry/GeometryFactory.h"
#include "model/geometry/GeometryVisitor.h"
#include "model/styles/StyleFactory.h"

namespace zor {

void TStyleGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitStyleGeometry(*this);
}

// Shared styles are copies (their padding bytes at the default), so sharing
// the other's gives what assigning it would.
void TStyleGeometry::Assign(const TGeometry& source) {
    const auto& other = GeometryCast<TStyleGeometry>(source, *this);
    // Two shared styles end up sharing one pointer; otherwise this geometry's style is made its
    // own before the other's style is assigned into it.
    if (GetStyle() && other.GetStyle()) {
        if (sharedStyle_ && other.sharedStyle_)
            sharedStyle_ = other.sharedStyle_;
        else
            EditStyle()->Assign(*other.GetStyle());
    }
    if (geometry_ && other.geometry_)
        geometry_->Assign(*other.geometry_);
}

TStyle* TStyleGeometry::EditStyle() {
    if (!style_ && sharedStyle_) {
        style_ = sharedStyle_->Clone();
        sharedStyle_.reset();
    }
    return style_.get();
}

void TStyleGeometry::SetStyle(std::unique_ptr<TStyle> style) {
    style_ = std::move(style);
    sharedStyle_.reset();
}

void TStyleGeometry::SetSharedStyle(std::shared_ptr<const TStyle> style) {
    style_.reset();
    sharedStyle_ = std::move(style);
}

std::unique_ptr<TGeometry> TStyleGeometry::DoClone() const {
    auto copy = std::make_unique<TStyleGeometry>();
    if (geometry_)
        copy->geometry_ = geometry_->Clone();
    if (style_)
        copy->style_ = style_->Clone();
    copy->sharedStyle_ = sharedStyle_;
    return copy;
}

void TStyleGeometry::DoSaveToStream(io::Stream& stream, int depth) const {
    stream.WriteBool(geometry_ != nullptr);
    if (geometry_)
        GeometryFactory().WriteGeometry(*geometry_, stream, depth + 1);
    // A shared style is written as a full style, and loading reads it back as an owned one.
    const TStyle* style = GetStyle();
    stream.WriteBool(style != nullptr);
    if (style)
        StyleFactory().WriteStyle(*style, stream);
}

void TStyleGeometry::DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) {
    // Everything is cleared first, so a part that is absent from the stream is also absent here.
    geometry_.reset();
    style_.reset();
    sharedStyle_.reset();
    if (stream.ReadBool())
        geometry_ = GeometryFactory().ReadGeometry(stream, context.Nested());
    if (stream.ReadBool())
        style_ = StyleFactory().ReadStyle(stream);
}

} // namespace zor
