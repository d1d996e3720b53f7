// The painter's pixels on an image: exclusive-or drawing that a second drawing
// removes, and a picture of arrow, texts and a translucent image.

#include "view/render/CADDrawGeometry.h"

#include "support/PainterFixture.h"

#include "model/math/CADMatrix.h"
#include "view/render/CADViewPort.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

using namespace zor;
using namespace zor::test;

namespace {

constexpr std::int32_t kRed = 0x0000FF;
constexpr double kDegree = std::numbers::pi / 180;

// World (0, 0) at the centre of a 400 x 300 image; 4 pixels per millimetre.
struct Sheet {
    // Only the centre is set; at 4 pixels per millimetre world (-10, 20) lands on pixel (200 - 40,
    // 150 - 80) = (160, 70), as the arrow checks expect.
    explicit Sheet(QColor background = Qt::white) : image(400, 300, QImage::Format_RGB32) {
        image.fill(background);
        viewPort.SetCenter(MakeCADPoint(0, 0));
    }

    // Each call makes its own painter, which lives only until the call returns.
    void Paint(TElement& element, std::uint8_t mode) {
        auto painter = TDrawGeometry::CreateForBitmap(image, viewPort, mode);
        painter->DrawElement(element);
    }

    QImage image;
    TCADViewPort viewPort{gdi::Rect{0, 0, 400, 300}, false, 0};
};

// A background with every channel varying, so an exclusive-or that misses or
// doubles a pixel shows.
QImage Stripes() {
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
    }
    return image;
}

bool SameBytes(const QImage& a, const QImage& b) {
    // Raw bytes are compared after the size; both images here are Format_RGB32, whose rows hold no
    // padding, so every compared byte belongs to a pixel.
    return a.size() == b.size() && std::memcmp(a.constBits(), b.constBits(), a.sizeInBytes()) == 0;
}

// make builds a fresh element on each call, so every case starts from an unpainted element.
struct XorCase {
    const char* name;
    std::function<std::unique_ptr<TElement>()> make;
};

// Every case gets arrow size 6, so the arrow-head case paints a head; fill type, pen width and
// line type vary per case.
std::unique_ptr<TStyle> Area(std::uint8_t fillType, std::int32_t width = 1, std::uint8_t lineType = 0) {
    auto style = AreaStyle(0, 0x3366CC, fillType);
    style->GetLineProperties().SetWidth(width);
    style->GetLineProperties().SetLineType(lineType);
    style->GetLineProperties().SetArrowSize(6);
    return style;
}

// Exclusive-or painting is its own inverse, so a second painting must restore every byte; the
// first check makes sure something was drawn, so an element the painter skips cannot pass.
TEST(DrawGeometryImage, RubberBandDrawnTwiceLeavesTheImageAsItWas) {
    const TCADArrayPoint zigzag = {{-30, -20, 0}, {10, 25, 0}, {25, -5, 0}, {40, 30, 0}};
    std::vector<XorCase> cases = {
        {"polyline", [&] { return Element(Shape<TPolyLineGeometry>(zigzag), Area(1)); }},
        {"wide polyline", [&] { return Element(Shape<TPolyLineGeometry>(zigzag), Area(1, 5)); }},
        {"filled polygon", [&] { return Element(Shape<TPolygonGeometry>(zigzag), Area(0)); }},
        {"hatched polygon", [&] { return Element(Shape<TPolygonGeometry>(zigzag), Area(6)); }},
        {"rectangle", [] { return Element(Frame<TRectangleGeometry>(3, 2, 20, 11), Area(0, 3)); }},
        {"circle",
         [] {
             return Element(Shape<TCircleGeometry>({{0, 0, 0}, {12, 5, 0}}), Area(0));
         }},
        {"small circles",
         [] {
             auto all = std::make_unique<TGeometries>();
             for (double r : {0.5, 0.25}) {
                 // r * 20 places the two circles 10 and 5 units right of the origin.
                 std::unique_ptr<TGeometry> c = Shape<TCircleGeometry>({{r * 20, 0, 0}, {r, 0, 0}});
                 all->Add(c);
             }
             return Element(std::move(all), Area(0));
         }},
        {"ellipse",
         [] {
             return Element(Shape<TEllipseGeometry>({{0, 0, 0}, {30, 10, 0}, {-4, 12, 0}}), Area(4));
         }},
        {"arc",
         [] {
             return Element(Shape<TArcGeometry>({{20, 0, 0}, {-20, 20, 0}, {-40, 0, 0}}), Area(1, 2));
         }},
        {"point",
         [] {
             return Element(Shape<TPointGeometry>({{5, 5, 0}}), Area(1));
         }},
        {"arrow head",
         [] {
             return Element(Shape<TArrowHeadGeometry>({{-30, -10, 0}, {50, 35, 0}}), Area(1));
         }},
    };
    // Line types 1 to 8 each get a polygon, odd ones with pen width 1 and even ones 3; the lambda
    // copies lineType and zigzag since it runs after the loop has moved on.
    for (std::uint8_t lineType = 1; lineType <= 8; ++lineType) {
        cases.push_back({"dashed", [lineType, zigzag] {
                             return Element(Shape<TPolygonGeometry>(zigzag), Area(0, lineType % 2 ? 1 : 3, lineType));
                         }});
    }
    for (const XorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        // The striped background replaces the white fill, and a deep copy is kept to compare
        // against.
        sheet.image = Stripes();
        const QImage before = sheet.image.copy();
        auto element = c.make();
        // One connection point on every element, so whatever the painter draws for it must cancel
        // out too.
        element->GetConnectionPoints().Add(MakeCADPoint(1, 1));
        sheet.Paint(*element, dmRubberBand);
        EXPECT_FALSE(SameBytes(sheet.image, before));
        sheet.Paint(*element, dmRubberBand);
        EXPECT_TRUE(SameBytes(sheet.image, before));
    }
}

