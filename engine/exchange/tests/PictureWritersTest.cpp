// BMP and JPEG writers, read back by PIL.

#include "support/FailingStream.h"
#include "support/PictureCheck.h"

#include "exchange/files/SaveError.h"
#include "exchange/pictures/BmpWriter.h"
#include "exchange/pictures/JpegWriter.h"
#include "io/MemoryStream.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::test;

namespace {

// As 3 x 2, the top row is red, green and blue, and the bottom row is 0x010203, 0xFA8007 and
// black.
const TPixels kSixPixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x010203, 0xFA8007, 0x000000};

// Runs a writer against a memory stream and returns the bytes it wrote.
template <class Writer>
std::vector<std::uint8_t> Written(Writer write, const TDib& dib) {
    io::MemoryStream stream;
    write(stream, dib);
    return stream.TakeBytes();
}

std::vector<std::uint8_t> Bmp(const TDib& dib) {
    return Written([](io::Stream& s, const TDib& d) { WriteBitmapAsBmp(s, d); }, dib);
}

std::vector<std::uint8_t> Jpeg(const TDib& dib) {
    return Written([](io::Stream& s, const TDib& d) { WriteBitmapAsJpeg(s, d); }, dib);
}

class PictureWriters : public ::testing::Test {
protected:
    QString Save(const std::vector<std::uint8_t>& bytes, const char* name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteAll(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(PictureWriters, BmpKeepsThePixelFormatBottomRowFirst) {
    // 32 bits are written as 24: 12 bytes a row with the padding.
    const std::vector<std::uint8_t> file = Bmp(DirectDib(3, 2, 32, kSixPixels, true));
    // 3 pixels of 3 bytes make 9, padded to 12; two rows give 24 bytes after the 54-byte headers.
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), 78u);
    EXPECT_EQ(Le32(file, 10), 54u);
    EXPECT_EQ(Le32(file, 22), 2u); // positive height: bottom row first
    EXPECT_EQ(Le16(file, 28), 24u);
    // 3780 pixels per metre is about 96 per inch.
    EXPECT_EQ(Le32(file, 38), 3780u);
    // The first stored row is the picture's bottom row, in blue, green, red order: 0xFA8007
    // becomes 7, 128, 250, followed by three zero padding bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 54, file.begin() + 66),
              (std::vector<std::uint8_t>{3, 2, 1, 7, 128, 250, 0, 0, 0, 0, 0, 0}));
    // A bottom-up source gives the same bytes, so only the picture's orientation matters, not its
    // storage.
    EXPECT_EQ(Bmp(DirectDib(3, 2, 32, kSixPixels, false)), file);

    // Palette pictures carry every entry, the missing ones black.
    const std::vector<std::uint8_t> indexed =
        Bmp(IndexedDib(3, 2, 8, {0, 1, 2, 2, 1, 0}, {0x102030, 0xFFFFFF, 0xA0B0C0}));
    // 256 palette entries of 4 bytes each follow the headers, though only 3 were given.
    EXPECT_EQ(Le32(indexed, 10), 54u + 1024u);
    EXPECT_EQ(Le32(indexed, 46), 256u);
    EXPECT_EQ(Le32(indexed, 54), 0x102030u);
    // Entry 3, 12 bytes in, is one the palette lacks.
    EXPECT_EQ(Le32(indexed, 54 + 12), 0u);

    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    const TDecoded rgb = DecodeWithPil(Save(file, "rgb.bmp"));
    EXPECT_EQ(rgb.format, "BMP");
    EXPECT_EQ((std::pair{rgb.width, rgb.height}), (std::pair{3, 2}));
    EXPECT_EQ(rgb.pixels, Hex(kSixPixels));
    const TPixels fullChannels = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0xFFFF00};
    // Only full and empty channels are used, so the 16-bit round trip is exact.
    EXPECT_EQ(DecodeWithPil(Save(Bmp(DirectDib(3, 2, 16, fullChannels)), "16.bmp")).pixels, Hex(fullChannels));
    EXPECT_EQ(DecodeWithPil(Save(indexed, "8.bmp")).pixels, "102030 ffffff a0b0c0 a0b0c0 ffffff 102030");
    // Index 1 is black here, and 9 pixels run into a second byte of the row.
    const TDib mono = IndexedDib(9, 1, 1, {1, 0, 0, 0, 0, 0, 0, 0, 1}, {0xFFFFFF, 0x000000});
    EXPECT_EQ(DecodeWithPil(Save(Bmp(mono), "1.bmp")).pixels,
              "000000 ffffff ffffff ffffff ffffff ffffff ffffff ffffff 000000");
}

