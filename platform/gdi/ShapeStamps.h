#pragma once

#include "gdi/Brush.h"
#include "gdi/Geometry.h"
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
        Line,
        Strokes
    };
    // One straight stroke of a figure, from its reference point.
    struct Stroke {
        Pen pen;
        Point from;
        Point to;
        bool operator==(const Stroke&) const = default;
    };
    // What a stamp depends on: the kind, its size (ellipse: width and height
    // of its box; line: the step from start to end), and the pen and brush;
    // a figure of strokes: its strokes alone.
    struct Key {
        Kind kind;
        int a;
        int b;
        Pen pen;
        Brush brush;
        std::vector<Stroke> strokes = {};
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
    // Then, with the painter done, pixels may be set straight in the image.
    using SetPixels = std::function<void(QImage& image, QPoint at)>;

    // Whether a shape of this size, with this margin for its pen, is stamped:
    // a wide pen would size the picture by the pen rather than the shape.
    static bool Holds(QSize size, int margin);
    // The shape's stamp, drawn the first time; only for sizes it holds.
    const Stamp& Get(const Key& key, QSize size, int margin, const Draw& draw, const SetPixels& pixels = {});
    // Copies the stamp's drawn pixels onto the RGB32 target with its
    // reference point at (x, y), inside the target only.
    static void Put(const Stamp& stamp, QImage& target, std::int64_t x, std::int64_t y);

private:
    std::vector<std::pair<Key, Stamp>> stamps_;
};

} // namespace zor::gdi
