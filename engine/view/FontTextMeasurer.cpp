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

// Bounds on what is kept: a drawing's texts come in a handful of fonts; a
// font whose texts grow past the limit starts afresh.
constexpr std::size_t kMaxFonts = 16;
constexpr std::size_t kMaxTextsPerFont = 65536;

gdi::Font ToGdiFont(const TCADFont& font) {
    gdi::Font result = ToCanvasFont(font);
    result.height = std::clamp(result.height, -kMaxFontPixels, kMaxFontPixels);
    return result;
}

} // namespace

TFontTextMeasurer::TFontTextMeasurer()
    : image_(1, 1, QImage::Format_RGB32), canvas_(std::make_unique<gdi::ImageCanvas>(image_)) {
    // Never moved, so the canvas's font can be told by its address.
    fonts_.reserve(kMaxFonts);
}

TFontTextMeasurer::~TFontTextMeasurer() = default;

TFontTextMeasurer::TFontSizes& TFontTextMeasurer::SizesOf(const gdi::Font& font) {
    for (TFontSizes& known : fonts_)
        if (known.font == font)
            return known;
    if (fonts_.size() == kMaxFonts) {
        fonts_.clear();
        canvasFont_ = nullptr;
    }
    return fonts_.emplace_back(TFontSizes{font, {}});
}

TPoint TFontTextMeasurer::MeasureText(const TCADFont& font, const std::string& text) {
    TFontSizes& known = SizesOf(ToGdiFont(font));
    if (const auto found = known.sizes.find(text); found != known.sizes.end())
        return found->second;
    if (canvasFont_ != &known.font) {
        canvas_->SetFont(known.font);
        canvasFont_ = &known.font;
    }
    const gdi::Rect box = canvas_->MeasureText({}, QString::fromUtf8(text), gdi::DrawTextFlag::NoClip);
    if (known.sizes.size() == kMaxTextsPerFont)
        known.sizes.clear();
    return known.sizes.emplace(text, TPoint{box.Width(), box.Height()}).first->second;
}

} // namespace zor
