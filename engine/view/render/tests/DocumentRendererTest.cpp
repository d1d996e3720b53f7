// The renderer on its own: documents painted, pictures made and print sheets
// laid out with no widget and no printer in the program.

#include "view/render/DocumentRenderer.h"

#include "support/DrawingFixture.h"
#include "support/ImageProbes.h"

#include "gdi/ImageCanvas.h"
#include "view/render/CADViewPort.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace zor;
using namespace zor::test;

namespace {

constexpr std::int32_t kRed = 0x0000FF;
constexpr std::int32_t kBlue = 0xFF0000;

// A 200 x 100 pixel screen over world (0, 0) to (50, 25) at 4 pixels per
// millimetre, a red line on a printed layer at y 15 and a blue one on a layer
// that does not print at y 5.
class DocumentRendererTest : public testing::Test {
protected:
    void SetUp() override {
        screen.SetCenter(MakeCADPoint(25, 12.5));
        renderer.SetDocument(&drawing.document);
        drawing.AddLine(15, drawing.AddLayer("Printed"), kRed, 10);
        drawing.AddLine(5, drawing.AddLayer("Screen only", true, false), kBlue, 30);
    }

    QImage Paint(bool printing) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        gdi::ImageCanvas canvas(image);
        renderer.PaintDocument(canvas, printing, screen);
        return image;
    }

    Drawing drawing;
    TCADViewPort screen{gdi::Rect{0, 0, 200, 100}, false, 0};
    TDocumentRenderer renderer{screen};
};

TEST_F(DocumentRendererTest, PaintsIntoAnImageWithoutWidgets) {
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    const QImage screenImage = Paint(false);
    EXPECT_EQ(screenImage.pixel(40, 40), qRgb(255, 0, 0));
    EXPECT_EQ(screenImage.pixel(120, 80), qRgb(0, 0, 255));
    EXPECT_EQ(screenImage.pixel(120, 40), qRgb(255, 255, 255));

    const QImage printed = Paint(true);
    EXPECT_EQ(printed.pixel(40, 40), qRgb(255, 0, 0));
    EXPECT_EQ(printed.pixel(120, 80), qRgb(255, 255, 255));
}

TEST_F(DocumentRendererTest, ElementsMovedWithANoticeArePaintedWhereTheyNowAre) {
    EXPECT_EQ(Paint(false).pixel(40, 40), qRgb(255, 0, 0));
    // Off the window, then back at another height.
    TElement* red = drawing.document.GetLayers().Items().front()->GetElements().Items().front();
    auto* line = static_cast<TPolyLineGeometry*>(red->GetGeometry());
    line->SetFirstPoint(MakeCADPoint(500, 15));
    red->Changed();
    EXPECT_EQ(Paint(false).pixel(40, 40), qRgb(255, 255, 255));
    line->SetFirstPoint(MakeCADPoint(10, 20));
    red->Changed();
    const QImage moved = Paint(false);
    EXPECT_EQ(moved.pixel(40, 40), qRgb(255, 255, 255));
    EXPECT_EQ(moved.pixel(40, 20), qRgb(255, 0, 0));
}

