#pragma once

#include "io/Stream.h"

namespace zor {

class TDib;

// Writes the bitmap as a baseline JPEG (JFIF, 4:2:0 chroma, 96 pixels per
// inch) at the given quality, 1 to 100. Throws TSaveError with the
// library's message, or the stream's error, when it fails.
void WriteBitmapAsJpeg(io::Stream& stream, const TDib& bitmap, int quality = 90);

} // namespace zor
