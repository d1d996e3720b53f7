#pragma once

#include "io/Stream.h"

namespace zor {

class TDib;

// Writes the bitmap as a BMP file in its own pixel format (32 bits as 24, the
// fourth byte being unused), bottom row first, at 96 pixels per inch. Throws TSaveError, writing nothing, when the
// picture does not fit the format's 32-bit sizes.
void WriteBitmapAsBmp(io::Stream& stream, const TDib& bitmap);

} // namespace zor
