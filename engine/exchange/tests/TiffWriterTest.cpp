/*
 * Tests WriteBitmapAsTiff byte by byte and with outside readers. Tiff writes a picture into a
 * memory stream. Directory parses the file's one directory into a map from tag to type, count and
 * value, checking the tag order and that no second directory follows. The tests compare fixed
 * offsets, pixel bytes and directory entries for 24-, 32- and 16-bit colour, for palette pictures
 * of 8, 4 and 1 bits, and for a width over 65535. Where the tools are installed, tiffinfo must
 * read each saved file without complaint and PIL must decode the expected pixels.
 */
#include "support/PictureCheck.h"

#include "exchange/pictures/TiffWriter.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace zor;
using namespace zor::test;

namespace {

// One 12-byte directory entry without its tag, which is the map's key.
struct TEntry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t value = 0; // a SHORT's value, or the LONG value or offset
    bool operator==(const TEntry&) const = default;
};
using TDirectory = std::map<std::uint16_t, TEntry>;

// Writes into memory and returns the bytes, so offsets in them count from the TIFF header.
std::vector<std::uint8_t> Tiff(const TDib& dib) {
    io::MemoryStream stream;
    WriteBitmapAsTiff(stream, dib);
    return stream.TakeBytes();
}

// The directory at the header's offset; tags must ascend.
TDirectory Directory(const std::vector<std::uint8_t>& file) {
    // Reads the count at the header's offset, then 12-byte entries of tag, type, count and value;
    // a single SHORT takes only the low two bytes of the value field.
    TDirectory directory;
    const std::uint32_t at = Le32(file, 4);
    const std::uint16_t count = Le16(file, at);
    std::uint16_t last = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t e = at + 2 + 12u * i;
        const std::uint16_t tag = Le16(file, e);
        EXPECT_GT(tag, last) << "tags out of order";
        last = tag;
        const std::uint16_t type = Le16(file, e + 2);
        const std::uint32_t n = Le32(file, e + 4);
        directory[tag] = {type, n, type == 3 && n == 1 ? Le16(file, e + 8) : Le32(file, e + 8)};
    }
    // The four bytes after the entries must be zero, meaning there is one directory only.
    EXPECT_EQ(Le32(file, at + 2 + 12u * count), 0u) << "a next directory";
    return directory;
}

// Field types as TIFF numbers them.
enum : std::uint16_t {
    kAscii = 2,
    kShort = 3,
    kLong = 4,
    kRational = 5
};

class TiffCheck : public ::testing::Test {
protected:
    QString Save(const std::vector<std::uint8_t>& file, const char* name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteAll(path, file));
        return path;
    }

    // tiffinfo reads the file without a word of complaint.
    void ExpectCleanTiffinfo(const QString& path, bool software = true) {
        // Without tiffinfo the check is skipped, not failed.
        if (QStandardPaths::findExecutable("tiffinfo").isEmpty()) {
            std::cout << "tiffinfo is not installed (Debian package libtiff-tools); not checked\n";
            return;
        }
        const std::optional<TToolRun> run = RunTool("tiffinfo", {path});
        ASSERT_TRUE(run);
        EXPECT_EQ(run->exitCode, 0);
        EXPECT_TRUE(run->err.isEmpty()) << run->err.toStdString();
        // software true means the Software tag's text must appear in tiffinfo's output.
        EXPECT_EQ(run->out.contains("Software: ZORDraw 1"), software) << run->out.toStdString();
    }

    QTemporaryDir dir;
};

// Top row red, green, blue; bottom row three colours no channel order confuses.
const TPixels kSixPixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 0xFA8007, 0x000000};