// Format, mode, size, progressive, chroma sampling (2 is 4:2:0), the first
// luminance step (quality 90 scales 16 to 3), density, and whether the middle
// pixel is near the colour.
std::string JpegSummary(const QString& path, std::uint32_t colour) {
    static const char* script = R"(
import sys
from PIL import Image, JpegImagePlugin
im = Image.open(sys.argv[1])
want = int(sys.argv[2], 16)
got = im.convert('RGB').getpixel((im.size[0] // 2, im.size[1] // 2))
near = all(abs(g - (want >> s & 255)) <= 4 for g, s in zip(got, (16, 8, 0)))
print(im.format, im.mode, im.size, 'progressive' in im.info, JpegImagePlugin.get_sampling(im),
      im.quantization[0][0], im.info.get('dpi'), near)
)";
    const std::optional<QString> out = RunPython(script, {path, QString::number(colour, 16)});
    return out ? out->trimmed().toStdString() : std::string();
}

TEST_F(PictureWriters, JpegIsBaselineQualityNinetyWithHalvedChroma) {
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    // A colour that 16 bits hold exactly.
    for (int bits : {32, 24, 16}) {
        // 0xCE6331 survives 5 bits. Red 206 has top bits 25, and (25 << 3) | (25 >> 2) = 200 | 6
        // gives 206 again; green 99 and blue 49 work out the same way.
        const TDib dib = DirectDib(40, 24, bits, TPixels(40 * 24, 0xCE6331));
        // Each depth reaches the library differently: 32 bits directly as BGRX, 24 as BGR, and 16
        // through a red-green-blue row.
        EXPECT_EQ(JpegSummary(Save(Jpeg(dib), "flat.jpg"), 0xCE6331), "JPEG RGB (40, 24) False 2 3 (96, 96) True")
            << bits << " bits";
    }
    // A palette picture goes through its colours.
    const TDib indexed = IndexedDib(16, 16, 8, std::vector<int>(256, 1), {0x000000, 0x3264C8});
    EXPECT_EQ(JpegSummary(Save(Jpeg(indexed), "indexed.jpg"), 0x3264C8), "JPEG RGB (16, 16) False 2 3 (96, 96) True");
}

using TFailingStream = FailingStream;

TEST_F(PictureWriters, FailuresComeBackAsErrors) {
    // The stream's own error, from inside the compressor.
    const TDib noisy = [] {
        TPixels pixels(400 * 400);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
        return DirectDib(400, 400, 32, pixels);
    }();
    TFailingStream full(1000);
    // The stream's exception is caught in Drain, the library unwinds, and Fail rethrows it
    // unchanged rather than as a TSaveError.
    EXPECT_THROW(WriteBitmapAsJpeg(full, noisy), io::StreamError);
    // The library's own limit, with its message.
    try {
        TFailingStream roomy(1u << 20);
        // 70000 pixels is above the library's width limit, so compression fails inside the
        // library; the roomy stream keeps the stream out of the failure.
        WriteBitmapAsJpeg(roomy, IndexedDib(70000, 1, 1, std::vector<int>(70000, 0), {0, 0xFFFFFF}));
        ADD_FAILURE() << "a 70000-pixel-wide JPEG was written";
    } catch (const TSaveError& error) {
        // The library's message names its 65500 limit.
        EXPECT_NE(std::string(error.what()).find("65500"), std::string::npos) << error.what();
    }
    // A bitmap the writers do not know.
    EXPECT_THROW(TDib(1, 1, 2, {}, false, std::vector<std::uint8_t>(4)), TSaveError);
    // Two 24-bit pixels take 6 bytes, padded to 8, so two rows need 16 bytes, not 12.
    EXPECT_THROW(TDib(2, 2, 24, {}, false, std::vector<std::uint8_t>(12)), TSaveError);
    // A side of 0 is below the minimum of 1.
    EXPECT_THROW(TDib(0, 2, 24, {}, false, std::vector<std::uint8_t>{}), TSaveError);
}

} // namespace
