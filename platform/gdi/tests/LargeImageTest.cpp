/*
 * Checks that LargeImage hands back an image that behaves like a plain QImage of the same size and
 * format. It must have the same stride, take the same painting byte for byte, and detach on write
 * so that copies keep their pixels. An empty or invalid size gives a null image. Each case is
 * painted twice, once into the large image and once into a plain one, and the rows are compared.
 */
#include "gdi/LargeImage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace zor::gdi {
namespace {

// Only the used bytes of each row are compared, so any padding at the end of a scan line is
// ignored.
bool SameRows(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // (width * depth + 7) / 8 rounds up to whole bytes. For example, 1001 pixels of 24-bit RGB888
    // give 3003 bytes.
    const auto bytes = static_cast<std::size_t>(a.width() * a.depth() + 7) / 8;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

// Filling first makes every pixel defined. The line and the rectangle then give both images the
// same distinctive content.
void Paint(QImage& image) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::blue, 3));
    painter.drawLine(0, 0, image.width() - 1, image.height() - 1);
    painter.fillRect(QRect(image.width() / 3, image.height() / 4, 17, 9), Qt::red);
}

// Small and large, rows of padded width, the screen-sized buffers of a view:
// laid out as a plain image of the size, painted alike, written without
// touching a copy.
TEST(LargeImageTest, IsAPlainImageToItsUsers) {
    const struct {
        QSize size;
        QImage::Format format;
    } cases[] = {{{64, 48}, QImage::Format_RGB32},
                 {{1280, 900}, QImage::Format_RGB32},
                 {{1920, 1200}, QImage::Format_ARGB32_Premultiplied},
                 {{1001, 999}, QImage::Format_RGB888},
                 {{1025, 2049}, QImage::Format_RGB32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height() << " format " << c.format);
        QImage large = LargeImage(c.size, c.format);
        QImage plain(c.size, c.format);
        ASSERT_EQ(large.size(), c.size);
        ASSERT_EQ(large.format(), c.format);
        EXPECT_EQ(large.bytesPerLine(), plain.bytesPerLine());
        Paint(large);
        Paint(plain);
        EXPECT_TRUE(SameRows(large, plain));
        // The copy shares the data until large is written. If large changed the shared pixels, the
        // copy would stop matching plain.
        const QImage copy = large;
        large.fill(Qt::black);
        EXPECT_TRUE(SameRows(copy, plain));
        EXPECT_EQ(large.pixel(0, 0), QColor(Qt::black).rgb());
    }
}

TEST(LargeImageTest, EmptySizeIsANullImage) {
    // A zero width and a default-constructed QSize must both give a null image rather than a
    // zero-sized buffer.
    EXPECT_TRUE(LargeImage(QSize(0, 10), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(LargeImage(QSize(), QImage::Format_RGB32).isNull());
}

} // namespace
} // namespace zor::gdi
