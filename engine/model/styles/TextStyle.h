/*
 * Declares the text style, which owns a text properties object beside the base's line properties
 * and answers kind 4 to the factory's table. Its constructor hooks those properties so that their
 * notices reach the style's OnChange.
 */
#pragma once

#include "model/styles/Style.h"
#include "model/styles/TextStyleProperties.h"

namespace zor {

// Kind 4: line and text properties.
class TTextStyle : public TStyle {
public:
    TTextStyle();

    TTextStyleProperties& GetTextProperties() { return textProperties_; }
    const TTextStyleProperties& GetTextProperties() const { return textProperties_; }

    std::unique_ptr<TStyle> NewStyle() const override;
    void WriteProperties(io::Stream& stream) const override;
    void ReadProperties(io::Stream& stream) override;
    std::uint8_t StyleType() const override { return TextStyleKind; }

protected:
    void AssignProperties(const TStyle& source) override;

private:
    TTextStyleProperties textProperties_;
};

} // namespace zor
