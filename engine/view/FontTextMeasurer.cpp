#include "view/FontTextMeasurer.h"

#include "gdi/ImageCanvas.h"
#include "model/geometry/CADFont.h"

#include <algorithm>

namespace zor {

namespace {

// Qt's font metrics overflow from about 16,000 pixels on; a text this tall
// (2.5 metres at the reference) measures as if it were this tall.
constexpr std::int32_t kMaxFontPixels = 10000;

std::uint8_t ToPitch(std::uint8_t pitch) {
    switch (pitch) {
    case fpFixed: return gdi::Pitch::Fixed;
    case fpVariable: return gdi::Pitch::Variable;
    default: return gdi::Pitch::Default;
    }
}

gdi::Font ToGdiFont(const TCADFont& font) {
    gdi::Font result;
    result.faceName = QString::fromUtf8(font.GetName());
    result.height = std::clamp(font.GetHeight(), -kMaxFontPixels, kMaxFontPixels);
    const std::uint8_t style = font.GetStyle();
    result.weight = style & fsBold ? 700 : 400;
    result.italic = style & fsItalic;
    result.underline = style & fsUnderline;
    result.strikeOut = style & fsStrikeOut;
    result.charset = font.GetCharset();
    result.pitch = ToPitch(font.GetPitch());
    return result;
}

} // namespace

TFontTextMeasurer::TFontTextMeasurer()
    : image_(1, 1, QImage::Format_RGB32), canvas_(std::make_unique<gdi::ImageCanvas>(image_)) {}

TFontTextMeasurer::~TFontTextMeasurer() = default;

TPoint TFontTextMeasurer::MeasureText(const TCADFont& font, const std::string& text) {
    canvas_->SetFont(ToGdiFont(font));
    const gdi::Rect box = canvas_->MeasureText({}, QString::fromUtf8(text), gdi::DrawTextFlag::NoClip);
    return {box.Width(), box.Height()};
}

} // namespace zor
