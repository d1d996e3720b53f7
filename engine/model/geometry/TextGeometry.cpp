/*
 * Adds a text's bytes to the rectangle geometry: the rectangle visit comes before the text visit,
 * and the points come before the string in assignment and streaming.
 */
#include "model/geometry/TextGeometry.h"

#include "model/geometry/GeometryVisitor.h"
#include "model/records/StreamUtils.h"

namespace zor {

void TTextGeometry::Accept(TGeometryVisitor& visitor) {
    visitor.VisitRectangle(*this);
    visitor.VisitText(*this);
}

void TTextGeometry::Assign(const TGeometry& source) {
    TSimpleGeometry::Assign(source);
    // A source of another simple kind gives only its points; the text stays as it was.
    if (const auto* text = dynamic_cast<const TTextGeometry*>(&source))
        text_ = text->text_;
}

void TTextGeometry::DoSaveToStream(io::Stream& stream, int depth) const {
    TSimpleGeometry::DoSaveToStream(stream, depth);
    WriteStreamString(text_, stream);
}

void TTextGeometry::DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) {
    TSimpleGeometry::DoLoadFromStream(stream, context);
    ReadStreamString(text_, stream);
}

} // namespace zor
