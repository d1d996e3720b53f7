#pragma once

#include "io/Stream.h"

#include <cstdint>
#include <vector>

class QImage;

namespace zor {

// Largest picture a record may carry: each side, and all pixels together.
inline constexpr std::int64_t kMaxBitmapSide = 65535;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 28;

// A picture kept as a complete BMP file. A loaded file is kept verbatim, so a
// record re-saves byte for byte; pixels are decoded only when a picture is
// needed. Nothing frames the file inside a record, so its length is taken from
// its own headers, which are checked before anything is read or allocated.
class TBitmap {
public:
    TBitmap() = default;

    // No pixels: never set, or a picture with a side of 0.
    bool Empty() const { return width_ == 0 || height_ == 0; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // The BMP file; empty when nothing was ever set or loaded.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

    // Stores the image as a bottom-up 24-bit BMP. A null image empties the
    // bitmap; a picture beyond the size limits raises std::length_error.
    void SetImage(const QImage& image);
    // The decoded pixels; a null image when empty or undecodable.
    QImage ToImage() const;
    void Clear();

    // Writes the BMP file; an empty bitmap writes a valid 0 x 0 BMP, which
    // LoadFromStream reads back as empty.
    void SaveToStream(io::Stream& stream) const;
    // Reads exactly one BMP file. Headers that cannot be right raise
    // io::DamagedRecordError, a short stream io::StreamReadError; the bitmap is
    // unchanged then.
    void LoadFromStream(io::Stream& stream);

private:
    std::vector<std::uint8_t> bytes_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace zor
