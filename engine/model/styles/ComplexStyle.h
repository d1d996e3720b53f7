#pragma once

#include "model/styles/AreaStyleProperties.h"
#include "model/styles/Style.h"
#include "model/styles/TextStyleProperties.h"

namespace zor {

// Kind 3: line, area and text properties. Layers use it as their default
// style; groups push it into their children with AssignTo.
class TComplexStyle : public TStyle {
public:
    TComplexStyle();

    TAreaStyleProperties& GetAreaProperties() { return areaProperties_; }
    const TAreaStyleProperties& GetAreaProperties() const { return areaProperties_; }
    TTextStyleProperties& GetTextProperties() { return textProperties_; }
    const TTextStyleProperties& GetTextProperties() const { return textProperties_; }

    std::unique_ptr<TStyle> NewStyle() const override;
    void WriteProperties(io::Stream& stream) const override;
    void ReadProperties(io::Stream& stream) override;
    std::uint8_t StyleType() const override { return ComplexStyleKind; }

    // Pushes these settings into a style of any kind: the line properties
    // always, the area and text properties where the target has them.
    void AssignTo(TStyle* target) const;

protected:
    void AssignProperties(const TStyle& source) override;

private:
    TAreaStyleProperties areaProperties_;
    TTextStyleProperties textProperties_;
};

} // namespace zor
