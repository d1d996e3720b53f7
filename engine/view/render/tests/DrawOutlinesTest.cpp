// Many elements handed to the painter at once, as a large selection's marks
// are: the image is the one the elements give drawn one by one.

#include "view/render/CADDrawGeometry.h"

#include "support/PainterFixture.h"

#include "model/styles/AreaStyleProperties.h"
#include "view/render/CADViewPort.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

constexpr std::int32_t kLime = 0x00FF00;

// A selection mark's style: dotted one-pixel outline, no fill.
std::unique_ptr<TStyle> MarkStyle(std::int32_t color = kLime, std::int32_t width = 1, std::uint8_t lineType = 1,
                                  std::uint8_t fill = kNoFill) {
    auto style = AreaStyle(color, 0x3366CC, fill);
    style->GetLineProperties().SetWidth(width);
    style->GetLineProperties().SetLineType(lineType);
    return style;
}

// World (0, 0) at the centre of a 400 x 300 image, 4 pixels per millimetre:
// x from -50 to 50 and y from -37.5 to 37.5 show.
QImage Painted(const std::vector<TElement*>& elements, bool atOnce) {
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF));
    TCADViewPort viewPort{gdi::Rect{0, 0, 400, 300}, false, 0};
    viewPort.SetCenter(MakeCADPoint(0, 0));
    auto painter = TDrawGeometry::CreateForBitmap(image, viewPort, dmNormal);
    painter->SetDrawConnectionPoints(true);
    if (atOnce) {
        painter->DrawElements(elements);
    } else {
        for (TElement* element : elements)
            painter->DrawElement(*element);
    }
    return image;
}

TEST(DrawOutlines, ManyMarksAtOnceGiveThePixelsOfMarksDrawnOneByOne) {
    std::mt19937 random(29);
    std::uniform_real_distribution<double> at(-60, 60);
    std::uniform_real_distribution<double> half(0.1, 9);
    // As a selection's box frames: many elements, one style.
    const std::shared_ptr<const TStyle> shared = MarkStyle();
    std::vector<std::unique_ptr<TElement>> owned;
    for (int i = 0; i < 900; ++i) {
        const double cx = at(random), cy = at(random) * 0.75;
        // Some flat, some turned, some across the image's edges (by where they lie).
        const double hw = i % 23 == 0 ? 0 : half(random);
        const double hh = i % 29 == 0 ? 0 : half(random);
        const double turn = i % 31 == 0 ? 0.4 : 0;
        auto box = Shape<TRectangleGeometry>(
            {{cx, cy, 0}, {-hh * std::sin(turn), hh * std::cos(turn), 0}, {-hw * std::cos(turn), -hw * std::sin(turn), 0}});
        std::unique_ptr<TStyle> style;
        switch (i % 12) {
        case 0: style = MarkStyle(0x0000FF, 1, 0); break;          // solid
        case 1: style = MarkStyle(kLime, 2); break;                // dotted, wider
        case 2: style = MarkStyle(0x808080, 1, 1, 0); break;       // dotted over a fill
        case 3: style = MarkStyle(0xFF00FF, 1, 2); break;          // another pattern
        case 4: style = MarkStyle(0x828282); break;                // dotted grey
        default: style = MarkStyle(); break;                       // a selection's mark
        }
        if (i % 40 == 7) {
            // A line's mark is a copy of the line.
            owned.push_back(Element(Shape<TPolyLineGeometry>({{cx, cy, 0}, {hw, hh, 0}, {2 * hw, -hh, 0}}), MarkStyle()));
            continue;
        }
        owned.push_back(Element(std::move(box), i % 12 > 7 ? nullptr : std::move(style)));
        if (i % 12 > 7)
            owned.back()->SetSharedStyle(shared);
        if (i % 37 == 0)
            owned.back()->GetConnectionPoints().Add(MakeCADPoint(hw, 0));
    }
    std::vector<TElement*> elements;
    for (const auto& element : owned)
        elements.push_back(element.get());

    const QImage oneByOne = Painted(elements, false);
    const QImage atOnce = Painted(elements, true);
    ASSERT_EQ(atOnce.size(), oneByOne.size());
    int differ = 0;
    for (int y = 0; y < atOnce.height(); ++y)
        for (int x = 0; x < atOnce.width(); ++x)
            differ += atOnce.pixel(x, y) != oneByOne.pixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_NE(std::memcmp(oneByOne.constBits(), Painted({}, false).constBits(), oneByOne.sizeInBytes()), 0)
        << "the marks show";
}

} // namespace
