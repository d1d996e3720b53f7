// The picture tool with pictures an outside program made.

#include "DrawingFixture.h"

#include "support/CheckTools.h"
#include "support/FakeDesktop.h"
#include "support/ProcessStateScope.h"

#include "model/geometry/ImageGeometry.h"
#include "model/styles/AreaStyle.h"
#include "tools/drawing/ImageTool.h"
#include "tools/drawing/PicOpenDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace zor;
using namespace zor::test;

namespace {

// Writes, with PIL, a picture w x h: red on the left half, blue on the right,
// its top quarter green.
const char* kMakePicture = R"(
import sys
from PIL import Image
path, fmt, w, h, orientation = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
img = Image.new("RGB", (w, h), (255, 0, 0))
img.paste((0, 0, 255), (w // 2, 0, w, h))
img.paste((0, 255, 0), (0, 0, w, h // 4))
if orientation:
    exif = Image.Exif()
    exif[0x0112] = orientation
    img.save(path, fmt, exif=exif)
else:
    img.save(path, fmt)
)";

class ImageToolTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        tool.SetFileChooser(&desktop);
        tool.OnError = [this](const std::string& message) { errors.push_back(message); };
        Use(tool);
    }

    // Runs the PIL script with the path, format, size and EXIF orientation as arguments and
    // answers the path it wrote to in the test's temporary folder. An orientation of 0 saves the
    // picture without any EXIF tag.
    std::string MakePicture(const QString& name, const char* format, int w, int h, int orientation = 0) {
        const QString path = folder.filePath(name);
        RunPython(kMakePicture, {path, format, QString::number(w), QString::number(h), QString::number(orientation)});
        return path.toStdString();
    }
    // Writes raw bytes so that broken or fake pictures can be handed to the tool; the failed open
    // is reported through the test, not by an exception.
    std::string WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    // The cast throws std::bad_cast if the element's geometry is not an image geometry, so a wrong
    // element type fails the test loudly.
    const TImageGeometry& Image(const TElement* element) const {
        return dynamic_cast<const TImageGeometry&>(*element->GetGeometry());
    }

    QTemporaryDir folder;
    FakeDesktop desktop;
    TImageTool tool;
    std::vector<std::string> errors;
};

// Millimetres per pixel at 96 pixels per inch: 25.4 / 96 ≈ 0.2646.
const double kMillimetresPerPixel = 25.4 / 96;

TEST_F(ImageToolTest, ABitmapIsPlacedAtNaturalSizeWhereClickedAndStoredAsABmpThatPILOpens) {
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    desktop.chosenFile = MakePicture("wide.BMP", "BMP", 254, 127);
    gesture.Click(At(10, 5));

    ASSERT_EQ(ElementCount(), 1) << (errors.empty() ? "" : errors[0]);
    const TImageGeometry& image = Image(Last());
    // 254 pixels at 96 per inch.
    EXPECT_NEAR(-2 * image.GetAxis2().X, 67.2, 0.01);
    // The point array holds the centre, then the half-height vector up, then the half-width vector
    // to the left; the centre is the clicked point (10, 5).
    ExpectPoints(image.GetPointArray(),
                 {P(10, 5), P(0, 127 * kMillimetresPerPixel / 2), P(-254 * kMillimetresPerPixel / 2, 0)}, 1e-9);
    EXPECT_NEAR(image.GetMatrix().M[0][0], kMillimetresPerPixel, 1e-12);
    // The Y scale is negative because pixel rows run downwards while world Y runs upwards.
    EXPECT_NEAR(image.GetMatrix().M[1][1], -kMillimetresPerPixel, 1e-12);
    const auto* style = dynamic_cast<const TAreaStyle*>(Last()->GetStyle());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetLineProperties().GetLineType(), kNoOutline);
    EXPECT_EQ(style->GetAreaProperties().GetFillType(), kNoFill);
    EXPECT_EQ(style->GetAreaProperties().GetColor(), 0xFFFFFF);
    EXPECT_EQ(LastCaption(), "添加图片");
    EXPECT_EQ(service->Selection().Count(), 1);
    EXPECT_EQ(server->GetCurrentTool(), &tool);

    // The stored bitmap bytes are written out and reopened by PIL, so the check does not rest on
    // this program's own reader.
    const QString stored = folder.filePath("stored.bmp");
    ASSERT_TRUE(WriteAll(stored, image.GetBitmap().Bytes()));
    const std::optional<QString> seenByPIL =
        RunPython("import sys\nfrom PIL import Image\nimg = Image.open(sys.argv[1])\n"
                  "print(img.format, img.size[0], img.size[1], img.getpixel((10, 10)), img.getpixel((10, 60)), "
                  "img.getpixel((240, 120)))",
                  {stored});
    ASSERT_TRUE(seenByPIL);
    // 127 // 4 = 31 rows are green, so (10, 10) is green. (10, 60) lies in the red left half, and
    // (240, 120) lies past column 127, in the blue half.
    EXPECT_EQ(seenByPIL->trimmed(), "BMP 254 127 (0, 255, 0) (255, 0, 0) (0, 0, 255)");

    // Shown the right way round: green at the top, red left, blue right.
    service->Selection().Clear();
    const QImage window = Window();
    const auto colour = [&](double x, double y) {
        const QPoint p = At(x, y);
        return window.pixelColor(p);
    };
    const double w = 254 * kMillimetresPerPixel;
    const double h = 127 * kMillimetresPerPixel;
    // The green band spans from h/4 to h/2 above the centre, so 3h/8 above it is mid-band. The two
    // other samples lie h/4 below the centre, a quarter width left and right.
    EXPECT_EQ(colour(10 - w / 4, 5 + h * 3 / 8), QColor(0, 255, 0));
    EXPECT_EQ(colour(10 - w / 4, 5 - h / 4), QColor(255, 0, 0));
    EXPECT_EQ(colour(10 + w / 4, 5 - h / 4), QColor(0, 0, 255));
}

TEST_F(ImageToolTest, SelectedByNameAJpegGoesToTheViewsCentreAsStoredWithoutTurningIt) {
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    // Tagged to be shown turned a quarter: the picture is placed as stored.
    desktop.chosenFile = MakePicture("photo.JPG", "JPEG", 64, 48, 6);
    // With no click, Execute places the picture at the view's centre, which is set here to (30,
    // -20).
    view.SetCenter(MakeCADPoint(30, -20));
    tool.Execute();
    ASSERT_EQ(ElementCount(), 1) << (errors.empty() ? "" : errors[0]);
    const TImageGeometry& image = Image(Last());
    ExpectPointNear(image.GetCenter(), P(30, -20), "centre", 1e-9);
    EXPECT_NEAR(-2 * image.GetAxis2().X, 64 * kMillimetresPerPixel, 1e-9);
    EXPECT_NEAR(2 * image.GetAxis1().Y, 48 * kMillimetresPerPixel, 1e-9);
    EXPECT_EQ(image.GetBitmap().Width(), 64);
    EXPECT_EQ(image.GetBitmap().Height(), 48);
}

TEST_F(ImageToolTest, ADraggedBoxPlacesThePictureAtItsCentreAtNaturalSize) {
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    desktop.chosenFile = MakePicture("small.bmp", "BMP", 40, 20);
    // The drag runs from (-20, 10) to (10, -30), so the box's centre is (-5, -10). The picture
    // keeps its pixel size instead of filling the box.
    gesture.Drag(At(-20, 10), At(10, -30));
    ASSERT_EQ(ElementCount(), 1);
    const TImageGeometry& image = Image(Last());
    ExpectPointNear(image.GetCenter(), P(-5, -10), "centre", 1e-9);
    EXPECT_NEAR(-2 * image.GetAxis2().X, 40 * kMillimetresPerPixel, 1e-9);
}

TEST_F(ImageToolTest, APictureThatCannotBeLoadedAddsNothingAndSaysWhy) {
    ZOR_REQUIRE_PYTHON_MODULE("PIL", "python3-pil");
    // A valid JPEG is made once; the truncated cases cut its bytes, and the final check shows the
    // whole file loads.
    const QByteArray jpeg = ReadAll(QString::fromStdString(MakePicture("whole.jpg", "JPEG", 300, 200)));
    // The file is only a 54-byte header with no pixel data after it; the case expects the error to
    // mention it is too large.
    QByteArray hugeBmp(54, '\0');
    hugeBmp[0] = 'B';
    hugeBmp[1] = 'M';
    hugeBmp[10] = 54;
    hugeBmp[14] = 40;
    hugeBmp[18] = static_cast<char>(0x20); // 20000 x 20000, 24 bits
    hugeBmp[19] = static_cast<char>(0x4E);
    hugeBmp[22] = static_cast<char>(0x20);
    hugeBmp[23] = static_cast<char>(0x4E);
    hugeBmp[26] = 1;
    hugeBmp[28] = 24;
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"a JPEG cut short", WriteFile("cut.jpg", jpeg.left(jpeg.size() / 2)), "cut short"},
        {"a JPEG without its end", WriteFile("noend.jpg", jpeg.left(jpeg.size() - 2)), "cut short"},
        {"another kind of picture", MakePicture("other.jpg", "PNG", 10, 10), "not a BMP or JPEG"},
        {"not a picture", WriteFile("text.bmp", "just text"), "not a BMP or JPEG"},
        {"too large", WriteFile("huge.bmp", hugeBmp), "too large"},
        {"no file", folder.filePath("missing.bmp").toStdString(), "Cannot open"},
    };
    // For each case the click must add no element and no history step, and raise exactly one error
    // whose text contains the expected reason.
    for (const Case& c : cases) {
        errors.clear();
        desktop.chosenFile = c.path;
        gesture.Click(At(0, 0));
        EXPECT_EQ(ElementCount(), 0) << c.what;
        EXPECT_EQ(service->History().Count(), 0) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.what << ": " << errors[0];
    }
    // The whole JPEG loads.
    errors.clear();
    desktop.chosenFile = WriteFile("whole.jpeg", jpeg);
    gesture.Click(At(0, 0));
    EXPECT_EQ(ElementCount(), 1);
    EXPECT_TRUE(errors.empty());
}

