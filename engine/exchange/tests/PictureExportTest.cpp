// The format dispatch: a drawing painted through the callback and saved in
// each format, and what happens when that fails.

#include "support/PictureCheck.h"

#include "exchange/files/SaveError.h"
#include "exchange/pictures/PictureExport.h"
#include "gdi/Canvas.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <climits>

using namespace zor;
using namespace zor::test;

namespace {

TEST(PictureFileNameTest, TheFormatsExtensionTakesThePlaceOfTheNamesOwn) {
    // In "dir.v2/a" and "d.tif/a" the dot comes before the last slash, so an extension is added.
    // Type 7 is no format and keeps the name. A name that already has the format's extension keeps
    // its case.
    const std::tuple<const char*, std::int32_t, const char*> cases[] = {
        {"a.png", stJPG, "a.jpg"},    {"a", stBMP, "a.bmp"},      {"dir.v2/a", stTIFF, "dir.v2/a.tif"},
        {"a.b.c", stWMF, "a.b.wmf"},  {"a.tif", stTIFF, "a.tif"}, {"a.png", 7, "a.png"},
        {"a.TIFF", stTIFF, "a.TIFF"}, {"a.tiff", stJPG, "a.jpg"}, {"d.tif/a", stTIFF, "d.tif/a.tif"},
        {"A.JPG", stJPG, "A.JPG"},    {"b.Bmp", stBMP, "b.Bmp"},  {"w.WMF", stWMF, "w.WMF"},
    };
    for (const auto& [name, type, expected] : cases)
        EXPECT_EQ(PictureFileName(name, type).toStdString(), expected) << name << " " << type;
}

// 200 x 120 pixels (50 x 30 mm): a black box from (40, 20) to (80, 60).
TPictureSource BoxPicture() {
    // Brush colour 0 is black; the box lies between x 40 and 80 and y 20 and 60 of the 200 x 120
    // picture.
    return {200, 120, [](gdi::Canvas& canvas) {
                canvas.SetBrush({.color = 0});
                canvas.FillRect({40, 20, 80, 60});
            }};
}

class PictureExport : public ::testing::Test {
protected:
    // Hidden files are counted too, so any file left beside a target shows up in the comparisons.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(PictureExport, BitmapsShowTheDrawingOnWhite) {
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    // Samples white outside the box and black a few pixels inside it, allowing each channel 8
    // levels of drift so that JPEG's loss still passes.
    static const char* script = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
def near(p, c): return all(abs(a - c) <= 8 for a in p)
print(Image.open(sys.argv[1]).format, im.size[0], im.size[1],
      all(near(im.getpixel(p), 255) for p in [(0, 0), (199, 119), (100, 30), (20, 40)]),
      all(near(im.getpixel(p), 0) for p in [(44, 24), (76, 56), (60, 40)]))
)";
    for (const auto& [type, format] : {std::pair{stBMP, "BMP"}, std::pair{stJPG, "JPEG"}, std::pair{stTIFF, "TIFF"}}) {
        // "picture.png" has its extension replaced, and each format writes its own file in the
        // same folder.
        const QString written = SavePicture(dir.filePath("picture.png"), type, BoxPicture());
        EXPECT_EQ(written, PictureFileName(dir.filePath("picture.png"), type));
        const std::optional<QString> out = RunPython(script, {written});
        ASSERT_TRUE(out);
        EXPECT_EQ(out->trimmed().toStdString(), std::string(format) + " 200 120 True True");
    }
    // Exactly three files, so no extra file was left beside any of them.
    EXPECT_EQ(Files(), (QStringList{"picture.bmp", "picture.jpg", "picture.tif"}));
}

TEST_F(PictureExport, MetafileFrameIsTheRegionInMillimetres) {
    const QString written = SavePicture(dir.filePath("picture"), stWMF, BoxPicture());
    ASSERT_EQ(written, dir.filePath("picture.wmf"));
    const QByteArray bytes = ReadAll(written);
    // The frame rectangle read below lies in bytes 24 to 39 of the header.
    ASSERT_GE(bytes.size(), 108);
    const std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 108);
    // 50 x 30 mm in hundredths, the far edges included.
    EXPECT_EQ((std::vector<std::uint32_t>{Le32(header, 24), Le32(header, 28), Le32(header, 32), Le32(header, 36)}),
              (std::vector<std::uint32_t>{0, 0, 4999, 2999}));

    ZOR_REQUIRE_PROGRAM("emf2svg-conv", "emf2svg");
    // Converting to SVG checks that the drawing kept its pixel coordinates, with the box's path
    // starting at 40,20.
    const std::optional<TToolRun> run = RunTool("emf2svg-conv", {"-i", written, "-o", dir.filePath("picture.svg")});
    ASSERT_TRUE(run);
    ASSERT_EQ(run->exitCode, 0) << run->err.toStdString();
    const QString svg = QString::fromUtf8(ReadAll(dir.filePath("picture.svg")));
    EXPECT_TRUE(svg.contains(QRegularExpression("<path[^>]*M 40(\\.0+)?,20(\\.0+)?"))) << svg.toStdString();
}

TEST_F(PictureExport, FailuresLeaveNoFileAndKeepTheOldOne) {
    // Another type writes nothing.
    EXPECT_TRUE(SavePicture(dir.filePath("picture"), 4, BoxPicture()).isEmpty());
    // Neither 4 nor -1 is a picture type, so both saves return an empty name.
    EXPECT_TRUE(SavePicture(dir.filePath("picture"), -1, BoxPicture()).isEmpty());
    EXPECT_TRUE(Files().isEmpty());

    // No folder to write into.
    for (std::int32_t type : {stBMP, stJPG, stTIFF, stWMF})
        EXPECT_THROW(SavePicture(dir.filePath("missing/picture"), type, BoxPicture()), std::runtime_error) << type;
    // A picture there is no memory for.
    EXPECT_THROW(SavePicture(dir.filePath("huge"), stBMP, {INT_MAX, INT_MAX, {}}), TSaveError);
    // PaintBitmap refuses a zero width before any file is opened.
    EXPECT_THROW(SavePicture(dir.filePath("none"), stTIFF, {0, 10, {}}), TSaveError);
    // None of the failures above left a file behind.
    EXPECT_TRUE(Files().isEmpty());

    // Painting fails: the picture saved before stays as it was.
    const QString saved = SavePicture(dir.filePath("picture"), stTIFF, BoxPicture());
    const QByteArray before = ReadAll(saved);
    TPictureSource failing = BoxPicture();
    failing.paint = [](gdi::Canvas&) { throw std::runtime_error("painting failed"); };
    // Only the TIFF save aims at the saved file; for the other types the check is that no new
    // picture.bmp, .jpg or .wmf appears.
    for (std::int32_t type : {stBMP, stJPG, stTIFF, stWMF})
        EXPECT_THROW(SavePicture(dir.filePath("picture"), type, failing), std::runtime_error);
    EXPECT_EQ(ReadAll(saved), before);
    EXPECT_EQ(Files(), QStringList{"picture.tif"});
}

} // namespace