TEST_F(DocumentRendererTest, TheOrderKeptFromTheLastPaintGivesWayToEveryChange) {
    TLayer* printed = drawing.document.GetLayers().Items().front();
    TElement* red = printed->GetElements().Items().front();
    TElement* green = nullptr;
    constexpr QRgb kRedPixel = qRgb(255, 0, 0);
    constexpr QRgb kGreenPixel = qRgb(0, 255, 0);
    constexpr QRgb kWhitePixel = qRgb(255, 255, 255);
    struct Step {
        const char* name;
        std::function<void()> change;
        QPoint at;
        QRgb expected;
    };
    // One after the other, each on the last one's drawing; (40, 40) is on
    // the red line and, once there, where the green one crosses it.
    const Step steps[] = {
        {"as drawn", [] {}, {40, 40}, kRedPixel},
        {"hidden without a notice", [&] { red->SetVisible(false); }, {40, 40}, kWhitePixel},
        {"shown again", [&] { red->SetVisible(true); }, {40, 40}, kRedPixel},
        {"its layer hidden", [&] { printed->SetVisible(false); }, {40, 40}, kWhitePixel},
        {"its layer shown", [&] { printed->SetVisible(true); }, {40, 40}, kRedPixel},
        {"a crossing line added on top",
         [&] {
             green = drawing.Add(Element(Shape<TPolyLineGeometry>({{10, 10, 0}, {0, 10, 0}}), LineStyle(0x00FF00)),
                                 printed);
         },
         {40, 40},
         kGreenPixel},
        {"the red line brought to the front",
         [&] {
             TElements& list = printed->GetElements();
             list.Move(list.IndexOf(red), list.Count() - 1);
         },
         {40, 40},
         kRedPixel},
        {"the red line erased", [&] { drawing.document.EraseElement(red); }, {40, 40}, kGreenPixel},
        {"the view moved", [&] { screen.SetCenter(MakeCADPoint(30, 12.5)); }, {20, 40}, kGreenPixel},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(Paint(false).pixel(step.at), step.expected);
    }
    ASSERT_NE(green, nullptr);
}

TEST_F(DocumentRendererTest, PicturesSizedToTheirFrames) {
    // A 20 x 10 mm box at 4 pixels per millimetre, fitted with two pixels of
    // the width to spare.
    TElements box(&drawing.document);
    box.Add(
        drawing.Add(Element(Shape<TPolygonGeometry>({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}}), LineStyle(0)),
                    drawing.document.GetLayers().Items().front()));
    const QImage real = renderer.DrawElementsToBitmap(box);
    ASSERT_EQ(real.size(), QSize(80, 40));
    const QRect dark = DarkArea(real);
    EXPECT_NEAR(dark.width(), 78, 1);
    EXPECT_NEAR(dark.height(), 39, 1);

    EXPECT_EQ(renderer.DrawElementsToGraphic(box, 30, 60).size(), QSize(60, 30));

    // The page with the drawing, whose red line reaches 10 mm left of it.
    const TCADRect page = MakeCADRect(10, 50, 110, 0);
    EXPECT_EQ(renderer.DrawToBitmap(pkPageAndDrawing, nullptr, page).size(), QSize(110 * 4, 50 * 4));
    EXPECT_EQ(renderer.PictureRegion(pkCurrentView, nullptr, page).Right, 50);
}

// A picture fitted to its elements shows all four sides of a box, whichever
// side limits the fit and whether the picture's sides are odd or even.
TEST_F(DocumentRendererTest, FittedPicturesShowEveryEdge) {
    struct Case {
        const char* name;
        double width;
        double height;
        QSize picture;
        bool oneElement;
    };
    const Case cases[] = {
        {"tall list, even square", 20, 200, {100, 100}, false},
        {"tall list, odd square", 20, 200, {101, 101}, false},
        {"tall list, host icon", 20, 200, {64, 48}, false},
        {"wide list, even square", 200, 20, {100, 100}, false},
        {"wide list, odd square", 200, 20, {101, 101}, false},
        {"landscape sheet in a list cell", 841, 594, {240, 150}, false},
        {"tall element", 20, 200, {100, 100}, true},
        {"landscape sheet as one element", 841, 594, {240, 150}, true},
        // Fits far below the smallest zoom a window allows.
        {"A1 sheet in a symbol picture", 841, 594, {32, 32}, false},
        {"A0 sheet in a library icon", 1189, 841, {48, 48}, false},
        {"A1 sheet as one element in a symbol picture", 841, 594, {32, 32}, true},
        {"A0 sheet as one element in a library icon", 1189, 841, {48, 48}, true},
        // Fits far above the largest zoom a window allows.
        {"tiny list in a large picture", 0.5, 0.4, {240, 240}, false},
    };
    TLayer* layer = drawing.document.GetLayers().Items().front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TElement* box = drawing.Add(
            Element(Frame<TRectangleGeometry>(30, -40, c.width / 2, c.height / 2), LineStyle(0)), layer);
        TElements list(&drawing.document);
        list.Add(box);
        const QImage picture = c.oneElement
                                   ? renderer.DrawElementToBitmap(*box, c.picture.height(), c.picture.width())
                                   : renderer.DrawElementsToGraphic(list, c.picture.height(), c.picture.width());
        ASSERT_EQ(picture.size(), c.picture);
        const QRect dark = DarkArea(picture);
        const auto darkIn = [&](QPoint from, QPoint step, int count) {
            int n = 0;
            for (QPoint p = from; count-- > 0; p += step)
                n += Dark(picture.pixel(p));
            return n;
        };
        EXPECT_EQ(darkIn(dark.topLeft(), {1, 0}, dark.width()), dark.width()) << "top";
        EXPECT_EQ(darkIn(dark.bottomLeft(), {1, 0}, dark.width()), dark.width()) << "bottom";
        EXPECT_EQ(darkIn(dark.topLeft(), {0, 1}, dark.height()), dark.height()) << "left";
        EXPECT_EQ(darkIn(dark.topRight(), {0, 1}, dark.height()), dark.height()) << "right";
        // Still fitted and in proportion: the limiting side spans the picture
        // but for a pixel or two each end.
        EXPECT_GE(std::max(dark.width() - c.picture.width(), dark.height() - c.picture.height()), -4);
        EXPECT_NEAR(dark.width() * c.height / (dark.height() * c.width), 1, 0.15);
        drawing.document.EraseElement(box);
    }
}

