/*
 * Tests TBitmap: it writes a picture as a 24-bit bottom-up BMP, reads back many valid layouts and
 * keeps their exact bytes, refuses impossible headers with DamagedRecordError and cut files with
 * StreamError, and an outside decoder reads the file inside an image record. The Bmp builder
 * composes test files field by field and derives each size left at -1 from the header fields. A
 * case therefore changes only the field it is about. Refused reads are checked to leave the bitmap
 * as it was.
 */
#include "GeometryRecords.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace zor;
using namespace zor::test;

namespace {

// Expecting the position at the stream's end catches a reader that consumes too much or too
// little.
TBitmap Loaded(const ByteVec& bytes) {
    io::MemoryStream stream(bytes);
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size()) << "BMP not read to its end";
    return bitmap;
}

TEST(Bitmap, WritesABottomUp24BitFileThatDecodesToTheSamePixels) {
    const QImage image = TestImage(5, 3);
    TBitmap bitmap;
    bitmap.SetImage(image);
    EXPECT_EQ(bitmap.Width(), 5);
    EXPECT_EQ(bitmap.Height(), 3);
    const ByteVec& bytes = bitmap.Bytes();
    // 54 header bytes and 3 rows of 15 pixel bytes padded to 16.
    ASSERT_EQ(bytes.size(), 54u + 3 * 16);
    // Offset 28 is the bit count: 14 file header bytes, then size 4, width 4, height 4 and planes
    // 2.
    EXPECT_EQ(bytes[28], 24);
    // Bottom-up: the file's last row is the image's first; red is stored as B, G, R.
    EXPECT_EQ(ByteVec(bytes.begin() + 54 + 32, bytes.begin() + 54 + 35), (ByteVec{0, 0, 255}));

    // Compared as RGB32, so only the pixel values count and not the format the decoder chose.
    const QImage decoded = Loaded(bytes).ToImage();
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image);
}

TEST(Bitmap, AnEmptyPictureWritesA0By0FileThatReadsBackEmpty) {
    const TBitmap empty;
    const ByteVec bytes = BitmapBytes(empty);
    ASSERT_EQ(bytes.size(), 54u);
    const TBitmap read = Loaded(bytes);
    EXPECT_TRUE(read.Empty());
    EXPECT_TRUE(read.ToImage().isNull());
    EXPECT_EQ(BitmapBytes(read), bytes);

    // Setting a null image clears a bitmap that held pixels.
    TBitmap cleared;
    cleared.SetImage(TestImage(2, 2));
    cleared.SetImage(QImage());
    EXPECT_TRUE(cleared.Empty());
}

// A BMP file put together field by field.
struct Bmp {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colorsUsed = 0;
    std::int64_t colorTableBytes = -1; // -1: as the header says
    std::int64_t pixelBytes = -1;      // -1: rows of the width and bits
    std::int64_t fileSize = -1;        // -1: the bytes written
    std::int64_t pixelOffset = -1;     // -1: right after the colour table
    std::uint32_t gap = 0;             // bytes between the colour table and the pixels
    std::uint32_t trailer = 0;         // bytes after the pixels
    std::uint32_t profile = 0;         // bytes of a colour profile after the pixels (124-byte header)
    std::int64_t profileOffset = -1;   // -1: right after the pixels, from the info header's start
    char signature[2] = {'B', 'M'};

