// The sample circuit in a view with rulers and grid, grabbed as the window
// shows it and probed where page, grid, rulers and elements must be.

#include "SampleDrawing.h"

#include "view/CADViewCompanions.h"

#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>

using namespace zor;
using namespace zor::test;

namespace {

class ViewImageTest : public testing::Test {
protected:
    void SetUp() override {
        ShowView(view, 800, 600);
        view.SetViewData(&drawing.document);
        view.FitTo(1);
        image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (qEnvironmentVariableIsSet("ZOR_VIEW_IMAGE"))
            image.save(qEnvironmentVariable("ZOR_VIEW_IMAGE"));
    }

    QPoint At(double x, double y) const {
        const TPoint p = view.WorldToWindow(x, y);
        return {p.X, p.Y};
    }
    QColor Pixel(double x, double y) const { return image.pixelColor(At(x, y)); }

    // Pixels of a window rectangle that pass the test.
    int Count(const QRect& area, const std::function<bool(QColor)>& test) const {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += test(image.pixelColor(x, y));
        return n;
    }
    // The window rectangle of a world rectangle.
    QRect Area(double left, double top, double right, double bottom) const {
        return QRect(At(left, top), At(right, bottom)).normalized();
    }

    SampleDrawing drawing;
    TCADView view;
    QImage image;
};

bool Dark(QColor c) {
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

// Darker than the grid: texts a few pixels high are mostly grey edges.
bool Inked(QColor c) {
    return c.red() < 170 && c.green() < 170 && c.blue() < 170;
}

TEST_F(ViewImageTest, PageAndGridUnderTheDrawing) {
    const QPoint pageRight = At(210, 150);
    // Left of the page: the view's background; right of it: the shadow.
    EXPECT_EQ(image.pixelColor(At(-20, 150)), QColor(144, 153, 174));
    EXPECT_EQ(image.pixelColor(pageRight + QPoint(3, 0)), QColor(108, 114, 130));
    EXPECT_EQ(image.pixelColor(pageRight + QPoint(7, 0)), QColor(144, 153, 174));
    // Between grid lines the paper is white; along a grid line it is grey.
    EXPECT_EQ(Pixel(15, 45), QColor(255, 255, 255));
    const QRect gridLine = Area(100, 60, 100, 30);
    EXPECT_GT(Count(gridLine, [](QColor c) { return c == QColor(192, 192, 192); }), gridLine.height() / 2);
    // The page's black border.
    EXPECT_EQ(Pixel(0, 150), QColor(0, 0, 0));
}

TEST_F(ViewImageTest, ElementsWhereTheyBelong) {
    // Symbol body: filled, with a black outline.
    EXPECT_EQ(Pixel(55, 202), QColor(255, 240, 224));
    EXPECT_EQ(Pixel(SampleDrawing::kValve.X - 12, 203), QColor(0, 0, 0));
    // Connector from valve to cylinder, dark blue.
    EXPECT_EQ(Pixel(102, 200), QColor(0, 0, 128));
    EXPECT_EQ(Pixel(60, 160), QColor(0, 0, 128));
    // The free exhaust's connection-point mark, a blue cross in a white one,
    // shows outside the body (the body's own paint in layer order covers the
    // rest).
    const QPoint exhaust = At(48, 200);
    EXPECT_GE(Count(QRect(exhaust.x() - 3, exhaust.y() - 3, 3, 7), [](QColor c) { return c == QColor(0, 0, 255); }), 2);
    // Labels above the symbols; the title in green.
    EXPECT_GT(Count(Area(52, 214, 68, 208), Inked), 6);
    EXPECT_GT(Count(Area(140, 215, 160, 209), Inked), 6);
    EXPECT_GT(
        Count(Area(50, 268, 160, 252), [](QColor c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; }),
        40);
    // Nothing of the drawing on the empty paper below it.
    EXPECT_EQ(Count(Area(100, 100, 200, 20), Dark), 0);
}

TEST_F(ViewImageTest, RulersAlongTheDrawingArea) {
    const int right = view.ClientWidth() - 1;
    const int bottom = view.ClientHeight() - 1;
    const QRect top(TCADView::kRulerSize, 0, right - TCADView::kRulerSize, TCADView::kRulerSize);
    const QRect left(0, TCADView::kRulerSize, TCADView::kRulerSize, bottom - TCADView::kRulerSize);
    const auto white = [](QColor c) { return c == QColor(255, 255, 255); };
    EXPECT_GT(Count(top, white), top.width() * top.height() / 2);
    EXPECT_GT(Count(left, white), left.width() * left.height() / 2);
    // Full-length ticks with labels every 20 mm at this scale (at 0 the
    // mouse marker, dotted, crosses the tick).
    const QPoint twenty = At(20, 20);
    EXPECT_GE(Count(QRect(twenty.x(), 0, 1, TCADView::kRulerSize), Dark), TCADView::kRulerSize - 1);
    EXPECT_GE(Count(QRect(0, twenty.y(), TCADView::kRulerSize, 1), Dark), TCADView::kRulerSize - 1);
    EXPECT_GT(Count(QRect(twenty.x() + 2, 1, 12, 9), Dark), 3);
    EXPECT_GT(Count(QRect(0, twenty.y() - 14, 10, 12), Dark), 3);
    // The corner square: white inside a black frame.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(9, 9), QColor(255, 255, 255));
}

TEST(ViewPageFrame, FreshViewShowsThePrintersPages) {
    // Nothing has asked for the printer yet. A page wider than one sheet:
    // the frame of its printer pages reaches past the page's right edge,
    // where the view's background would show.
    Drawing empty;
    TCADView view;
    ShowView(view, 600, 400);
    view.SetViewData(&empty.document);
    view.SetDisplayGrid(false);
    view.SetPageWidth(300);
    view.SetDisplayScale(0.25); // a pixel a millimetre
    view.SetCenter(MakeCADPoint(250, 150));
    view.SetPrintPageFrame(true);
    const auto pixel = [&view](double x, double y) {
        const TPoint p = view.WorldToWindow(x, y);
        return view.BackBuffer().pixelColor(p.X, p.Y);
    };
    // White, or the grey of a margin should the sheets' margins meet there.
    const QColor frame = pixel(380, 150);
    EXPECT_TRUE(frame == QColor(255, 255, 255) || frame == QColor(240, 240, 240)) << frame.name().toStdString();
    EXPECT_EQ(pixel(520, 150), QColor(144, 153, 174));
}

} // namespace
