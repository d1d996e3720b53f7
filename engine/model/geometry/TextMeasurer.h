#pragma once

#include "model/math/CADTypes.h"

#include <cstdint>
#include <string>

namespace zor {

class TCADFont;

// What the model asks of a measuring service to lay out texts (the parts-list
// grid). Layouts measure at a fixed reference, not at a view's zoom, so a
// table has the same world size at every zoom and when no view exists. Texts
// are measured literally: an ampersand is a character like any other.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;

    // The factor font heights are multiplied by (rounded to whole pixels)
    // before measuring.
    virtual double GetDisplayScale() const = 0;
    // The size in pixels of text drawn with font as one block without word
    // wrap: CR, LF and CR LF each start a line, a break at the very end adds
    // none; the empty text measures 0 by 0.
    virtual TPoint MeasureText(const TCADFont& font, const std::string& text) = 0;
    // A length in pixels as world millimetres.
    virtual double PixelsToWorld(std::int32_t pixels) const = 0;
};

// Pixels per world millimetre at display scale 1 on a 96 pixels per inch screen.
inline constexpr double kReferencePixelsPerMillimetre = 4.0;

} // namespace zor