// A LineStyle(0) line along world y = 0 covers row 150 from column 160 to 280; exclusive-or on
// black must turn it white while row 151 stays black, and a normal painting of the same line
// leaves black on black.
TEST(DrawGeometryImage, RubberBandDrawsBlackAsWhite) {
    Sheet sheet(Qt::black);
    auto element = Element(Shape<TPolyLineGeometry>({{-10, 0, 0}, {20, 0, 0}}), LineStyle(0));
    sheet.Paint(*element, dmRubberBand);
    EXPECT_EQ(sheet.image.pixel(180, 150), qRgb(255, 255, 255));
    EXPECT_EQ(sheet.image.pixel(180, 151), qRgb(0, 0, 0));

    Sheet normal(Qt::black);
    normal.Paint(*element, dmNormal);
    EXPECT_EQ(normal.image.pixel(180, 150), qRgb(0, 0, 0));
}

// The darkened pixels' extent inside a region, or an empty rectangle.
QRect InkBounds(const QImage& image, const QRect& region) {
    QRect bounds;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// A tolerance of 3 per channel lets blended values round either way.
bool Near(QRgb actual, QRgb expected, int tolerance = 3) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

TEST(DrawGeometryImage, ArrowTextsAndTranslucentPicture) {
    Sheet sheet;

    // An arrow from (-40, 20) to (-10, 20): tip at (160, 70), base 16 pixels back, 12 wide.
    auto arrowStyle = LineStyle(kRed);
    // ArrowHeadTriangle makes size 10 a head 0.2 * 10 + 2 = 4 mm long and 2 * (0.1 * 10 + 0.5) = 3
    // mm wide, 16 by 12 pixels; the second stored point is an offset, so the tip is (-40 + 30,
    // 20).
    arrowStyle->GetLineProperties().SetArrowSize(10);
    auto arrow = Element(Shape<TArrowHeadGeometry>({{-40, 20, 0}, {30, 0, 0}}), std::move(arrowStyle));
    sheet.Paint(*arrow, dmNormal);

    // Three centred lines about (100, 230).
    auto centred = ComplexStyle(0, "DejaVu Sans", 12);
    centred->GetTextProperties().SetHorizontalAlign(thaCenter);
    centred->GetTextProperties().SetVerticalAlign(tvaMiddle);
    centred->GetLineProperties().SetLineType(9); // no frame
    auto block = Element(Text("Top line\nM\nbottom"), std::move(centred));
    // The anchor is set after the element is made; world (-25, -20) is pixel (100, 230).
    static_cast<TSimpleGeometry*>(block->GetGeometry())->SetFirstPoint(MakeCADPoint(-25, -20));
    sheet.Paint(*block, dmNormal);

    // One line turned by 90 degrees about (300, 230).
    auto turnedStyle = ComplexStyle(0, "DejaVu Sans", 12);
    turnedStyle->GetLineProperties().SetLineType(9);
    turnedStyle->GetTextProperties().GetFont().SetColor(TCADFont::DefaultColor); // the system's window text
    auto turned = Element(Text("TURNED"), std::move(turnedStyle));
    // World (25, -20) is pixel (300, 230).
    static_cast<TSimpleGeometry*>(turned->GetGeometry())->SetFirstPoint(MakeCADPoint(25, -20));
    turned->SetAngle(90 * kDegree);
    sheet.Paint(*turned, dmNormal);

    // A black field, and half over it a 40 x 20 blue picture at half opacity,
    // doubled in size and turned by 30 degrees about (300, 70).
    auto field = Element(Frame<TRectangleGeometry>(35, 20, 10, 12), AreaStyle(0, 0, 0));
    sheet.Paint(*field, dmNormal);
    auto picture = Frame<TImageGeometry>(25, 20, 10, 5);
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    picture->GetBitmap().SetImage(blue);
    picture->SetMatrix(MatrixMultiply(ScaleMatrix(0.5, -0.5), RotateMatrix(30 * kDegree)));
    picture->SetOpacity(50);
    auto image = Element(std::move(picture), AreaStyle(0, 0xFFFFFF, 1));
    image->GetStyle()->GetLineProperties().SetLineType(9);
    sheet.Paint(*image, dmNormal);

    const QImage& img = sheet.image;
    EXPECT_EQ(img.pixel(130, 70), qRgb(255, 0, 0));     // the line
    EXPECT_EQ(img.pixel(152, 70), qRgb(255, 0, 0));     // inside the head
    // Eight pixels back from the tip the head reaches 3 pixels each side of the axis, so row 64, 6
    // off, lies outside; 14 back it reaches 5.25, so row 75 lies inside.
    EXPECT_EQ(img.pixel(146, 75), qRgb(255, 0, 0));     // near the base
    EXPECT_EQ(img.pixel(152, 64), qRgb(255, 255, 255)); // beside the head, half as wide there
    EXPECT_EQ(img.pixel(162, 70), qRgb(255, 255, 255)); // beyond the tip

    // The block is searched for in columns 10 to 189 and rows 180 to 289, away from the turned
    // text and the arrow.
    const QRect blockInk = InkBounds(img, QRect(10, 180, 180, 110));
    ASSERT_FALSE(blockInk.isEmpty());
    EXPECT_NEAR(blockInk.center().x(), 100, 2);
    EXPECT_NEAR((blockInk.top() + blockInk.bottom()) / 2.0, 230, 4);
    // The ink is split into three equal bands, each trimmed by 2 pixels at both ends to keep clear
    // of the neighbouring line, and each band must be centred on column 100.
    const int lineHeight = blockInk.height() / 3;
    for (int line = 0; line < 3; ++line) {
        const QRect band(10, blockInk.top() + line * lineHeight + 2, 180, lineHeight - 4);
        const QRect ink = InkBounds(img, band);
        ASSERT_FALSE(ink.isEmpty()) << line;
        EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 100, 2) << line;
    }

    const QRect turnedInk = InkBounds(img, QRect(210, 160, 180, 135));
    ASSERT_FALSE(turnedInk.isEmpty());
    // A single turned line must be more than three times as tall as wide, which holds only if the
    // turn took effect.
    EXPECT_GT(turnedInk.height(), 3 * turnedInk.width());
    EXPECT_NEAR(turnedInk.center().y(), 230, 3);

    // Half of blue over black and over white; outside the turned picture, untouched.
    const QPointF c(300, 70);
    // Maps offsets u along and v across the picture, turned 30 degrees counter-clockwise on screen
    // where y grows downward, to pixels about (300, 70).
    const auto along = [&](double u, double v) {
        const double a = 30 * kDegree;
        return (c + QPointF(u * std::cos(a) + v * std::sin(a), -u * std::sin(a) + v * std::cos(a))).toPoint();
    };
    // Doubled, the 40 x 20 picture spans 80 x 40 pixels, reaching 40 along and 20 across: u = 30
    // lies over the black field, u = -30 over white, v = 14 inside, while v = 24 and u = -44 fall
    // outside.
    EXPECT_TRUE(Near(img.pixel(along(30, 0)), qRgb(0, 0, 128))) << std::hex << img.pixel(along(30, 0));
    EXPECT_TRUE(Near(img.pixel(along(-30, 0)), qRgb(127, 127, 255))) << std::hex << img.pixel(along(-30, 0));
    EXPECT_TRUE(Near(img.pixel(along(-30, 14)), qRgb(127, 127, 255)));
    EXPECT_EQ(img.pixel(along(-30, 24)), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(along(-44, 0)), qRgb(255, 255, 255));
}

} // namespace