TEST_F(DocumentRendererTest, EachElementPaintedOnceSoTranslucentPicturesBlendOnce) {
    // A half-opaque blue picture as a group's member, placed as editing
    // places it: in the document's list and its layer's list, and in the group.
    TLayer* layer = drawing.document.GetLayers().Items().front();
    TElement* group = drawing.Add(std::make_unique<TElement>(&drawing.document), layer);
    auto picture = Frame<TImageGeometry>(25, 20, 4, 2);
    QImage blue(32, 16, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    picture->GetBitmap().SetImage(blue);
    picture->SetOpacity(50);
    auto image = Element(std::move(picture), AreaStyle(0, 0xFFFFFF, 1));
    image->GetStyle()->GetLineProperties().SetLineType(9);
    drawing.Add(std::move(image), layer, group);

    const QImage painted = Paint(false);
    const QRgb mid =
        painted.pixel(screen.WorldToWindow(MakeCADPoint(25, 20)).X, screen.WorldToWindow(MakeCADPoint(25, 20)).Y);
    // Once over white: half of each; twice would leave about a quarter of red and green.
    EXPECT_NEAR(qRed(mid), 128, 2);
    EXPECT_NEAR(qGreen(mid), 128, 2);
    EXPECT_EQ(qBlue(mid), 255);
}

TEST_F(DocumentRendererTest, WhatThePaintKeepsOfAGroupFollowsEveryEdit) {
    // A group with a connection point left of its centre and two members, all
    // in the layer's list; a renderer made afresh for every paint is the
    // measure of the one that keeps its order, centres and members from paint
    // to paint.
    TLayer* layer = drawing.document.GetLayers().Items().front();
    auto made = std::make_unique<TElement>(&drawing.document);
    made->GetConnectionPoints().Add(MakeCADPoint(-8, 0));
    TElement* group = drawing.Add(std::move(made), layer);
    TElement* first =
        drawing.Add(Element(Shape<TPolyLineGeometry>({{20, 20, 0}, {10, 0, 0}}), LineStyle(0x00C000, 3)), layer, group);
    drawing.Add(Element(Shape<TPolyLineGeometry>({{22, 18, 0}, {0, 6, 0}}), LineStyle(0xC000C0, 3)), layer, group);
    const auto move = [&](TElements& list, TElement* element, int to) { list.Move(list.IndexOf(element), to); };
    struct Step {
        const char* name;
        std::function<void()> change;
        // The picture differs from the last step's: where the members cross,
        // the one painted last shows.
        bool repaints;
    };
    const Step steps[] = {
        {"as drawn", [] {}, true},
        {"a member moved",
         [&] {
             static_cast<TPolyLineGeometry*>(first->GetGeometry())->SetFirstPoint(MakeCADPoint(14, 21));
             first->Changed();
         },
         true},
        {"the group brought to the front", [&] { move(layer->GetElements(), group, layer->GetElements().Count() - 1); },
         false},
        {"a member in front of its group", [&] { move(layer->GetElements(), first, layer->GetElements().Count() - 1); },
         true},
        {"the member moved back",
         [&] {
             static_cast<TPolyLineGeometry*>(first->GetGeometry())->SetFirstPoint(MakeCADPoint(20, 20));
             first->Changed();
         },
         true},
        {"the group sent to the back", [&] { move(layer->GetElements(), group, 0); }, false},
    };
    QImage last;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QImage kept = Paint(false);
        QImage fresh(kept.size(), QImage::Format_RGB32);
        fresh.fill(Qt::white);
        {
            TDocumentRenderer measure(screen);
            measure.SetDocument(&drawing.document);
            gdi::ImageCanvas canvas(fresh);
            measure.PaintDocument(canvas, false, screen);
        }
        EXPECT_EQ(kept, fresh);
        EXPECT_EQ(kept != last, step.repaints);

        last = kept;
    }
}

