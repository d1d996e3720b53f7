#include "exchange/dxf/DXFStyles.h"

#include "exchange/dxf/DXFNumbers.h"
#include "model/geometry/TextMeasurer.h"
#include "model/math/DeviceRounding.h"
#include "model/styles/CADFont.h"
#include "model/styles/ComplexStyle.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zor {

void TDXFStyleKey::SetTextHeight(double height) {
    const std::int32_t pixels = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::llabs(ClampToInt32(height * kReferencePixelsPerMillimetre)), std::numeric_limits<std::int32_t>::max()));
    // A font record keeps its size in whole points beside its height, and a
    // load takes the size: a height of no whole point size would grow at the
    // first save and load. The height of the nearest whole size is taken.
    const std::int32_t points = MulDiv(pixels, 72, TCADFont::PixelsPerInch);
    FontPixels = MulDiv(points, TCADFont::PixelsPerInch, 72);
}

std::size_t TDXFStyles::THash::operator()(const TDXFStyleKey& key) const {
    const std::uint64_t settings =
        std::uint64_t(key.Base) | std::uint64_t(key.HorizontalAlign) << 8 | std::uint64_t(key.VerticalAlign) << 16 |
        std::uint64_t(key.Look.Color.has_value()) << 24 | std::uint64_t(key.Look.LineType.has_value()) << 25 |
        std::uint64_t(key.Look.LineType.value_or(0)) << 32;
    const std::uint64_t values =
        std::uint64_t(std::uint32_t(key.FontPixels)) << 32 | std::uint32_t(key.Look.Color.value_or(0));
    return static_cast<std::size_t>((settings * 0x9E3779B97F4A7C15ull) ^ (values * 0xC2B2AE3D27D4EB4Full));
}

const std::shared_ptr<const TStyle>& TDXFStyles::Get(const TDXFStyleKey& key) {
    std::shared_ptr<const TStyle>& style = styles_[key];
    if (style)
        return style;
    auto made = std::make_unique<TComplexStyle>();
    if (key.Base == TDXFStyleKey::Solid)
        made->GetAreaProperties().SetFillType(0);
    if (key.Base == TDXFStyleKey::Text) {
        made->GetLineProperties().SetLineType(kNoOutline);
        TTextStyleProperties& text = made->GetTextProperties();
        text.SetHorizontalAlign(key.HorizontalAlign);
        text.SetVerticalAlign(key.VerticalAlign);
        // The height keeps the sign that says whether it is a character or a cell height.
        TCADFont& font = text.GetFont();
        font.SetHeight(font.GetHeight() > 0 ? key.FontPixels : -key.FontPixels);
    }
    if (key.Look.Color)
        made->GetLineProperties().SetColor(*key.Look.Color);
    if (key.Look.LineType)
        made->GetLineProperties().SetLineType(*key.Look.LineType);
    style = std::move(made);
    return style;
}

} // namespace zor
