#pragma once

#include "model/CADTypes.h"

#include <cstdint>
#include <string>

namespace zor {

class TCADFont;

// What the model asks of a view to lay out texts (the parts-list grid): the
// view implements it, so the model needs no widgets.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;

    // World millimetres per device pixel follow from the view's display scale.
    virtual double GetDisplayScale() const = 0;
    // The size in device pixels of text drawn with font, as the window text
    // call measures it with DT_CALCRECT | DT_NOCLIP: no word wrap, every line
    // break starts a line, an ampersand is a mnemonic prefix.
    virtual TPoint MeasureText(const TCADFont& font, const std::string& text) = 0;
    // A length in device pixels as world millimetres.
    virtual double PixelsToWorld(std::int32_t pixels) const = 0;
};

} // namespace zor
