#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zor {

// A device-independent bitmap: the form the picture writers read. Rows are
// padded to 4 bytes and stored bottom row first unless top-down; pixels of
// 1, 4 and 8 bits index the palette (most significant bits first), 16 bits
// are x-5-5-5 words, 24 bits blue-green-red, 32 bits blue-green-red and an
// unused byte. Palette entries are 0x00RRGGBB. The bytes are shared and
// never changed, so copies are cheap.
class TDib {
public:
    // Throws TSaveError for a bit count the writers do not know, a side
    // below 1 or a byte count that does not match the size.
    TDib(int width, int height, int bitCount, std::vector<std::uint32_t> palette, bool topDown,
         std::vector<std::uint8_t> bits);
    // The image's own bytes where their layout is a bitmap's (RGB32, ARGB32,
    // BGR888, RGB555, Indexed8, Mono), else a converted copy at 32 bits.
    // Throws TSaveError for a null image or when memory runs out.
    static TDib FromImage(const QImage& image);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    bool TopDown() const { return topDown_; }
    const std::vector<std::uint32_t>& Palette() const { return palette_; }
    // Bytes of one stored row, padding included.
    std::size_t Stride() const { return stride_; }
    std::size_t ImageSize() const { return stride_ * static_cast<std::size_t>(height_); }
    // Bytes of one row without padding.
    std::size_t PackedRowSize() const;
    // The row y counted from the top of the picture.
    const std::uint8_t* Row(int y) const { return bits_.get() + stride_ * static_cast<std::size_t>(StoredIndex(y)); }

    static std::size_t StrideFor(int width, int bitCount);

private:
    TDib(int width, int height, int bitCount, std::vector<std::uint32_t> palette, bool topDown,
         std::shared_ptr<const std::uint8_t> bits);
    int StoredIndex(int y) const { return topDown_ ? y : height_ - 1 - y; }

    int width_;
    int height_;
    int bitCount_;
    bool topDown_;
    std::size_t stride_;
    std::vector<std::uint32_t> palette_;
    std::shared_ptr<const std::uint8_t> bits_;
};

// Expands picture row y to red, green, blue bytes (3 x width): palette
// indices through the palette (an index past its end gives black), 5-bit
// channels as (v << 3) | (v >> 2) so that 31 becomes 255.
void DibRowToRgb(const TDib& dib, int y, std::uint8_t* rgb);

} // namespace zor
