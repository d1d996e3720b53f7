#pragma once

#include "model/geometry/SimpleGeometry.h"

#include <string>

namespace zor {

// A text in the frame of its rectangle. The text is kept as stored bytes.
class TTextGeometry : public TRectangleGeometry {
public:
    TGeometryType GeometryType() const override { return gtTextGeometry; }
    // The rectangle's visit, then the text's.
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TTextGeometry>(); }
    // The points of any simple geometry; the text of another text.
    void Assign(const TGeometry& source) override;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }

protected:
    void DoSaveToStream(io::Stream& stream, int depth) const override;
    void DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) override;

private:
    std::string text_;
};

} // namespace zor
