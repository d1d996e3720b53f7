/*
 * Writes a TDib as an uncompressed BMP. The file header and info header are built in memory,
 * followed by a palette for up to 8 bits, then the rows bottom first, with 32-bit pixels repacked
 * to 24 bits one row at a time.
 */
#include "exchange/pictures/BmpWriter.h"

#include "exchange/files/ByteWriter.h"
#include "exchange/files/SaveError.h"
#include "exchange/pictures/Dib.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace zor {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 per inch

} // namespace

void WriteBitmapAsBmp(io::Stream& stream, const TDib& bitmap) {
    // The fourth byte of 32-bit pixels is unused: 24 bits hold the same picture.
    const bool packed = bitmap.BitCount() == 32;
    const int bitCount = packed ? 24 : bitmap.BitCount();
    const std::size_t stride = TDib::StrideFor(bitmap.Width(), bitCount);
    // 1, 4 and 8 bits get 2 to the bit count palette entries, and higher depths get none. 8 bits
    // give 256 entries, so the pixels start at 14 + 40 + 1024 = 1078.
    const std::uint32_t colors = bitCount <= 8 ? 1u << bitCount : 0;
    const std::uint32_t bitsOffset = kFileHeaderSize + kInfoHeaderSize + 4 * colors;
    const std::uint64_t imageSize = std::uint64_t{stride} * static_cast<std::uint64_t>(bitmap.Height());
    // Checked before anything is written, in 64 bits so that the sum cannot wrap.
    if (imageSize + bitsOffset > std::numeric_limits<std::uint32_t>::max())
        throw TSaveError("The picture is too large for a BMP file");

    TByteWriter header;
    header.Bytes("BM", 2);
    header.U32(static_cast<std::uint32_t>(bitsOffset + imageSize));
    header.U32(0);
    header.U32(bitsOffset);
    header.U32(kInfoHeaderSize);
    header.U32(static_cast<std::uint32_t>(bitmap.Width()));
    header.U32(static_cast<std::uint32_t>(bitmap.Height())); // positive: bottom row first
    header.U16(1);
    header.U16(static_cast<std::uint16_t>(bitCount));
    header.U32(0); // no compression
    header.U32(static_cast<std::uint32_t>(imageSize));
    header.U32(kPixelsPerMetre);
    header.U32(kPixelsPerMetre);
    header.U32(colors);
    header.U32(0);
    const std::vector<std::uint32_t>& palette = bitmap.Palette();
    for (std::uint32_t i = 0; i < colors; ++i)
        header.U32(i < palette.size() ? palette[i] & 0xFFFFFF : 0);
    stream.Write(header.Data().data(), header.Size());
    if (!packed) {
        for (int y = bitmap.Height() - 1; y >= 0; --y)
            stream.Write(bitmap.Row(y), stride);
        return;
    }
    // Zeroed once so that the padding at each row's end stays zero: width 3 fills 9 pixel bytes of
    // a 12-byte stride.
    std::vector<std::uint8_t> row(stride, 0);
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const std::uint8_t* source = bitmap.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x)
            std::memcpy(row.data() + 3 * x, source + 4 * x, 3);
        stream.Write(row.data(), row.size());
    }
}

} // namespace zor