    ByteVec Build() const {
        // Palette entries: at 8 bits or fewer, colorsUsed or else 2^bits (8 bits gives 256); above
        // 8 bits, only colorsUsed.
        const std::int64_t colors = bits <= 8 ? (colorsUsed ? colorsUsed : (1 << bits)) : colorsUsed;
        // Core headers use 3-byte palette entries and all others 4, so the default 8-bit file has
        // 256 × 4 = 1024 table bytes.
        const std::int64_t table = colorTableBytes >= 0 ? colorTableBytes : colors * (headerSize == 12 ? 3 : 4);
        // Rows pad to 4 bytes: width 9 at 1 bit gives (9 + 31) / 32 = 1 word, 4 bytes; width 2 at
        // 24 bits gives (48 + 31) / 32 = 2 words, 8 bytes.
        const std::int64_t stride = ((std::int64_t{width} * bits + 31) / 32) * 4;
        const std::int64_t pixels = pixelBytes >= 0 ? pixelBytes : stride * std::abs(std::int64_t{height});
        const std::int64_t offset = pixelOffset >= 0 ? pixelOffset : 14 + headerSize + table + gap;
        // The default file size covers every byte written, so a case that sets fileSize breaks
        // only that field.
        const std::int64_t total = 14 + headerSize + table + gap + pixels + trailer + profile;
        Record r;
        // File header: signature, file size, the two reserved 16-bit words written as one zero
        // int32, then the pixel offset.
        r.u8(signature[0]).u8(signature[1]).value(static_cast<std::uint32_t>(fileSize >= 0 ? fileSize : total));
        r.i32(0).value(static_cast<std::uint32_t>(offset));
        r.value(headerSize);
        if (headerSize == 12) {
            // The core header has 16-bit width and height and no compression or colour counts.
            r.value(static_cast<std::uint16_t>(width))
                .value(static_cast<std::uint16_t>(height))
                .value(planes)
                .value(bits);
        } else {
            r.i32(width).i32(height).value(planes).value(bits).value(compression).value(imageSize);
            // Horizontal and vertical resolution, colours used, and colours important as 0.
            r.i32(2835).i32(2835).value(colorsUsed).i32(0);
            // Sizes from 41 to 124 get zero bytes after the 40 written; smaller or larger sizes
            // get none, so what follows is read as the rest of the header.
            r.raw(ByteVec(headerSize > 40 && headerSize <= 124 ? headerSize - 40 : 0, 0));
        }
        // Table and pixel bytes are counting patterns; the tests compare layout and bytes, not
        // colours.
        for (std::int64_t i = 0; i < table; ++i)
            r.u8(static_cast<std::uint8_t>(i * 7));
        r.raw(ByteVec(gap, 0xEE));
        for (std::int64_t i = 0; i < pixels; ++i)
            r.u8(static_cast<std::uint8_t>(i));
        r.raw(ByteVec(trailer, 0xDD));
        if (profile) {
            r.raw(ByteVec(profile, 0xCC));
            const std::uint32_t embedded = 0x4D424544;
            const auto at =
                static_cast<std::uint32_t>(profileOffset >= 0 ? profileOffset : headerSize + table + gap + pixels);
            // Patches the 124-byte header in place: offset 70 takes the colour-space type, and 126
            // and 130 take the profile's offset, counted from the info header, and its size.
            std::memcpy(r.v.data() + 70, &embedded, 4);
            std::memcpy(r.v.data() + 126, &at, 4);
            std::memcpy(r.v.data() + 130, &profile, 4);
        }
        return r.v;
    }
};

TEST(Bitmap, AcceptsTheStandardLayoutsAndKeepsTheirBytes) {
    struct Case {
        const char* what;
        Bmp bmp;
        std::int32_t width, height;
    };
    // Starts from the default 8-bit 2 × 2 file and changes only the fields the case names.
    auto with = [](auto change) {
        Bmp b;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"8-bit palette", Bmp{}, 2, 2},
        {"1-bit", with([](Bmp& b) {
             b.bits = 1;
             b.width = 9;
         }),
         9, 2},
        {"4-bit, 3 colours used", with([](Bmp& b) {
             b.bits = 4;
             b.colorsUsed = 3;
         }),
         2, 2},
        {"16-bit bit fields after a 40-byte header", with([](Bmp& b) {
             b.bits = 16;
             b.compression = 3;
             // Bit fields after a 40-byte header: three 4-byte masks make the 12-byte table.
             b.colorTableBytes = 12;
         }),
         2, 2},
        {"32-bit, 124-byte header", with([](Bmp& b) {
             b.bits = 32;
             b.headerSize = 124;
         }),
         2, 2},
        {"24-bit, 108-byte header, top-down", with([](Bmp& b) {
             b.bits = 24;
             b.headerSize = 108;
             // A negative height means rows run top-down; the expected height is its magnitude, 3.
             b.height = -3;
         }),
         2, 3},
        {"52- and 56-byte headers", with([](Bmp& b) {
             b.bits = 24;
             b.headerSize = 56;
         }),
         2, 2},
        {"core header", with([](Bmp& b) {
             b.headerSize = 12;
             b.bits = 24;
             b.width = 3;
         }),
         3, 2},
        {"run-length 8-bit", with([](Bmp& b) {
             b.compression = 1;
             // Run-length data has no stride; its size comes from imageSize, here 6 bytes.
             b.imageSize = 6;
             b.pixelBytes = 6;
         }),
         2, 2},
        {"gap before the pixels", with([](Bmp& b) {
             b.bits = 24;
             b.gap = 10;
         }),
         2, 2},
        {"pixel block padded and counted in the image size", with([](Bmp& b) {
             b.bits = 24;
             // imageSize 18 counts the 16 pixel bytes and the 2 trailer bytes, and the position
             // check expects all 18 consumed.
             b.imageSize = 18;
             b.pixelBytes = 16;
             b.trailer = 2;
         }),
         2, 2},
        {"0 x 0", with([](Bmp& b) {
             b.width = 0;
             b.height = 0;
             b.bits = 24;
         }),
         0, 0},
        {"colour profile after the pixels", with([](Bmp& b) {
             b.bits = 24;
             b.headerSize = 124;
             b.profile = 20;
         }),
         2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVec bytes = c.bmp.Build();
        const ByteVec file = bytes;
        // Because of these extra bytes, the position check shows that the reader stops at the
        // file's own end, not the stream's.
        bytes.insert(bytes.end(), {1, 2, 3}); // the rest of the record
        io::MemoryStream stream(bytes);
        TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(file.size()));
        EXPECT_EQ(bitmap.Width(), c.width);
        EXPECT_EQ(bitmap.Height(), c.height);
        // Re-saving gives the original bytes, with padding, gaps, trailers and profiles.
        EXPECT_EQ(BitmapBytes(bitmap), file);
        bitmap.ToImage(); // the made-up pixels decode or not, but safely
    }
}

