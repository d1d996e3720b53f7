#pragma once

#include "io/Stream.h"

namespace zor {

class TDib;

// Writes the bitmap as an uncompressed little-endian TIFF with a single strip,
// starting at the stream's position (every offset in the file counts from
// there). 16, 24 and 32 bits become 8-bit red, green and blue; 4 and 8 bits
// keep their palette as a colour map; 1 bit is black and white, with white as
// zero when the palette's first entry is white. Throws TSaveError, writing
// nothing, when the picture does not fit a TIFF's 32-bit offsets.
void WriteBitmapAsTiff(io::Stream& stream, const TDib& bitmap);

} // namespace zor
