/*
 * Checks that ImageCanvas::DrawImage stretches a picture over its destination box, follows the
 * world transform and viewport origin, and blends by its 0 to 255 alpha argument. A zero alpha and
 * a null QImage both leave the canvas untouched. Each canvas lives in its own scope, so it is gone
 * before the pixels are read.
 */
#include "CanvasTestUtil.h"

#include "gdi/ImageCanvas.h"

#include <gtest/gtest.h>

namespace zor::gdi {
namespace {

using test::InkBounds;
using test::InkCount;
using test::WhiteImage;

// The picture is wider than it is tall, so a quarter turn shows up as swapped width and height in
// the ink bounds.
QImage RedPicture() {
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    return picture;
}

TEST(ImageDrawTest, TurnedImageWithHalfAlphaBlendsOverTheBackground) {
    // A quarter turn counter-clockwise about the viewport origin, as the picture painter sets it up.
    QImage image = WhiteImage(100, 100);
    {
        ImageCanvas canvas(image);
        canvas.SetViewportOrigin({50, 50});
        canvas.SetWorldTransform({.m11 = 0, .m12 = -1, .m21 = 1, .m22 = 0});
        canvas.DrawImage(RedPicture(), {-10, -5, 10, 5}, 128);
        canvas.SetWorldTransform({});
        canvas.SetViewportOrigin({});
        canvas.DrawImage(RedPicture(), {0, 0, 20, 10}, 0); // fully transparent: nothing
    }
    // The box (-10,-5)-(10,5) is 20 wide and 10 tall. Turned a quarter about the origin (50,50),
    // it becomes 10 wide and 20 tall: x 45 to 54, y 40 to 59.
    EXPECT_EQ(InkBounds(image), QRect(45, 40, 10, 20));
    const QRgb centre = image.pixel(50, 50);
    EXPECT_EQ(qRed(centre), 255);
    // Alpha 128 over white leaves about 255 - 128 = 127 in green and blue, with 2 of slack for
    // rounding.
    EXPECT_NEAR(qGreen(centre), 127, 2);
    EXPECT_NEAR(qBlue(centre), 127, 2);
}

TEST(ImageDrawTest, ImageStretchesOverItsBox) {
    QImage image = WhiteImage(100, 100);
    {
        ImageCanvas canvas(image);
        canvas.DrawImage(RedPicture(), {10, 20, 90, 30});
        canvas.DrawImage(QImage(), {0, 0, 50, 50}); // an empty picture draws nothing
    }
    // Right and bottom are exclusive, so the box covers 80 x 10 = 800 pixels.
    EXPECT_EQ(InkBounds(image), QRect(10, 20, 80, 10));
    EXPECT_EQ(image.pixel(50, 25), qRgb(255, 0, 0));
    EXPECT_EQ(InkCount(image), 800);
}

} // namespace
} // namespace zor::gdi