// The chooser returns no file here. Both Execute and the click open it, which is why two titles
// are recorded.
TEST_F(ImageToolTest, CancellingTheChoiceAddsNothing) {
    desktop.chosenFile.reset();
    tool.Execute();
    gesture.Click(At(0, 0));
    EXPECT_EQ(desktop.chooserTitles.size(), 2u);
    EXPECT_EQ(ElementCount(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST(PicOpenDialog, TheFiltersTakeUpperCaseExtensions) {
    // The filter string is split on ";;" into four filters: all supported pictures first, then one
    // per format.
    const QStringList filters = TPicOpenDialog::Filter().split(";;");
    ASSERT_EQ(filters.size(), 4);
    const auto accepts = [](const QString& filter, const QString& name) {
        // Takes the text after the first '(' and drops the last character, the closing ')',
        // leaving the space-separated patterns.
        const QString patterns = filter.section('(', 1).chopped(1);
        for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts)) {
            // Case-sensitive, as a file dialog on this system may be.
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
                return true;
        }
        return false;
    };
    // Each of these names, lower or upper case, must match the combined first filter.
    for (const QString name : {"a.jpg", "A.JPG", "b.jpeg", "B.JPEG", "c.bmp", "C.BMP"})
        EXPECT_TRUE(accepts(filters[0], name)) << name.toStdString();
    EXPECT_TRUE(accepts(filters[1], "P.JPG"));
    EXPECT_TRUE(accepts(filters[2], "P.JPEG"));
    EXPECT_TRUE(accepts(filters[3], "P.BMP"));
    // PNG is not offered, matching the "not a BMP or JPEG" error above.
    EXPECT_FALSE(accepts(filters[0], "d.png"));
}

// The real chooser, answered as a user would once it is shown.
class ImageToolChooserTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        tool.OnError = [this](const std::string& message) { errors.push_back(message); };
        Use(tool);
    }
    // Opens the chooser with a click on the sheet; answers the folder it
    // offered, after choosing the file (when given) or cancelling.
    std::string ChooseByClick(const QString& file) {
        std::string offered;
        auto* watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [&, watch] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopping and deferring deletion once the dialog is found keeps the timer from
            // answering a later dialog.
            watch->stop();
            watch->deleteLater();
            offered = Canonical(dialog->directory().absolutePath());
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(QFileInfo(file).absolutePath());
            dialog->selectFile(file);
            static_cast<QDialog*>(dialog)->accept();
        });
        watch->start(5);
        gesture.Click(At(0, 0));
        return offered;
    }

    // Resolves links such as a temporary folder under a linked path, so folders compare equal; it
    // gives an empty string for a path that does not exist.
    static std::string Canonical(const QString& folder) { return QFileInfo(folder).canonicalFilePath().toStdString(); }

    TImageTool tool;
    std::vector<std::string> errors;
};

