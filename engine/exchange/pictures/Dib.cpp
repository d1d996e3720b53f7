/*
 * Holds a device-independent bitmap as a view on rows owned elsewhere: bits_ is an aliasing shared
 * pointer into either a vector or a QImage, which the pointer keeps alive. FromImage maps a
 * QImage's format to one of six bit counts, converting where needed, and shares or copies its
 * rows. DibRowToRgb turns one row of any of those depths into red, green and blue bytes.
 */
#include "exchange/pictures/Dib.h"

#include "exchange/files/SaveError.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zor {

namespace {

bool KnownBitCount(int bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
    }
}

// Widens 5 bits to 8 by repeating the top bits: 31 gives 255, 16 gives 132 and 0 gives 0.
std::uint8_t Expand5(unsigned v) {
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}

// Pixels are packed from the high bits of each byte: at 4 bits, x = 0 is the high nibble (shift 4)
// and x = 1 the low one (shift 0). An index past the palette gives black.
void PaletteRowToRgb(const TDib& dib, const std::uint8_t* row, std::uint8_t* rgb) {
    const std::vector<std::uint32_t>& palette = dib.Palette();
    const int bits = dib.BitCount();
    const unsigned mask = (1u << bits) - 1;
    const int perByte = 8 / bits;
    for (int x = 0; x < dib.Width(); ++x) {
        const int shift = 8 - bits * (x % perByte + 1);
        const unsigned index = (row[x / perByte] >> shift) & mask;
        const std::uint32_t entry = index < palette.size() ? palette[index] : 0;
        *rgb++ = static_cast<std::uint8_t>(entry >> 16);
        *rgb++ = static_cast<std::uint8_t>(entry >> 8);
        *rgb++ = static_cast<std::uint8_t>(entry);
    }
}

} // namespace

// Rounds the row's bits up to a multiple of 32 and returns bytes: width 5 at 1 bit gives 4, and
// width 3 at 24 bits gives 12.
std::size_t TDib::StrideFor(int width, int bitCount) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

TDib::TDib(int width, int height, int bitCount, std::vector<std::uint32_t> palette, bool topDown,
           std::shared_ptr<const std::uint8_t> bits)
    : width_(width),
      height_(height),
      bitCount_(bitCount),
      topDown_(topDown),
      stride_(0),
      palette_(std::move(palette)),
      bits_(std::move(bits)) {
    if (!KnownBitCount(bitCount))
        throw TSaveError("A picture of " + std::to_string(bitCount) + " bits a pixel cannot be written");
    if (width < 1 || height < 1)
        throw TSaveError("A picture needs at least one pixel each way");
    stride_ = StrideFor(width, bitCount);
}

TDib::TDib(int width, int height, int bitCount, std::vector<std::uint32_t> palette, bool topDown,
           std::vector<std::uint8_t> bits)
    : TDib(width, height, bitCount, std::move(palette), topDown, std::shared_ptr<const std::uint8_t>()) {
    if (bits.size() / stride_ != static_cast<std::size_t>(height) || bits.size() % stride_ != 0)
        throw TSaveError("The picture's bytes do not match its size");
    auto holder = std::make_shared<const std::vector<std::uint8_t>>(std::move(bits));
    // This is an aliasing pointer: it shares ownership of the vector but points at its first byte.
    bits_ = std::shared_ptr<const std::uint8_t>(holder, holder->data());
}

TDib TDib::FromImage(const QImage& source) {
    if (source.isNull())
        throw TSaveError("There is no picture to write");
    QImage image = source;
    int bitCount = 32;
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: break;
    case QImage::Format_BGR888: bitCount = 24; break;
    case QImage::Format_RGB888:
        // Converted to BGR888 so that its bytes run blue, green, red, as in the 24-bit rows.
        image = image.convertToFormat(QImage::Format_BGR888);
        bitCount = 24;
        break;
    case QImage::Format_RGB555: bitCount = 16; break;
    case QImage::Format_Indexed8: bitCount = 8; break;
    case QImage::Format_Mono: bitCount = 1; break;
    case QImage::Format_MonoLSB:
        image = image.convertToFormat(QImage::Format_Mono);
        bitCount = 1;
        break;
    default: image = image.convertToFormat(QImage::Format_RGB32); break;
    }
    if (image.isNull())
        throw TSaveError("There is not enough memory to convert the picture");

    std::vector<std::uint32_t> palette;
    if (bitCount <= 8)
        for (QRgb entry : image.colorTable())
            palette.push_back(entry & 0x00FFFFFFu);
    const int width = image.width();
    const int height = image.height();
    const std::size_t stride = StrideFor(width, bitCount);
    if (static_cast<std::size_t>(image.bytesPerLine()) != stride) {
        // An image over memory with another row length: copied to the bitmap's.
        std::vector<std::uint8_t> bits(stride * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            std::memcpy(bits.data() + stride * static_cast<std::size_t>(y), image.constScanLine(y),
                        std::min(stride, static_cast<std::size_t>(image.bytesPerLine())));
        return TDib(width, height, bitCount, std::move(palette), true, std::move(bits));
    }
    // Otherwise the pointer keeps the QImage itself alive, and its rows are used in place.
    auto holder = std::make_shared<const QImage>(std::move(image));
    return TDib(width, height, bitCount, std::move(palette), true,
                std::shared_ptr<const std::uint8_t>(holder, holder->constBits()));
}

// Returns the row length without padding, with bits rounded up to whole bytes: width 5 gives 1
// byte at 1 bit and 3 bytes at 4 bits.
std::size_t TDib::PackedRowSize() const {
    return (static_cast<std::size_t>(width_) * static_cast<std::size_t>(bitCount_) + 7) / 8;
}

// rgb must hold 3 × width bytes. 32- and 24-bit rows are stored blue, green, red, so bytes 2, 1
// and 0 are taken. A 16-bit pixel is a little-endian word with red in bits 10 to 14, green in 5 to
// 9 and blue in 0 to 4.
void DibRowToRgb(const TDib& dib, int y, std::uint8_t* rgb) {
    const std::uint8_t* row = dib.Row(y);
    const int width = dib.Width();
    switch (dib.BitCount()) {
    case 32:
        for (int x = 0; x < width; ++x, row += 4, rgb += 3) {
            rgb[0] = row[2];
            rgb[1] = row[1];
            rgb[2] = row[0];
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x, row += 3, rgb += 3) {
            rgb[0] = row[2];
            rgb[1] = row[1];
            rgb[2] = row[0];
        }
        break;
    case 16:
        for (int x = 0; x < width; ++x, row += 2) {
            const unsigned word = row[0] | unsigned{row[1]} << 8;
            *rgb++ = Expand5((word >> 10) & 31);
            *rgb++ = Expand5((word >> 5) & 31);
            *rgb++ = Expand5(word & 31);
        }
        break;
    default: PaletteRowToRgb(dib, row, rgb); break;
    }
}

} // namespace zor
