#include "exchange/pictures/BmpWriter.h"

#include "exchange/files/ExportError.h"
#include "exchange/pictures/Dib.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace zor {

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre = 3780; // 96 per inch

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

} // namespace

void WriteBitmapAsBmp(io::Stream& stream, const TDib& bitmap) {
    const std::uint32_t colors = bitmap.BitCount() <= 8 ? 1u << bitmap.BitCount() : 0;
    const std::uint32_t bitsOffset = kFileHeaderSize + kInfoHeaderSize + 4 * colors;
    const std::uint64_t imageSize = bitmap.ImageSize();
    if (imageSize + bitsOffset > std::numeric_limits<std::uint32_t>::max())
        throw TExportError("The picture is too large for a BMP file");

    std::vector<std::uint8_t> header;
    header.reserve(bitsOffset);
    header.push_back('B');
    header.push_back('M');
    Put32(header, static_cast<std::uint32_t>(bitsOffset + imageSize));
    Put32(header, 0);
    Put32(header, bitsOffset);
    Put32(header, kInfoHeaderSize);
    Put32(header, static_cast<std::uint32_t>(bitmap.Width()));
    Put32(header, static_cast<std::uint32_t>(bitmap.Height())); // positive: bottom row first
    Put16(header, 1);
    Put16(header, static_cast<std::uint32_t>(bitmap.BitCount()));
    Put32(header, 0); // no compression
    Put32(header, static_cast<std::uint32_t>(imageSize));
    Put32(header, kPixelsPerMetre);
    Put32(header, kPixelsPerMetre);
    Put32(header, colors);
    Put32(header, 0);
    const std::vector<std::uint32_t>& palette = bitmap.Palette();
    for (std::uint32_t i = 0; i < colors; ++i)
        Put32(header, i < palette.size() ? palette[i] & 0xFFFFFF : 0);
    stream.Write(header.data(), header.size());
    for (int y = bitmap.Height() - 1; y >= 0; --y)
        stream.Write(bitmap.Row(y), bitmap.Stride());
}

} // namespace zor
