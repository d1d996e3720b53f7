#pragma once

#include "gdi/Color.h"

#include <QImage>
#include <QRect>

#include <cstring>
#include <string>
#include <vector>

namespace zor::gdi::test {

inline QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The pixel as 0x00BBGGRR.
inline Color PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
}

inline bool IsInk(const QImage& image, int x, int y) {
    return PixelAt(image, x, y) != 0xFFFFFF;
}

// Bounding box of every pixel that is not white (null when there is none).
inline QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline int InkCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += IsInk(image, x, y) ? 1 : 0;
    return count;
}

inline bool SameBytes(const QImage& a, const QImage& b) {
    return a.size() == b.size() && a.format() == b.format() && a.sizeInBytes() == b.sizeInBytes() &&
           std::memcmp(a.constBits(), b.constBits(), static_cast<std::size_t>(a.sizeInBytes())) == 0;
}

// Row y from x0 to x1 (exclusive) as run lengths, starting with an ink run.
inline std::vector<int> InkRuns(const QImage& image, int y, int x0, int x1) {
    std::vector<int> runs;
    bool ink = true;
    int length = 0;
    for (int x = x0; x < x1; ++x) {
        if (IsInk(image, x, y) != ink) {
            runs.push_back(length);
            ink = !ink;
            length = 0;
        }
        ++length;
    }
    runs.push_back(length);
    return runs;
}

} // namespace zor::gdi::test
