#include "view/FontTextMeasurer.h"

#include "view/render/CanvasFont.h"

#include "gdi/ImageCanvas.h"
#include "model/styles/CADFont.h"

#include <algorithm>

namespace zor {

namespace {

// Qt's font metrics overflow from about 16,000 pixels on; a text this tall
// (2.5 metres at the reference) measures as if it were this tall.
constexpr std::int32_t kMaxFontPixels = 10000;

gdi::Font ToGdiFont(const TCADFont& font) {
    gdi::Font result = ToCanvasFont(font);
    result.height = std::clamp(result.height, -kMaxFontPixels, kMaxFontPixels);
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