// Printer pixels of 0.1 mm: A4 and A5 paper with 5 mm margins.
constexpr gdi::DeviceCaps kA4{254, 254, 2000, 2870, 2100, 2970, 50, 50};
constexpr gdi::DeviceCaps kA5{254, 254, 1380, 2000, 1480, 2100, 50, 50};

TEST(PrintFrame, SheetsAcrossAndDown) {
    struct Case {
        std::string name;
        TCADRect region;
        gdi::DeviceCaps caps;
        bool fit;
        // Device positions of the region's top-left corner, sheet by sheet.
        std::vector<std::pair<double, double>> corners;
        int columns;
    };
    const TCADRect a4Page = MakeCADRect(0, 297, 210, 0);
    const Case cases[] = {
        {"A4 on A4 starts at the paper's corner", a4Page, kA4, false, {{-50, -50}}, 1},
        {"within 3 pixels of the paper", MakeCADRect(0, 297, 210.3, 0), kA4, false, {{-50, -50}}, 1},
        {"wider than the paper", MakeCADRect(0, 297, 210.4, 0), kA4, false, {{0, -50}, {-2000, -50}}, 2},
        {"A4 on A5 row by row", a4Page, kA5, false, {{0, 0}, {-1380, 0}, {0, -2000}, {-1380, -2000}}, 2},
        {"A4 fitted on A5", a4Page, kA5, true, {{-50, -50}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPrintFrame frame(c.region, c.caps, c.fit);
        EXPECT_EQ(frame.GetColumns(), c.columns);
        EXPECT_EQ(frame.GetColumns() * frame.GetRows(), static_cast<int>(c.corners.size()));
        EXPECT_TRUE(frame.GetViewPort().IsPrinting());
        std::vector<std::pair<double, double>> corners;
        int firstSheets = 0;
        frame.ForEachSheet([&](bool first) {
            firstSheets += first;
            const TCADPoint corner = frame.GetViewPort().WorldToDevice(c.region.Left, c.region.Top, 0);
            corners.emplace_back(corner.X, corner.Y);
        });
        EXPECT_EQ(firstSheets, 1);
        ASSERT_EQ(corners.size(), c.corners.size());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(corners[i].first, c.corners[i].first, 1e-6) << "sheet " << i;
            EXPECT_NEAR(corners[i].second, c.corners[i].second, 1e-6) << "sheet " << i;
        }
    }
}

TEST(PrintFrame, RefusesWhatCannotPrint) {
    gdi::DeviceCaps none = kA4;
    none.horzRes = 0;
    EXPECT_THROW(TPrintFrame(MakeCADRect(0, 297, 210, 0), none, false), TPrintError);
    // A kilometre at real size.
    EXPECT_THROW(TPrintFrame(MakeCADRect(0, 10, 1e6, 0), kA4, false), TPrintError);
}

} // namespace
