/*
 * Builds small DIBs from given colours or palette indices, and reads picture files back for
 * comparison. DirectDib and IndexedDib write rows into a buffer sized by TDib::StrideFor, bottom
 * row first unless topDown. Hex writes colours in the same text form DecodeWithPil returns, so the
 * two compare as strings, and Le16 and Le32 read little-endian fields from file bytes.
 */
#pragma once

// Small bitmaps built pixel by pixel, and the checks that read picture files back.

#include "support/CheckTools.h"

#include "exchange/pictures/Dib.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zor::test {

// Colours 0xRRGGBB, the picture's rows from the top.
using TPixels = std::vector<std::uint32_t>;

// 16, 24 or 32 bits from colours (16 bits keep the top five bits of each channel).
inline TDib DirectDib(int width, int height, int bits, const TPixels& pixels, bool topDown = false) {
    const std::size_t stride = TDib::StrideFor(width, bits);
    std::vector<std::uint8_t> bytes(stride * static_cast<std::size_t>(height), 0xEE); // padding shows if read
    for (int y = 0; y < height; ++y) {
        // Pixels are given top row first, but bottom-up DIBs store that row last, so row 0 of a
        // 3-high picture goes to stored row 2.
        std::uint8_t* row = bytes.data() + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y * width + x)];
            const std::uint8_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            if (bits == 16) {
                // Each channel gets five bits, red highest: 0xFF8040 gives 31<<10 | 16<<5 | 8 =
                // 0x7E08, written low byte first as 08 7E.
                const unsigned word = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
                row[2 * x] = static_cast<std::uint8_t>(word);
                row[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
                continue;
            }
            // Direct pixels are stored blue, green, red: 3 bytes each at 24 bits, 4 at 32.
            std::uint8_t* p = row + x * bits / 8;
            p[0] = b;
            p[1] = g;
            p[2] = r;
            if (bits == 32)
                p[3] = 0x5A; // the unused byte
        }
    }
    return TDib(width, height, bits, {}, topDown, std::move(bytes));
}

// 1, 4 or 8 bits from palette indices.
inline TDib IndexedDib(int width, int height, int bits, const std::vector<int>& indices,
                       std::vector<std::uint32_t> palette, bool topDown = false) {
    const std::size_t stride = TDib::StrideFor(width, bits);
    std::vector<std::uint8_t> bytes(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bytes.data() + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            // Indices are packed from the high bit down: at 4 bits pixel 0 takes the top nibble
            // (shift 4) and pixel 1 the bottom (shift 0). An index wider than bits spills into its
            // neighbour's bits.
            row[bit / 8] |=
                static_cast<std::uint8_t>(indices[static_cast<std::size_t>(y * width + x)] << (8 - bits - bit % 8));
        }
    }
    return TDib(width, height, bits, std::move(palette), topDown, std::move(bytes));
}

inline std::string Hex(const TPixels& pixels) {
    std::string text;
    char buffer[8];
    for (std::uint32_t p : pixels) {
        // Gives six lowercase digits and drops the top byte; an empty list gives an empty string.
        std::snprintf(buffer, sizeof buffer, "%06x", p & 0xFFFFFF);
        text += (text.empty() ? "" : " ") + std::string(buffer);
    }
    return text;
}

struct TDecoded {
    std::string format;
    std::string mode;
    int width = 0;
    int height = 0;
    std::string pixels; // as Hex gives them
};

// The picture as PIL reads it (the file's own format and mode, the pixels
// converted to RGB).
inline TDecoded DecodeWithPil(const QString& path) {
    static const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.format, im.mode, im.size[0], im.size[1])
print(' '.join('%02x%02x%02x' % p for p in im.convert('RGB').getdata()))
)";
    TDecoded decoded;
    const std::optional<QString> out = RunPython(script, {path});
    // When RunPython gives no output, the result keeps empty texts and zero sizes.
    if (!out)
        return decoded;
    // QStringList::value gives an empty string for a missing line or field, so short output leaves
    // fields empty or zero instead of failing.
    const QStringList lines = out->split('\n');
    const QStringList head = lines.value(0).split(' ');
    decoded.format = head.value(0).toStdString();
    decoded.mode = head.value(1).toStdString();
    decoded.width = head.value(2).toInt();
    decoded.height = head.value(3).toInt();
    decoded.pixels = lines.value(1).toStdString();
    return decoded;
}

inline std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Reads two bytes, low first, so 34 12 gives 0x1234; at() throws std::out_of_range past the
    // end.
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return Le16(b, at) | std::uint32_t{Le16(b, at + 2)} << 16;
}

} // namespace zor::test