TEST_F(TiffCheck, RgbPictureHasTheFixedLayout) {
    const std::vector<std::uint8_t> file = Tiff(DirectDib(3, 2, 24, kSixPixels));
    // The layout is an 8-byte header, the two resolutions at 8 and 16, bits per sample at 24, then
    // 18 pixel bytes (3 × 2 × 3) at 30. After them comes the directory at 48, which takes 2 + 15 ×
    // 12 + 4 = 186 bytes and ends at 234, and then the 10-byte text.
    ASSERT_EQ(file.size(), 234u + 10u); // the software text after the directory
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 4), (std::vector<std::uint8_t>{'I', 'I', 42, 0}));
    EXPECT_EQ(Le32(file, 4), 48u);
    for (std::size_t at : {8u, 16u}) {
        // 960 / 10 = 96 pixels per unit for both resolutions.
        EXPECT_EQ(Le32(file, at), 960u);
        EXPECT_EQ(Le32(file, at + 4), 10u);
    }
    EXPECT_EQ((std::tuple{Le16(file, 24), Le16(file, 26), Le16(file, 28)}), (std::tuple{8, 8, 8}));
    // One byte each of red, green and blue per pixel, top row first.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 30, file.begin() + 48),
              (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 128, 7, 0, 0, 0}));
    // The values 8, 16, 24 and 234 are offsets of data outside the entries; 30 and 18 are the
    // strip's offset and byte count.
    EXPECT_EQ(Directory(file), (TDirectory{
                                   {254, {kLong, 1, 0}},
                                   {256, {kShort, 1, 3}},
                                   {257, {kShort, 1, 2}},
                                   {258, {kShort, 3, 24}},
                                   {259, {kShort, 1, 1}},
                                   {262, {kShort, 1, 2}},
                                   {273, {kLong, 1, 30}},
                                   {277, {kShort, 1, 3}},
                                   {278, {kLong, 1, 2}},
                                   {279, {kLong, 1, 18}},
                                   {282, {kRational, 1, 8}},
                                   {283, {kRational, 1, 16}},
                                   {284, {kShort, 1, 1}},
                                   {296, {kShort, 1, 2}},
                                   {305, {kAscii, 10, 234}},
                               }));
    EXPECT_EQ(std::string(file.begin() + 234, file.end()), std::string("ZORDraw 1\0", 10));

    // The same picture at 32 bits, and stored top row first, gives the same file.
    EXPECT_EQ(Tiff(DirectDib(3, 2, 32, kSixPixels)), file);
    EXPECT_EQ(Tiff(DirectDib(3, 2, 24, kSixPixels, true)), file);
    EXPECT_EQ(Tiff(DirectDib(3, 2, 32, kSixPixels, true)), file);

    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    const QString path = Save(file, "rgb.tif");
    ExpectCleanTiffinfo(path);
    const TDecoded decoded = DecodeWithPil(path);
    EXPECT_EQ(decoded.mode, "RGB");
    EXPECT_EQ(decoded.pixels, Hex(kSixPixels));
}

// Eight bytes are written first. The TIFF written after them must match the standalone file byte
// for byte, so the writer's offsets count from where it starts, not from the stream's beginning.
TEST_F(TiffCheck, OffsetsCountFromWhereTheFileStarts) {
    io::MemoryStream stream;
    stream.Write("preamble", 8);
    WriteBitmapAsTiff(stream, DirectDib(3, 2, 24, kSixPixels));
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.end()), Tiff(DirectDib(3, 2, 24, kSixPixels)));
}

TEST_F(TiffCheck, SixteenBitChannelsSpreadToFullRange) {
    // 5-bit channels 31, 0, 16 and 1 become 255, 0, 132 and 8.
    const TPixels pixels = {0xFFFFFF, 0x000000, 0x808080, 0x08F800};
    const std::vector<std::uint8_t> file = Tiff(DirectDib(2, 2, 16, pixels));
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 30, file.begin() + 42),
              (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 132, 132, 132, 8, 255, 0}));
    // The output is 24-bit RGB whatever the source depth.
    EXPECT_EQ(Directory(file).at(258), (TEntry{kShort, 3, 24}));
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    const QString path = Save(file, "16.tif");
    ExpectCleanTiffinfo(path);
    EXPECT_EQ(DecodeWithPil(path).pixels, "ffffff 000000 848484 08ff00");
}

TEST_F(TiffCheck, PalettePicturesKeepTheirColourMap) {
    // Three colours in a palette of 256: the rest of the map is black.
    const std::vector<std::uint32_t> palette = {0x102030, 0xFFFFFF, 0xA0B0C0};
    const std::vector<int> indices = {0, 1, 2, 2, 1, 0};
    const std::vector<std::uint8_t> file = Tiff(IndexedDib(3, 2, 8, indices, palette));
    // The colour map starts at 8 and holds 256 reds, then 256 greens, then 256 blues. Each is
    // 16-bit with the 8-bit value in its high byte, so 0x10 becomes 0x1000.
    EXPECT_EQ(Le16(file, 8), 0x1000);           // the first red
    EXPECT_EQ(Le16(file, 8 + 2 * 256), 0x2000); // the first green
    // 8 + 4 × 256 is the first blue, and + 4 reaches the third entry's, whose blue 0xC0 becomes
    // 0xC000.
    EXPECT_EQ(Le16(file, 8 + 4 * 256 + 4), 0xC000);
    // 8 + 2 × 3 is the fourth red, beyond the three palette colours.
    EXPECT_EQ(Le16(file, 8 + 2 * 3), 0); // past the palette
    // The map's 768 shorts take 1536 bytes, so the resolutions follow at 1544 and 1552 and the 6
    // pixel bytes at 1560.
    EXPECT_EQ(Le32(file, 1544), 960u);
    EXPECT_EQ(Le32(file, 1552), 960u);
    const TDirectory directory = Directory(file);
    EXPECT_EQ(directory.at(262), (TEntry{kShort, 1, 3}));
    EXPECT_EQ(directory.at(273), (TEntry{kLong, 1, 1560}));
    EXPECT_EQ(directory.at(279), (TEntry{kLong, 1, 6}));
    EXPECT_EQ(directory.at(282), (TEntry{kRational, 1, 1544}));
    EXPECT_EQ(directory.at(320), (TEntry{kShort, 768, 8}));
    // 186 = 2 + 15 × 12 + 4, so this directory also has 15 entries, and the text follows it.
    EXPECT_EQ(directory.at(305).value, Le32(file, 4) + 186);

    // Four bits, ten pixels wide: every column is written, five bytes a row.
    std::vector<int> ten;
    // Indices 0, 1, 2 repeated over 20 pixels.
    for (int i = 0; i < 20; ++i)
        ten.push_back(i % 3);
    const std::vector<std::uint8_t> nibbles = Tiff(IndexedDib(10, 2, 4, ten, palette));
    // Ten 4-bit pixels take 5 bytes a row, which makes 10 bytes for both rows.
    EXPECT_EQ(Directory(nibbles).at(256), (TEntry{kShort, 1, 10}));
    EXPECT_EQ(Directory(nibbles).at(279), (TEntry{kLong, 1, 10}));

    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    // Each file is checked by tiffinfo and decoded with PIL, which must report palette mode.
    for (const auto& [bytes, name, expected] :
         {std::tuple{file, "8.tif", std::string("102030 ffffff a0b0c0 a0b0c0 ffffff 102030")},
          std::tuple{nibbles, "4.tif",
                     std::string("102030 ffffff a0b0c0 102030 ffffff a0b0c0 102030 ffffff a0b0c0 102030 "
                                 "ffffff a0b0c0 102030 ffffff a0b0c0 102030 ffffff a0b0c0 102030 ffffff")}}) {
        const QString path = Save(bytes, name);
        ExpectCleanTiffinfo(path);
        const TDecoded decoded = DecodeWithPil(path);
        EXPECT_EQ(decoded.mode, "P") << name;
        EXPECT_EQ(decoded.pixels, expected) << name;
    }
}

