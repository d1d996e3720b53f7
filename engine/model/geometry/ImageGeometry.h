#pragma once

#include "model/geometry/Bitmap.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMatrix.h"

namespace zor {

// A picture in the frame of its rectangle.
class TImageGeometry : public TRectangleGeometry {
public:
    TGeometryType GeometryType() const override { return gtImageGeometry; }
    // The rectangle's visit, then the picture's.
    void Accept(TGeometryVisitor& visitor) override;
    std::unique_ptr<TSimpleGeometry> NewGeometry() const override { return std::make_unique<TImageGeometry>(); }
    // The points of any simple geometry; the bitmap and matrix of another image.
    // Opacity and scales stay.
    void Assign(const TGeometry& source) override;

    TBitmap& GetBitmap() { return bitmap_; }
    const TBitmap& GetBitmap() const { return bitmap_; }
    // The picture's own rotation, mirroring and scaling.
    const TCADMatrix& GetMatrix() const { return matrix_; }
    void SetMatrix(const TCADMatrix& matrix) { matrix_ = matrix; }
    // Percent; below 100 the picture is blended. Not stored.
    std::int32_t GetOpacity() const { return opacity_; }
    void SetOpacity(std::int32_t opacity) { opacity_ = opacity; }
    // The last size asked for by the picture-size operation. Not stored.
    double GetScaleX() const { return scaleX_; }
    void SetScaleX(double scale) { scaleX_ = scale; }
    double GetScaleY() const { return scaleY_; }
    void SetScaleY(double scale) { scaleY_ = scale; }

protected:
    void DoSaveToStream(io::Stream& stream, int depth) const override;
    void DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) override;

private:
    TBitmap bitmap_;
    TCADMatrix matrix_;
    std::int32_t opacity_ = 100;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
};

} // namespace zor
