#pragma once

#include "model/geometry/TextMeasurer.h"

#include "gdi/Font.h"

#include <QImage>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zor {

namespace gdi {
class ImageCanvas;
}

// Measures texts with the canvas layer's fonts at the fixed reference of the
// model's layouts (display scale 1 on a 96 pixels per inch screen), on a
// canvas of its own, so it needs no window. A program hands it to its
// documents (TCADViewData::SetTextMeasurer). Needs a QGuiApplication.
class TFontTextMeasurer : public ITextMeasurer {
public:
    TFontTextMeasurer();
    ~TFontTextMeasurer() override;
    TFontTextMeasurer(const TFontTextMeasurer&) = delete;
    TFontTextMeasurer& operator=(const TFontTextMeasurer&) = delete;

    double GetDisplayScale() const override { return 1.0; }
    TPoint MeasureText(const TCADFont& font, const std::string& text) override;
    double PixelsToWorld(std::int32_t pixels) const override { return pixels / kReferencePixelsPerMillimetre; }

private:
    // A parts list measures the same few texts in the same few fonts over and
    // over: each font keeps what its texts measured.
    struct TFontSizes {
        gdi::Font font;
        std::unordered_map<std::string, TPoint> sizes;
    };
    TFontSizes& SizesOf(const gdi::Font& font);

    QImage image_;
    std::unique_ptr<gdi::ImageCanvas> canvas_;
    std::vector<TFontSizes> fonts_;
    const gdi::Font* canvasFont_ = nullptr;
};

} // namespace zor