TEST(Bitmap, RefusesHeadersThatCannotBeRight) {
    struct Case {
        const char* what;
        Bmp bmp;
    };
    auto with = [](auto change) {
        Bmp b;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"no signature", with([](Bmp& b) { b.signature[0] = 'M'; })},
        {"info header of 64 bytes", with([](Bmp& b) { b.headerSize = 64; })},
        {"info header of 0 bytes", with([](Bmp& b) {
             b.headerSize = 0;
             b.colorTableBytes = 0;
         })},
        {"info header of 4 GB", with([](Bmp& b) {
             // A header size near 2^32 with a file size of 100 must be refused from the sizes
             // alone, as damage and not as a short stream.
             b.headerSize = 0xFFFFFFF0;
             b.colorTableBytes = 0;
             b.pixelBytes = 0;
             b.fileSize = 100;
         })},
        {"2 planes", with([](Bmp& b) { b.planes = 2; })},
        {"bit count 0", with([](Bmp& b) {
             b.bits = 0;
             b.colorTableBytes = 0;
         })},
        {"bit count 7", with([](Bmp& b) {
             b.bits = 7;
             b.colorTableBytes = 0;
         })},
        {"bit count 16 in a core header", with([](Bmp& b) {
             b.headerSize = 12;
             b.bits = 16;
         })},
        {"JPEG compression", with([](Bmp& b) {
             b.bits = 24;
             b.compression = 4;
         })},
        {"4-bit run-length on 8 bits", with([](Bmp& b) {
             b.compression = 2;
             b.imageSize = 4;
             b.pixelBytes = 4;
         })},
        {"bit fields on 24 bits", with([](Bmp& b) {
             b.bits = 24;
             b.compression = 3;
         })},
        {"run-length without a data size", with([](Bmp& b) {
             b.compression = 1;
             // Run-length data with no bytes behind it.
             b.pixelBytes = 0;
         })},
        {"top-down run-length", with([](Bmp& b) {
             b.compression = 1;
             b.height = -2;
             b.imageSize = 4;
             b.pixelBytes = 4;
         })},
        {"negative width", with([](Bmp& b) {
             b.width = -2;
             b.pixelBytes = 8;
         })},
        {"width beyond the limit", with([](Bmp& b) {
             // 70000 is refused even with a single row.
             b.width = 70000;
             b.height = 1;
         })},
        {"too many pixels", with([](Bmp& b) {
             b.compression = 1;
             // 60000 × 60000 = 3.6 billion pixels from 2 run-length bytes.
             b.width = 60000;
             b.height = 60000;
             b.imageSize = 2;
             b.pixelBytes = 2;
         })},
        {"height of -2^31", with([](Bmp& b) {
             b.bits = 24;
             // -2^31 has no positive magnitude in 32 bits.
             b.height = std::numeric_limits<std::int32_t>::min();
             b.pixelBytes = 0;
         })},
        {"more colours than the bits allow", with([](Bmp& b) {
             b.bits = 4;
             // 4 bits allow at most 16 palette entries.
             b.colorsUsed = 17;
         })},
        {"colour table of 2^32 - 1 entries", with([](Bmp& b) {
             b.bits = 24;
             b.colorsUsed = 0xFFFFFFFF;
             b.colorTableBytes = 0;
         })},
        {"pixel offset inside the colour table", with([](Bmp& b) {
             // Offset 1054 lies inside the 1024-byte table, which runs from 54 to 1078.
             b.pixelOffset = 54 + 1000;
             b.fileSize = 54 + 1024 + 8;
             b.pixelBytes = 8;
         })},
        {"colour profile inside the header", with([](Bmp& b) {
             b.bits = 24;
             b.headerSize = 124;
             b.profile = 20;
             // Offset 100, counted from the info header, points inside its own 124 bytes.
             b.profileOffset = 100;
         })},
        {"file size larger than the headers say", with([](Bmp& b) { b.trailer = 4; })},
        {"file size smaller than the headers say", with([](Bmp& b) { b.fileSize = 54 + 1024; })},
        {"file size of 4 GB", with([](Bmp& b) { b.fileSize = 0xFFFFFFFF; })},
        {"file size beyond the record", with([](Bmp& b) {
             b.bits = 24;
             b.width = 1000;
             b.height = 1000;
             b.pixelBytes = 100;
             // The header claims 3 000 054 bytes where only 154 exist.
             b.fileSize = 54 + 3'000'000;
         })},
    };
    for (const Case& c : cases) {
        io::MemoryStream stream(c.bmp.Build());
        TBitmap bitmap;
        // Loaded first, so the check that a refused read changes nothing has content to compare.
        bitmap.SetImage(TestImage(1, 1));
        const ByteVec before = bitmap.Bytes();
        EXPECT_THROW(bitmap.LoadFromStream(stream), io::DamagedRecordError) << c.what;
        EXPECT_EQ(bitmap.Bytes(), before) << c.what << ": a failed read changes nothing";
    }
}

