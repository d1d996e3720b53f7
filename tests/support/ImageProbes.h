#pragma once

// Where the dark pixels of a picture are.

#include <QImage>
#include <QRect>

namespace zor::test {

inline bool Dark(QRgb c) {
    return qRed(c) < 128 && qGreen(c) < 128 && qBlue(c) < 128;
}

// The bounding box of the dark pixels.
inline QRect DarkArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Dark(image.pixel(x, y)))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace zor::test
