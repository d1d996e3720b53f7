/*
 * Stores pictures as whole BMP files and checks a loaded file's headers so that its total length
 * can be taken from them. LoadFromStream reads the file header and the header-size field, then the
 * rest of the info header. It hands these to ParseHeaders, which rejects inconsistent values and
 * returns the file length, and only then reads the remainder. SetImage goes the other way,
 * building a bottom-up 24-bit BMP with NewBmp24 and copying the image rows into it. Offsets follow
 * the standard BMP layout and are read and written with memcpy in host byte order.
 */
#include "model/geometry/Bitmap.h"

#include <QByteArrayView>
#include <QImage>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace zor {

namespace {

// Every info-header field offset below is 14 plus the field's place inside that header.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kV5HeaderSize = 124;
// The header sizes LoadFromStream accepts before ParseHeaders runs; 12 is the core header, whose
// fields are 16-bit.
constexpr std::array<std::uint32_t, 6> kInfoHeaderSizes = {12, 40, 52, 56, 108, 124};

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;

// Colour space types whose profile lies inside the file.
constexpr std::uint32_t kProfileLinked = 0x4C494E4B;
constexpr std::uint32_t kProfileEmbedded = 0x4D424544;

// Marked noreturn so ParseHeaders can end in a call to it without a return statement.
[[noreturn]] void Damaged(const std::string& why) {
    throw io::DamagedRecordError("Damaged picture: " + why);
}

template <class T>
T Field(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // The caller keeps offset + sizeof(T) inside bytes; memcpy allows an unaligned offset.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <class T>
void PutField(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

struct BmpLayout {
    std::int32_t width = 0;
    std::int32_t height = 0; // absolute
    std::uint64_t fileSize = 0;
};

// Core headers allow only 1, 4, 8 or 24 bits per pixel; 16 and 32 need a larger header.
bool ValidBitCount(std::uint16_t bits, bool core) {
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 24: return true;
    case 16:
    case 32: return !core;
    default: return false;
    }
}

// Checks the file header and the info header (and nothing after them) and
// gives the length of the whole file.
BmpLayout ParseHeaders(const std::vector<std::uint8_t>& h) {
    const std::uint32_t headerSize = Field<std::uint32_t>(h, 14);
    const bool core = headerSize == kCoreHeaderSize;

    std::int64_t width, height;
    std::uint16_t planes, bits;
    std::uint32_t compression = kBiRgb, imageSize = 0, colorsUsed = 0;
    // Core headers hold unsigned 16-bit sides at 18 and 20; the others hold signed 32-bit sides at
    // 18 and 22, where a negative height marks a top-down image.
    if (core) {
        width = Field<std::uint16_t>(h, 18);
        height = Field<std::uint16_t>(h, 20);
        planes = Field<std::uint16_t>(h, 22);
        bits = Field<std::uint16_t>(h, 24);
    } else {
        width = Field<std::int32_t>(h, 18);
        height = Field<std::int32_t>(h, 22);
        planes = Field<std::uint16_t>(h, 26);
        bits = Field<std::uint16_t>(h, 28);
        compression = Field<std::uint32_t>(h, 30);
        imageSize = Field<std::uint32_t>(h, 34);
        colorsUsed = Field<std::uint32_t>(h, 46);
    }
    if (planes != 1)
        Damaged("BMP plane count " + std::to_string(planes));
    if (!ValidBitCount(bits, core))
        Damaged("BMP bit count " + std::to_string(bits));
    const bool rle = compression == kBiRle8 || compression == kBiRle4;
    // Run-length compression must match its bit count (RLE8 with 8, RLE4 with 4), and bitfields
    // need 16 or 32 bits; uncompressed fits every count.
    const bool compressionFits = compression == kBiRgb || (compression == kBiRle8 && bits == 8) ||
                                 (compression == kBiRle4 && bits == 4) ||
                                 (compression == kBiBitfields && (bits == 16 || bits == 32));
    if (!compressionFits)
        Damaged("BMP compression " + std::to_string(compression) + " with " + std::to_string(bits) + " bits");
    const bool topDown = height < 0;
    if (topDown && rle)
        Damaged("top-down BMP with run-length compression");
    // From here on, height is absolute, which is what BmpLayout returns.
    height = std::abs(height);
    // The product is taken in 64 bits, so even 65535 x 65535 cannot overflow before it is
    // compared.
    if (width < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        Damaged("BMP size " + std::to_string(width) + " x " + std::to_string(height));

    // A 40-byte header with bitfields is followed by three 4-byte masks; larger headers hold the
    // masks inside them.
    const std::uint64_t maskBytes = (headerSize == kInfoHeaderSize && compression == kBiBitfields) ? 12 : 0;
    std::uint64_t colors = colorsUsed;
    // Up to 8 bits, a count of 0 means the full table (8 bits gives 256 entries), and more than
    // 2^bits is damage; deeper images may carry an optional table of at most 256 entries.
    if (bits <= 8) {
        const std::uint64_t full = std::uint64_t{1} << bits;
        if (colors == 0)
            colors = full;
        if (colors > full)
            Damaged("BMP colour table of " + std::to_string(colorsUsed) + " entries");
    } else if (colors > 256) {
        Damaged("BMP colour table of " + std::to_string(colorsUsed) + " entries");
    }
    // Core tables use 3-byte entries and the others 4. Example: a 40-byte header, 8 bits and no
    // colour count give 14 + 40 + 0 + 256 * 4 = 1078, so the pixels cannot start before byte 1078.
    const std::uint64_t headersEnd = kFileHeaderSize + headerSize + maskBytes + colors * (core ? 3 : 4);
    const std::uint64_t pixelOffset = Field<std::uint32_t>(h, 10);
    if (pixelOffset < headersEnd)
        Damaged("BMP pixel offset " + std::to_string(pixelOffset) + " inside its headers");

    // Rows pad to 4 bytes: width 5 at 24 bits gives (120 + 31) / 32 * 4 = 16 bytes per row.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    const std::uint64_t computed = stride * static_cast<std::uint64_t>(height);
    // Run-length data has no computable length, so its size must be stated unless the image has no
    // pixels.
    if (rle && imageSize == 0 && computed != 0)
        Damaged("run-length BMP without its data size");

    std::uint64_t profileEnd = 0;
    if (headerSize == kV5HeaderSize) {
        const std::uint32_t csType = Field<std::uint32_t>(h, 70);
        const std::uint32_t profileOffset = Field<std::uint32_t>(h, 126);
        const std::uint32_t profileSize = Field<std::uint32_t>(h, 130);
        // Only a profile stored in the file extends it. Its offset counts from the info header,
        // hence the added 14.
        if ((csType == kProfileLinked || csType == kProfileEmbedded) && profileSize != 0) {
            if (profileOffset < headerSize)
                Damaged("BMP colour profile inside its header");
            profileEnd = kFileHeaderSize + std::uint64_t{profileOffset} + profileSize;
        }
    }

    // Some writers pad the pixel block and count the padding in the image size.
    const std::uint64_t fileSize = Field<std::uint32_t>(h, 2);
    const std::uint64_t padded = std::max(computed, std::uint64_t{imageSize});
    // Two pixel lengths are tried: the computed one, then the larger of it and the stated size.
    // Run-length files have only the stated size. The file size must equal whichever ends later,
    // the pixels or the profile.
    const std::uint64_t pixelBlocks[2] = {rle ? imageSize : computed, rle ? imageSize : padded};
    for (const std::uint64_t pixels : pixelBlocks) {
        // For the 0 x 0 file of NewBmp24, the pixel offset is 54 and there are no pixels or
        // profile, so the file size must be 54, which it is.
        if (fileSize == std::max(pixelOffset + pixels, profileEnd))
            return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), fileSize};
    }
    Damaged("BMP file size " + std::to_string(fileSize) + " does not match its headers");
}

constexpr std::size_t kBmp24PixelOffset = kFileHeaderSize + kInfoHeaderSize;

std::size_t Stride24(std::int32_t width) {
    // Rounds 3 bytes per pixel up to a multiple of 4: width 5 gives 15, rounded to 16, matching
    // ParseHeaders' stride at 24 bits.
    return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
}

// A bottom-up 24-bit BMP with its pixels all zero.
std::vector<std::uint8_t> NewBmp24(std::int32_t width, std::int32_t height) {
    const std::size_t imageSize = Stride24(width) * static_cast<std::size_t>(height);
    // The zero fill leaves row padding and the unset header fields zero, so compression is kBiRgb
    // and the colour count is 0.
    std::vector<std::uint8_t> bytes(kBmp24PixelOffset + imageSize, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutField<std::uint32_t>(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    PutField<std::uint32_t>(bytes, 10, static_cast<std::uint32_t>(kBmp24PixelOffset));
    PutField<std::uint32_t>(bytes, 14, kInfoHeaderSize);
    PutField<std::int32_t>(bytes, 18, width);
    // A positive height makes the file bottom-up.
    PutField<std::int32_t>(bytes, 22, height);
    PutField<std::uint16_t>(bytes, 26, 1);
    PutField<std::uint16_t>(bytes, 28, 24);
    PutField<std::uint32_t>(bytes, 34, static_cast<std::uint32_t>(imageSize));
    return bytes;
}

} // namespace

void TBitmap::SetImage(const QImage& image) {
    if (image.isNull()) {
        Clear();
        return;
    }
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    // Checked before any conversion, so an oversized image leaves the bitmap as it was.
    if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
        throw std::length_error("Picture too large: " + std::to_string(width) + " x " + std::to_string(height));

    // BGR888 has the byte order of a 24-bit BMP pixel, so each row is copied without reordering.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    std::vector<std::uint8_t> bytes = NewBmp24(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    const std::size_t stride = Stride24(static_cast<std::int32_t>(width));
    for (std::int64_t row = 0; row < height; ++row) {
        // The file's first row is the image's last scanline, because the file is bottom-up; only
        // rowBytes are copied, so the padding stays zero.
        const uchar* line = bgr.constScanLine(static_cast<int>(height - 1 - row));
        std::memcpy(bytes.data() + kBmp24PixelOffset + static_cast<std::size_t>(row) * stride, line, rowBytes);
    }
    // The members change only after the whole file has been built.
    bytes_ = std::move(bytes);
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
}

QImage TBitmap::ToImage() const {
    if (Empty())
        return {};
    // Decoding is left to Qt's BMP reader; a file it refuses gives a null image.
    return QImage::fromData(QByteArrayView(bytes_.data(), static_cast<qsizetype>(bytes_.size())), "BMP");
}

void TBitmap::Clear() {
    bytes_.clear();
    width_ = 0;
    height_ = 0;
}

void TBitmap::SaveToStream(io::Stream& stream) const {
    if (bytes_.empty()) {
        // Writes the 54-byte 0 x 0 file, so every saved bitmap is a BMP that LoadFromStream
        // accepts.
        const std::vector<std::uint8_t> empty = NewBmp24(0, 0);
        stream.Write(empty.data(), empty.size());
        return;
    }
    stream.Write(bytes_.data(), bytes_.size());
}

void TBitmap::LoadFromStream(io::Stream& stream) {
    // The first 18 bytes are the file header and the info header's size field, which is enough to
    // know how much header follows.
    std::vector<std::uint8_t> bytes(kFileHeaderSize + 4);
    stream.ReadBuffer(bytes.data(), bytes.size());
    if (bytes[0] != 'B' || bytes[1] != 'M')
        Damaged("no BMP signature");
    const std::uint32_t headerSize = Field<std::uint32_t>(bytes, 14);
    if (std::find(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(), headerSize) == kInfoHeaderSizes.end())
        Damaged("BMP info header of " + std::to_string(headerSize) + " bytes");
    bytes.resize(kFileHeaderSize + headerSize);
    // The four size bytes were already read, hence headerSize - 4.
    stream.ReadBuffer(bytes.data() + kFileHeaderSize + 4, headerSize - 4);

    const BmpLayout layout = ParseHeaders(bytes);
    // Never negative: ParseHeaders accepts only a file size at or beyond the pixel offset, and
    // that offset lies at or beyond the end of the headers read here.
    const std::uint64_t rest = layout.fileSize - bytes.size();
    // The stream is asked for the remaining bytes before the buffer grows to the claimed file
    // size.
    stream.RequireAvailable(static_cast<std::int64_t>(rest), 1, "BMP file size");
    const std::size_t read = bytes.size();
    bytes.resize(static_cast<std::size_t>(layout.fileSize));
    stream.ReadBuffer(bytes.data() + read, static_cast<std::size_t>(rest));

    // The members are set only after every read has succeeded.
    bytes_ = std::move(bytes);
    width_ = layout.width;
    height_ = layout.height;
}

} // namespace zor
