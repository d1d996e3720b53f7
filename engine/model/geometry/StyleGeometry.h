#pragma once

#include "model/geometry/Geometry.h"
#include "model/styles/Style.h"

#include <memory>

namespace zor {

// Base of geometries made of other parts.
class TComplexGeometry : public TGeometry {};

// An inner geometry drawn with a style of its own; either part may be absent.
// The style may be shared with other geometries (the cells of a parts list):
// it is then copied before its first change.
class TStyleGeometry : public TComplexGeometry {
public:
    TGeometryType GeometryType() const override { return gtStyleGeometry; }
    void Accept(TGeometryVisitor& visitor) override;
    // Assigns the other's style to this one's and the other's inner geometry to
    // this one's, each only where both exist. Any other branch raises TGeometryCastError.
    void Assign(const TGeometry& source) override;

    const TStyle* GetStyle() const { return style_ ? style_.get() : sharedStyle_.get(); }
    // The style to change: a shared one is copied first.
    TStyle* EditStyle();
    void SetStyle(std::unique_ptr<TStyle> style);
    void SetSharedStyle(std::shared_ptr<const TStyle> style);
    bool SharesStyle() const { return sharedStyle_ != nullptr; }
    TGeometry* GetGeometry() const { return geometry_.get(); }
    void SetGeometry(std::unique_ptr<TGeometry> geometry) { geometry_ = std::move(geometry); }

protected:
    std::unique_ptr<TGeometry> DoClone() const override;
    void DoSaveToStream(io::Stream& stream, int depth) const override;
    void DoLoadFromStream(io::Stream& stream, const TGeometryReadContext& context) override;

private:
    std::unique_ptr<TStyle> style_;
    std::shared_ptr<const TStyle> sharedStyle_;
    std::unique_ptr<TGeometry> geometry_;
};

} // namespace zor
