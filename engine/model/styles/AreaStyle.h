/*
 * Declares the area style kind: a TStyle that adds one set of area properties, streams them as its
 * own properties and reports AreaStyleKind, so that styles can be told apart and recreated by
 * kind.
 */
#pragma once

#include "model/styles/AreaStyleProperties.h"
#include "model/styles/Style.h"

namespace zor {

// Kind 2: line and area properties.
class TAreaStyle : public TStyle {
public:
    TAreaStyle();

    TAreaStyleProperties& GetAreaProperties() { return areaProperties_; }
    const TAreaStyleProperties& GetAreaProperties() const { return areaProperties_; }

    std::unique_ptr<TStyle> NewStyle() const override;
    void WriteProperties(io::Stream& stream) const override;
    void ReadProperties(io::Stream& stream) override;
    std::uint8_t StyleType() const override { return AreaStyleKind; }

protected:
    void AssignProperties(const TStyle& source) override;

private:
    TAreaStyleProperties areaProperties_;
};

} // namespace zor
