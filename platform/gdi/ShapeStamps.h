#pragma once

#include "gdi/Brush.h"
#include "gdi/Pen.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace zor::gdi {

// Shapes drawn once into a small picture of their own and copied wherever
// they recur. Without antialiasing a shape moved by whole pixels covers the
// same pixels moved, so a copy of opaque colours gives what drawing it there
// gives, pixel for pixel.
class ShapeStamps {
public:
    enum class Kind {
        Ellipse,
        Line
    };
    // What a stamp depends on: the kind, its size (ellipse: width and height
    // of its box; line: the step from start to end), and the pen and brush.
    struct Key {
        Kind kind;
        int a;
        int b;
        Pen pen;
        Brush brush;
        bool operator==(const Key&) const = default;
    };
    struct Stamp {
        QImage image;
        // Where the shape's reference point (box corner, line start) lies in the image.
        QPoint origin;
    };
    // draw paints the shape with its reference point at the given place in
    // the painter's image, which is made large enough with the margin.
    using Draw = std::function<void(QPainter& painter, QPoint at)>;

    const Stamp& Get(const Key& key, QSize size, int margin, const Draw& draw);
    // Copies the stamp's drawn pixels onto the RGB32 target with its
    // reference point at (x, y), inside the target only.
    static void Put(const Stamp& stamp, QImage& target, std::int64_t x, std::int64_t y);

private:
    std::vector<std::pair<Key, Stamp>> stamps_;
};

} // namespace zor::gdi