// Started from its own folder, the program offered that folder for a
// picture; the user's documents come first, then the folder last chosen.
TEST_F(ImageToolChooserTest, OffersTheUsersDocumentsThenTheFolderOfThePictureLastChosen) {
    QTemporaryDir home, working, pictures;
    // HOME and the config folder point into a temporary home, so the documents folder and the
    // remembered last folder come from this test alone. The current folder is set to a separate
    // folder to show it is not offered.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    const EnvironmentScope homeScope("HOME", home.path().toStdString());
    const EnvironmentScope configScope("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toStdString());
    const CurrentFolderScope inWorking(working.path().toStdString());
    const std::string documents = Canonical(home.filePath(QStringLiteral("Documents")));

    // A cancelled first choice adds nothing and still offers the documents folder.
    EXPECT_EQ(ChooseByClick({}), documents);
    EXPECT_EQ(ElementCount(), 0);
    const QString picture = pictures.filePath(QStringLiteral("valve.bmp"));
    QImage(8, 8, QImage::Format_RGB32).save(picture, "BMP");
    // The documents folder is offered before the picture is chosen from another folder.
    EXPECT_EQ(ChooseByClick(picture), documents);
    EXPECT_EQ(ElementCount(), 1) << (errors.empty() ? "" : errors[0]);
    // Once a picture has been chosen, the chooser opens in that picture's folder.
    EXPECT_EQ(ChooseByClick({}), Canonical(pictures.path())) << "the folder last chosen";
}

} // namespace
