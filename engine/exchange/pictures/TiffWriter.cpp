/*
 * Writes uncompressed TIFF files by hand. Each layout first works out every offset and checks that
 * the file stays within 32-bit offsets; only then does it write, so a picture that is too large
 * fails before any byte goes out. TTiffBlock gathers the header, resolution, colour map and
 * directory bytes, and Flush sends them out between the rows, which go straight to the stream. RGB
 * and palette pictures put the directory after the rows, so its offset follows from the sizes
 * alone; monochrome pictures put it first. WriteBitmapAsTiff picks the layout from the bit count.
 */
#include "exchange/pictures/TiffWriter.h"

#include "exchange/files/ByteWriter.h"
#include "exchange/files/SaveError.h"
#include "exchange/pictures/Dib.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace zor {

namespace {

// Field types from the TIFF standard: ASCII text, a 16-bit number, a 32-bit number, and a pair of
// 32-bit numbers.
enum TTiffType : std::uint16_t {
    ttAscii = 2,
    ttShort = 3,
    ttLong = 4,
    ttRational = 5,
};

enum TTiffTag : std::uint16_t {
    tagNewSubfileType = 254,
    tagImageWidth = 256,
    tagImageLength = 257,
    tagBitsPerSample = 258,
    tagCompression = 259,
    tagPhotometric = 262,
    tagStripOffsets = 273,
    tagSamplesPerPixel = 277,
    tagRowsPerStrip = 278,
    tagStripByteCounts = 279,
    tagXResolution = 282,
    tagYResolution = 283,
    tagPlanarConfiguration = 284,
    tagResolutionUnit = 296,
    tagSoftware = 305,
    tagColorMap = 320,
};

// A rational is a 4-byte numerator and a 4-byte denominator; an entry is 2 bytes of tag, 2 of
// type, 4 of count and 4 of value.
constexpr std::uint32_t kHeaderSize = 8;
constexpr std::uint32_t kRationalSize = 8;
constexpr std::uint32_t kEntrySize = 12;
constexpr std::uint16_t kPhotometricWhiteIsZero = 0, kPhotometricBlackIsZero = 1, kPhotometricRgb = 2,
                        kPhotometricPalette = 3;
// Nine letters and the closing zero.
constexpr char kSoftware[10] = "ZORDraw 1";

// 2 bytes for the entry count, 12 per entry, and 4 for the next directory's offset. So 15 entries
// take 186 bytes and 13 take 162.
std::uint32_t IfdSize(std::uint32_t entries) {
    return 2 + entries * kEntrySize + 4;
}

struct TEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value;
};

// Where a layout put its blocks, and the entries only it has.
struct TLayout {
    // rationals is the offset of the two resolutions and rows the offset of the strip, both
    // counted from the header's start; rowBytes is the size of one written row.
    std::uint32_t rationals = 0;
    std::uint32_t rows = 0;
    std::uint32_t rowBytes = 0;
    std::vector<TEntry> own;
};

class TTiffBlock : public TByteWriter {
public:
    // "II" declares little-endian byte order, and 42 is the TIFF magic number.
    void Header(std::uint32_t ifdOffset) {
        Bytes("II", 2);
        U16(42);
        U32(ifdOffset);
    }
    // 96 pixels per inch.
    void Resolution() {
        // Two rationals of 960/10 each, one for X and one for Y. The directory's resolution unit 2
        // makes them per inch.
        for (int i = 0; i < 2; ++i) {
            U32(960);
            U32(10);
        }
    }
    // The entries every layout has and the layout's own, in tag order.
    void Directory(const TDib& bitmap, TLayout layout) {
        const auto side = [](int length) {
            // A side above 65535 does not fit a SHORT, so it takes a LONG.
            return length > std::numeric_limits<std::uint16_t>::max() ? ttLong : ttShort;
        };
        const auto height = static_cast<std::uint32_t>(bitmap.Height());
        std::vector<TEntry> entries = {
            {tagNewSubfileType, ttLong, 1, 0},
            {tagImageWidth, side(bitmap.Width()), 1, static_cast<std::uint32_t>(bitmap.Width())},
            {tagImageLength, side(bitmap.Height()), 1, height},
            {tagCompression, ttShort, 1, 1},
            {tagStripOffsets, ttLong, 1, layout.rows},
            {tagRowsPerStrip, ttLong, 1, height},
            {tagStripByteCounts, ttLong, 1, layout.rowBytes * height},
            {tagXResolution, ttRational, 1, layout.rationals},
            {tagYResolution, ttRational, 1, layout.rationals + kRationalSize},
            {tagResolutionUnit, ttShort, 1, 2},
        };
        entries.insert(entries.end(), layout.own.begin(), layout.own.end());
        // TIFF readers expect tags in ascending order, and the own entries fall between the common
        // ones: BitsPerSample 258 belongs between ImageLength 257 and Compression 259.
        std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.tag < b.tag; });
        U16(static_cast<std::uint16_t>(entries.size()));
        for (const TEntry& e : entries) {
            U16(e.tag);
            U16(e.type);
            U32(e.count);
            // A single SHORT sits in the first two bytes of the value field, followed by two zero
            // bytes. Everything else, including the 3-SHORT BitsPerSample and the ColorMap, is
            // written as a 32-bit value or offset.
            if (e.type == ttShort && e.count == 1) {
                U16(static_cast<std::uint16_t>(e.value));
                U16(0);
            } else {
                U32(e.value);
            }
        }
        U32(0); // no next directory
    }
    // Clearing after the write lets the same block gather the directory once the rows have gone
    // out.
    void Flush(io::Stream& stream) {
        stream.Write(Data().data(), Size());
        Data().clear();
    }
};

