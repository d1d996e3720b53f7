#pragma once

#include "model/geometry/TextMeasurer.h"

namespace zor {

// The model's own measurer, used where no font service was registered (a
// model without a view, tests): display scale 1 at 96 pixels per inch, sizes
// estimated from the font height alone, so results are the same on every
// machine. Characters from U+2E80 on (CJK) count as wide.
class TReferenceTextMeasurer : public ITextMeasurer {
public:
    double GetDisplayScale() const override { return 1.0; }
    TPoint MeasureText(const TCADFont& font, const std::string& text) override;
    double PixelsToWorld(std::int32_t pixels) const override { return pixels / kReferencePixelsPerMillimetre; }
};

// One shared instance; it keeps no state.
ITextMeasurer& ReferenceTextMeasurer();

} // namespace zor
