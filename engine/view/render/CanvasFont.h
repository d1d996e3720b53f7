#pragma once

#include "gdi/Font.h"

namespace zor {

class TCADFont;

// The model's font as the canvas takes it: face, style bits, character set and
// pitch; the height as stored (the painter scales it to its device). The one
// place where the model's font becomes a canvas font.
gdi::Font ToCanvasFont(const TCADFont& font);
// Only what does not depend on the device: style bits, character set, pitch.
void SetCanvasFontStyle(const TCADFont& font, gdi::Font& target);

} // namespace zor