// Offsets are 32 bits: the whole file must stay below 4 GiB.
std::uint32_t CheckedSize(std::uint64_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw TSaveError("The picture is too large for a TIFF file");
    return static_cast<std::uint32_t>(size);
}

// The rows, then the directory with the software text after it.
std::uint32_t CheckedDirectoryOffset(const TDib& bitmap, std::uint32_t rows, std::uint64_t rowBytes,
                                     std::uint32_t entries) {
    // Each sum is checked in 64 bits before narrowing, so a total that would wrap throws instead.
    const std::uint32_t strip = CheckedSize(rowBytes * static_cast<std::uint64_t>(bitmap.Height()));
    const std::uint32_t ifd = CheckedSize(std::uint64_t{rows} + strip);
    // The software text ends the file, so its end is the file size that must fit.
    CheckedSize(std::uint64_t{ifd} + IfdSize(entries) + sizeof kSoftware);
    return ifd;
}

TEntry Software(std::uint32_t ifd, std::uint32_t entries) {
    // Ten bytes do not fit the 4-byte value field, so the entry points just past the directory,
    // where the text is written.
    return {tagSoftware, ttAscii, sizeof kSoftware, ifd + IfdSize(entries)};
}

void WriteRows(io::Stream& stream, const TDib& bitmap, std::size_t rowBytes) {
    for (int y = 0; y < bitmap.Height(); ++y)
        stream.Write(bitmap.Row(y), rowBytes);
}

void WriteRgb(io::Stream& stream, const TDib& bitmap) {
    // Every depth on this path becomes 3 bytes a pixel through DibRowToRgb, whatever the source
    // bit count.
    const std::uint32_t rowBytes = CheckedSize(std::uint64_t{3} * static_cast<std::uint64_t>(bitmap.Width()));
    // Layout: header at 0, the two rationals at 8, the three BitsPerSample shorts at 24, rows at
    // 30, then the directory and the software text.
    const std::uint32_t bitsPerSample = kHeaderSize + 2 * kRationalSize;
    const std::uint32_t rows = bitsPerSample + 6;
    // 15 entries: the 10 that every layout has plus the 5 own entries below.
    const std::uint32_t ifd = CheckedDirectoryOffset(bitmap, rows, rowBytes, 15);

    TTiffBlock block;
    block.Header(ifd);
    block.Resolution();
    for (int i = 0; i < 3; ++i)
        block.U16(8);
    // Header, rationals and sample sizes go out first, so the rows start at offset 30.
    block.Flush(stream);
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < bitmap.Height(); ++y) {
        DibRowToRgb(bitmap, y, row.data());
        stream.Write(row.data(), row.size());
    }

    // The directory lands at ifd because everything written before it has exactly the computed
    // sizes.
    block.Directory(bitmap, {.rationals = kHeaderSize,
                             .rows = rows,
                             .rowBytes = rowBytes,
                             .own = {{tagBitsPerSample, ttShort, 3, bitsPerSample},
                                     {tagPhotometric, ttShort, 1, kPhotometricRgb},
                                     {tagSamplesPerPixel, ttShort, 1, 3},
                                     {tagPlanarConfiguration, ttShort, 1, 1},
                                     Software(ifd, 15)}});
    block.Bytes(kSoftware, sizeof kSoftware);
    block.Flush(stream);
}