TEST(Bitmap, EveryShortenedFileFailsWithAStreamError) {
    TBitmap bitmap;
    bitmap.SetImage(TestImage(3, 2));
    const ByteVec& full = bitmap.Bytes();
    // Cuts from 0 bytes to one short of the whole file, so every header field and the pixels are
    // each cut off at some point.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        io::MemoryStream stream(ByteVec(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
        TBitmap read;
        EXPECT_THROW(read.LoadFromStream(stream), io::StreamError) << "cut at " << cut;
        EXPECT_TRUE(read.Empty());
    }
}

TEST(Bitmap, PictureTooLargeToStoreIsRefused) {
    TBitmap bitmap;
    EXPECT_THROW(bitmap.SetImage(QImage(static_cast<int>(kMaxBitmapSide) + 1, 1, QImage::Format_RGB32)),
                 std::length_error);
}

// The picture inside a written image record, cut out by its own length field.
TEST(Bitmap, EmbeddedFileIsReadByAnOutsideReader) {
    const char* python = "/usr/bin/python3";
    if (!std::filesystem::exists(python) || std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "PIL for /usr/bin/python3 is not installed (Debian package python3-pil)";

    TImageGeometry image;
    image.SetPointArray({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    image.GetBitmap().SetImage(TestImage(7, 5));
    const ByteVec record = Written(image);
    // The picture starts after 1 + 4 + 3 × 24 = 77 bytes of the record's leading fields and
    // points.
    const std::size_t start = 1 + 4 + 3 * 24;
    std::uint32_t size;
    // The BMP's own file size field sits 2 bytes in, after the signature.
    std::memcpy(&size, record.data() + start + 2, 4);
    // The record ends 128 bytes after the picture.
    ASSERT_EQ(record.size(), start + size + 128);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("picture.bmp").toStdString();
    // Only the bytes counted by the length field go to disk, so the outside reader also checks
    // that field.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data() + start), static_cast<std::streamsize>(size));

    // Appended piece by piece: GCC 12 warns falsely on a chain of + here.
    std::string command(python);
    command += " -c 'import sys; from PIL import Image; im = Image.open(sys.argv[1]); im.load(); "
               "print(im.size[0], im.size[1], *im.convert(\"RGB\").getpixel((0, 0)))' '";
    command += path;
    command += "'";
    // Prints width, height and the RGB of the top-left pixel, which is expected to be red.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[128] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    ASSERT_TRUE(got);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(line, "7 5 255 0 0\n") << "size and the top-left pixel";
}

} // namespace