TEST_F(TiffCheck, OneBitPicturesShowTheirBlackAndWhite) {
    // Nine pixels wide: two bytes a row, the directory first.
    const std::vector<int> indices = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0};
    // The directory comes first, at 8, with 13 entries: 2 + 13 × 12 + 4 = 162 bytes ending at 170.
    // The two resolutions go at 170, and the pixels follow at 186.
    const std::vector<std::uint8_t> blackFirst = Tiff(IndexedDib(9, 2, 1, indices, {0x000000, 0xFFFFFF}));
    EXPECT_EQ(Le32(blackFirst, 4), 8u);
    EXPECT_EQ(Le16(blackFirst, 8), 13u);
    TDirectory directory = Directory(blackFirst);
    // Index 0 is black here, and the photometric value 1 lets bit 0 stand for black.
    EXPECT_EQ(directory.at(262), (TEntry{kShort, 1, 1}));
    EXPECT_EQ(directory.at(282), (TEntry{kRational, 1, 170}));
    EXPECT_EQ(directory.at(273), (TEntry{kLong, 1, 186}));
    EXPECT_EQ(directory.at(279), (TEntry{kLong, 1, 4}));
    // This file has no Software text, which is why the tiffinfo check below expects none.
    EXPECT_EQ(directory.count(305), 0u);
    // Bits are packed most significant first and each row is padded to whole bytes. So
    // 1,0,0,0,0,0,0,0 | 1 gives 0x80 0x80, and 0,1,1,1,1,1,1,1 | 0 gives 0x7F 0x00.
    EXPECT_EQ(std::vector<std::uint8_t>(blackFirst.begin() + 186, blackFirst.end()),
              (std::vector<std::uint8_t>{0x80, 0x80, 0x7F, 0x00}));
    // A palette with white first keeps the picture the right way round.
    const std::vector<std::uint8_t> whiteFirst = Tiff(IndexedDib(9, 2, 1, indices, {0xFFFFFF, 0x000000}));
    // With white at index 0 the value is 0, and the same index bits decode to the colours this
    // palette names.
    EXPECT_EQ(Directory(whiteFirst).at(262), (TEntry{kShort, 1, 0}));

    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    const std::string one = "ffffff 000000 000000 000000 000000 000000 000000 000000 ffffff ";
    const std::string two = "000000 ffffff ffffff ffffff ffffff ffffff ffffff ffffff 000000";
    const QString blackPath = Save(blackFirst, "black.tif");
    const QString whitePath = Save(whiteFirst, "white.tif");
    ExpectCleanTiffinfo(blackPath, false);
    EXPECT_EQ(DecodeWithPil(blackPath).pixels, one + two);
    EXPECT_EQ(DecodeWithPil(whitePath).pixels, "000000 ffffff ffffff ffffff ffffff ffffff ffffff ffffff 000000 "
                                               "ffffff 000000 000000 000000 000000 000000 000000 000000 ffffff");
}

TEST_F(TiffCheck, WideSidesTakeLongEntries) {
    // 70000 is over 65535, so the width needs a LONG while the height of 1 stays a SHORT.
    const int width = 70000;
    const TDib dib = IndexedDib(width, 1, 8, std::vector<int>(width, 1), {0, 0xFFFFFF});
    const std::vector<std::uint8_t> file = Tiff(dib);
    EXPECT_EQ(Directory(file).at(256), (TEntry{kLong, 1, 70000}));
    EXPECT_EQ(Directory(file).at(257), (TEntry{kShort, 1, 1}));
    // This picture is only read by tiffinfo, not decoded with PIL.
    ExpectCleanTiffinfo(Save(file, "wide.tif"));
}

} // namespace