void WritePalette(io::Stream& stream, const TDib& bitmap) {
    // 16 colours for 4 bits and 256 for 8; the map always has that many entries.
    const std::uint32_t colors = 1u << bitmap.BitCount();
    // The colour map takes 3 x 2 bytes per colour right after the header. For 8 bits that is 1536
    // bytes, which puts the rationals at 1544 and the rows at 1560.
    const std::uint32_t rationals = kHeaderSize + 6 * colors;
    const std::uint32_t rows = rationals + 2 * kRationalSize;
    // Rows are written without the 4-byte padding the DIB stores.
    const std::uint32_t rowBytes = CheckedSize(bitmap.PackedRowSize());
    const std::uint32_t ifd = CheckedDirectoryOffset(bitmap, rows, rowBytes, 15);

    TTiffBlock block;
    block.Header(ifd);
    // Red values, then green, then blue, each component in the high byte;
    // entries the palette lacks are black.
    const std::vector<std::uint32_t>& palette = bitmap.Palette();
    for (int shift : {16, 8, 0})
        for (std::uint32_t i = 0; i < colors; ++i)
            block.U16(static_cast<std::uint16_t>(i < palette.size() ? ((palette[i] >> shift) & 0xFF) << 8 : 0));
    block.Resolution();
    block.Flush(stream);
    // Row(y) counts from the top, matching TIFF's default top-left origin.
    WriteRows(stream, bitmap, rowBytes);

    block.Directory(bitmap, {.rationals = rationals,
                             .rows = rows,
                             .rowBytes = rowBytes,
                             .own = {{tagBitsPerSample, ttShort, 1, static_cast<std::uint32_t>(bitmap.BitCount())},
                                     {tagPhotometric, ttShort, 1, kPhotometricPalette},
                                     {tagSamplesPerPixel, ttShort, 1, 1},
                                     Software(ifd, 15),
                                     {tagColorMap, ttShort, 3 * colors, kHeaderSize}}});
    block.Bytes(kSoftware, sizeof kSoftware);
    block.Flush(stream);
}

// The directory comes first, then the resolutions and the rows.
void WriteMonochrome(io::Stream& stream, const TDib& bitmap) {
    // The directory sits at 8 with 13 entries (162 bytes), so the rationals are at 170 and the
    // rows at 186; this layout has no software entry.
    const std::uint32_t rationals = kHeaderSize + IfdSize(13);
    const std::uint32_t rows = rationals + 2 * kRationalSize;
    const std::uint32_t rowBytes = CheckedSize(bitmap.PackedRowSize());
    // The only size check needed here, since the rows end the file.
    CheckedSize(std::uint64_t{rows} + std::uint64_t{rowBytes} * static_cast<std::uint64_t>(bitmap.Height()));
    // Palette {0xFFFFFF, 0} makes 0 white. Any other first entry, as in {0, 0xFFFFFF}, makes 0
    // black.
    const bool whiteFirst = !bitmap.Palette().empty() && (bitmap.Palette()[0] & 0xFFFFFF) == 0xFFFFFF;

    TTiffBlock block;
    // The directory follows the 8-byte header directly.
    block.Header(kHeaderSize);
    block.Directory(
        bitmap, {.rationals = rationals,
                 .rows = rows,
                 .rowBytes = rowBytes,
                 .own = {{tagBitsPerSample, ttShort, 1, 1},
                         {tagPhotometric, ttShort, 1, whiteFirst ? kPhotometricWhiteIsZero : kPhotometricBlackIsZero},
                         {tagSamplesPerPixel, ttShort, 1, 1}}});
    block.Resolution();
    block.Flush(stream);
    WriteRows(stream, bitmap, rowBytes);
}

} // namespace

void WriteBitmapAsTiff(io::Stream& stream, const TDib& bitmap) {
    // 16, 24 and 32 bits fall to the default.
    switch (bitmap.BitCount()) {
    case 1: WriteMonochrome(stream, bitmap); break;
    case 4:
    case 8: WritePalette(stream, bitmap); break;
    default: WriteRgb(stream, bitmap); break;
    }
}

} // namespace zor