// Each element is painted twice on white sheets, with the default culling and with
// SetVisibleArea(std::nullopt), and the bytes must match; the ink check keeps two blank paintings
// from passing.
TEST(DrawGeometryImage, ShapesReachingInFromOutsideKeepTheirPixels) {
    // Each lies off the 400 x 300 image (x -50 to 50 mm, y -37.5 to 37.5 mm)
    // by its points or its text's box, and reaches in with its pen, its
    // glyphs or its mark; painted with the image's rectangle left out of the
    // culling it must give the same pixels.
    const auto text = [](const std::string& content, double x, double y, TTextHorizontalAlign align, double angle) {
        auto style = ComplexStyle(0, "DejaVu Sans", 12);
        style->GetLineProperties().SetLineType(9);
        style->GetTextProperties().SetHorizontalAlign(align);
        auto element = Element(Text(content, 5, 2), std::move(style));
        static_cast<TSimpleGeometry*>(element->GetGeometry())->SetFirstPoint(MakeCADPoint(x, y));
        element->SetAngle(angle * kDegree);
        return element;
    };
    const auto wide = [](std::int32_t width) {
        auto style = AreaStyle(kRed, 0x3366CC, 0);
        style->GetLineProperties().SetWidth(width);
        return style;
    };
    const std::vector<XorCase> cases = {
        {"text running in from the left", [&] { return text("WWWWWWWWWWWWWWWWWWWW", -60, 0, thaLeft, 0); }},
        {"text running in from the right", [&] { return text("WWWWWWWWWWWWWWWWWWWW", 60, 10, thaRight, 0); }},
        {"text turned down from above", [&] { return text("WWWWWWWWWWWWWWWWWWWW", 0, 45, thaLeft, -90); }},
        {"text turned up from below", [&] { return text("WWWWWWWWWWWWWWWWWWWW", 10, -45, thaLeft, 90); }},
        {"lines hanging down from above", [&] { return text("A\nB\nC\nD\nE\nF", -20, 46, thaLeft, 0); }},
        {"wide line above",
         [&] {
             // y 38.5 lies 1 mm above the top edge at 37.5.
             return Element(Shape<TPolyLineGeometry>({{-20, 38.5, 0}, {40, 0, 0}}), wide(12));
         }},
        {"wide circle to the right",
         [&] {
             // The centre at x 53 lies past the right edge at 50.
             return Element(Shape<TCircleGeometry>({{53, 0, 0}, {2, 0, 0}}), wide(10));
         }},
        {"wide polygon to the left",
         [&] {
             return Element(Shape<TPolygonGeometry>({{-51, 0, 0}, {-5, 10, 0}, {0, -10, 0}}), wide(9));
         }},
        {"turned rectangle at a corner",
         [&] {
             return Element(Shape<TRectangleGeometry>({{-56, 42, 0}, {7, 7, 0}, {-7, 7, 0}}), wide(1));
         }},
        {"mark below",
         [&] {
             // The line at y -45 lies 7.5 below the bottom edge at -37.5.
             auto element = Element(Shape<TPolyLineGeometry>({{-1, -45, 0}, {2, 0, 0}}), LineStyle(0));
             element->GetConnectionPoints().Add(MakeCADPoint(0, 7.5));
             return element;
         }},
    };
    for (const XorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto element = c.make();
        Sheet culled;
        culled.Paint(*element, dmNormal);
        Sheet whole;
        auto painter = TDrawGeometry::CreateForBitmap(whole.image, whole.viewPort, dmNormal);
        painter->SetVisibleArea(std::nullopt);
        painter->DrawElement(*element);
        // Resetting destroys the painter before the image is read.
        painter.reset();
        EXPECT_FALSE(InkBounds(whole.image, whole.image.rect()).isEmpty());
        EXPECT_TRUE(SameBytes(culled.image, whole.image));
    }
}
