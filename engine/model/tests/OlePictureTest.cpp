// The picture an embedded file shows in the drawing: drawn anew on every
// change of the object, at the object's size, over white.

#include "support/FakeDesktop.h"
#include "GeometryRecords.h"
#include "GuiApplication.h"
#include "OleObjectStream.h"
#include "RecordingOleService.h"
#include "support/TempFolder.h"

#include "model/geometry/ImageGeometry.h"
#include "model/math/CADMatrix.h"
#include "model/ole/OleElement.h"
#include "model/ole/PackagePicture.h"

#include "support/OleCheck.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::test;

namespace {

constexpr QRgb kRed = 0xFFFF0000;

bool IsWhite(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// How many pixels in the rectangle satisfy the test.
template <class Test>
int Count(const QImage& image, const QRect& area, Test test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool IsDark(QRgb pixel) {
    return qGray(pixel) < 100;
}

bool IsRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// An icon theme of the test's own with a red icon for PDF files only.
class RedPdfTheme {
public:
    RedPdfTheme() : folder_("zor_ole_icons") {
        const auto theme = folder_.Path() / "zortest";
        std::filesystem::create_directories(theme / "48x48" / "mimetypes");
        std::ofstream(theme / "index.theme") << "[Icon Theme]\nName=zortest\nDirectories=48x48/mimetypes\n\n"
                                                "[48x48/mimetypes]\nSize=48\nType=Fixed\n";
        QImage red(48, 48, QImage::Format_RGB32);
        red.fill(kRed);
        red.save(QString::fromStdString((theme / "48x48" / "mimetypes" / "application-pdf.png").string()));
        savedPaths_ = QIcon::themeSearchPaths();
        savedName_ = QIcon::themeName();
        QIcon::setThemeSearchPaths({QString::fromStdString(folder_.Path().string())});
        QIcon::setThemeName(QStringLiteral("zortest"));
    }
    ~RedPdfTheme() {
        QIcon::setThemeName(savedName_);
        QIcon::setThemeSearchPaths(savedPaths_);
    }

private:
    TempFolder folder_;
    QStringList savedPaths_;
    QString savedName_;
};

struct EmbeddedObject {
    TempFolder folder{"zor_ole_picture"};
    FakeDesktop desktop;
    RecordingOleService service;
    TOLEElement element;

    explicit EmbeddedObject(const std::string& fileName) {
        EnsureGuiApplication();
        element.SetGeometry(MakeSimple<TImageGeometry>({{10, 10, 0}, {0, 1, 0}, {1, 0, 0}}));
        service.desktop = desktop.Services();
        element.SetEditService(&service);
        desktop.chosenFile = folder.Write(fileName, Bytes("%PDF-1.4\n"));
        EXPECT_TRUE(element.GetContainer().InsertObjectDialog());
    }
    TImageGeometry& Image() { return static_cast<TImageGeometry&>(*element.GetGeometry()); }
    QImage Picture() { return Image().GetBitmap().ToImage(); }
};

} // namespace

TEST(OlePicture, EmbeddedFileShowsItsIconWithItsNameUnder) {
    const RedPdfTheme theme;
    for (const char* name : {"valve.pdf", "valve.unknown-type"}) {
        EmbeddedObject object(name);
        const QImage picture = object.Picture();
        ASSERT_EQ(picture.size(), QSize(96, 64)) << name;
        for (const QPoint corner : {QPoint(0, 0), QPoint(95, 0), QPoint(0, 63), QPoint(95, 63)})
            EXPECT_TRUE(IsWhite(picture.pixel(corner))) << name;
        const QRect iconArea(32, 0, 32, 44);
        const QRect nameArea(0, 44, 96, 20);
        const bool themed = std::string(name) == "valve.pdf";
        // The theme's icon, or a sheet drawn in grey where the theme has none.
        EXPECT_EQ(Count(picture, iconArea, IsRed) > 200, themed) << name;
        EXPECT_GT(Count(picture, iconArea, [](QRgb p) { return !IsWhite(p); }), 100) << name;
        EXPECT_EQ(Count(picture, nameArea, IsRed), 0) << name;
        EXPECT_GT(Count(picture, nameArea, IsDark), 20) << "the file's name: " << name;

        // 96 x 64 pixels span 24 x 16 mm, upright: picture rows grow downwards.
        const TCADMatrix expected = ScaleMatrix(24.0 / 96, -16.0 / 64);
        EXPECT_EQ(std::memcmp(&object.Image().GetMatrix(), &expected, sizeof expected), 0) << name;
    }
}

TEST(OlePicture, EveryChangeOfTheObjectDrawsItAnewAtItsSize) {
    EmbeddedObject object("valve.pdf");
    TCADOleContainer& container = object.element.GetContainer();
    const std::vector<std::uint8_t> small = object.Image().GetBitmap().Bytes();

    const struct {
        std::int32_t width, height; // pixels
        QSize picture;
    } cases[] = {
        {192, 128, {192, 128}},
        {48, 200, {48, 200}},
        {100000, 50000, {2048, 1024}}, // no larger than a picture may be
        {96, 64, {96, 64}},
    };
    for (const auto& c : cases) {
        const int repaints = object.service.repaints;
        container.SetExtentWidth(c.width);
        container.SetExtentHeight(c.height);
        container.UpdateObject();
        EXPECT_GT(object.service.repaints, repaints);
        const QImage picture = object.Picture();
        EXPECT_EQ(picture.size(), c.picture) << c.width;
        EXPECT_GT(Count(picture, picture.rect(), IsDark), 0) << c.width;
        // The picture spans the object's whole size in the drawing.
        const double width = container.GetExtentWidth() / 8.0 * 2;
        const double height = container.GetExtentHeight() / 8.0 * 2;
        const TCADMatrix& m = object.Image().GetMatrix();
        EXPECT_DOUBLE_EQ(m.M[0][0] * c.picture.width(), width) << c.width;
        EXPECT_DOUBLE_EQ(-m.M[1][1] * c.picture.height(), height) << c.width;
        EXPECT_DOUBLE_EQ(object.Image().GetAxis2().X, -width / 2) << c.width;
    }
    EXPECT_EQ(object.Image().GetBitmap().Bytes(), small) << "drawn the same at the same size";

    // Nothing can be drawn without a size: the last picture stays.
    container.SetExtentWidth(0);
    container.UpdateObject();
    EXPECT_EQ(object.Image().GetBitmap().Bytes(), small);
}

// An object only its own program could draw keeps the picture it came with.
TEST(OlePicture, ForeignObjectKeepsItsStoredPicture) {
    EmbeddedObject object("valve.pdf");
    TCADOleContainer& container = object.element.GetContainer();
    LoadObject(container, ole::test::ReadFixture("foreign-layout.cfb"));
    QImage stored(40, 20, QImage::Format_RGB32);
    stored.fill(kRed);
    object.Image().GetBitmap().SetImage(stored);

    container.UpdateObject();
    EXPECT_EQ(object.Picture().size(), QSize(40, 20));
    EXPECT_EQ(object.Picture().pixel(20, 10), kRed);
    const TCADMatrix& m = object.Image().GetMatrix();
    EXPECT_DOUBLE_EQ(m.M[0][0] * 40, container.GetExtentWidth() / 8.0 * 2);
}

// Names set as desktops set them under an icon: one line when it fits, else
// two, the second shortened in the middle; never beyond the picture's margins.
TEST(OlePicture, LongNamesTakeTwoLinesAndAreShortened) {
    EnsureGuiApplication();
    QPixmap light(32, 32);
    light.fill(QColor(200, 200, 200)); // not dark: what is dark is the name
    const QIcon icon(light);
    const auto draw = [&](const QString& name) {
        QImage picture(96, 64, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        DrawPackagePicture(painter, picture.rect(), name, icon);
        painter.end();
        return picture;
    };
    // Rows with a part of the name in them: first and last.
    const auto nameRows = [](const QImage& picture) {
        int first = -1, last = -1;
        for (int y = 0; y < picture.height(); ++y)
            if (Count(picture, QRect(0, y, picture.width(), 1), IsDark) > 0) {
                first = first < 0 ? y : first;
                last = y;
            }
        return std::pair{first, last};
    };
    QFont font;
    font.setPixelSize(10);
    const int lineSpacing = QFontMetrics(font).lineSpacing();

    const auto [shortFirst, shortLast] = nameRows(draw(QStringLiteral("valve.pdf")));
    ASSERT_GE(shortFirst, 32);
    EXPECT_LT(shortLast - shortFirst, lineSpacing);

    for (const QString& name : {QStringLiteral("data sheet of the clamping valve V1 from the maker.pdf"),
                                QStringLiteral("datasheet_of_the_clamping_valve_V1_from_the_maker.pdf")}) {
        const QImage picture = draw(name);
        const auto [first, last] = nameRows(picture);
        EXPECT_GT(last - first, lineSpacing) << qPrintable(name);
        EXPECT_LT(last - first, 2 * lineSpacing) << qPrintable(name);
        EXPECT_LT(last, 64) << qPrintable(name);
        for (const int x : {0, 1, 94, 95})
            EXPECT_EQ(Count(picture, QRect(x, 0, 1, 64), IsDark), 0) << x << qPrintable(name);
    }
}
