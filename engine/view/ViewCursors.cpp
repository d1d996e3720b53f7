/*
 * Builds the view's four monochrome 32 x 32 cursors and keeps them in a table of its own, keyed by
 * the cursor numbers. Each shape is painted with QPainter into transparent ARGB layers: one layer
 * for the black ink and one for the white areas. MakeCursor then turns the two layers into a shape
 * bitmap and a mask bitmap. It adds a white rim around the ink, so the cursor shows on dark and
 * light backgrounds alike. Until LoadViewCursors has run, ViewCursor gives the arrow for every
 * number.
 */
#include "view/ViewCursors.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QPolygon>

#include <functional>
#include <map>

namespace zor {

namespace {

// Every layer and both bitmaps are this size. Set treats any coordinate outside 0..kSize-1 as
// unpainted.
constexpr int kSize = 32;

// The view's own: nothing outside the view's module writes here.
std::map<int, QCursor>& Table() {
    // A function-local static is built on first use, so the order in which translation units start
    // up does not matter.
    static std::map<int, QCursor> table;
    return table;
}

void Put(int number, const QCursor& cursor) {
    // operator[] replaces any cursor already stored under the same number.
    Table()[number] = cursor;
}

QImage Layer(const std::function<void(QPainter&)>& draw) {
    QImage layer(kSize, kSize, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    // Without antialiasing a pixel is either untouched or fully inked. Set counts any alpha above
    // 0, so smoothing would widen each shape by its faint edge pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::black);
    draw(painter);
    return layer;
}

bool Set(const QImage& layer, int x, int y) {
    // The bounds test comes first, so the rim scan can ask about x - 1 or x + 1 at the edges
    // without reading outside the image.
    return x >= 0 && y >= 0 && x < kSize && y < kSize && qAlpha(layer.pixel(x, y)) != 0;
}

QImage MonoImage() {
    QImage image(kSize, kSize, QImage::Format_Mono);
    // Index 0 is white and index 1 is black. fill(0) clears every bit, and a mask bit of 0 means
    // transparent.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

// A monochrome cursor: the black shape with a one-pixel white rim around it,
// plus the white areas (the glass of the magnifier), transparent elsewhere.
QCursor MakeCursor(const std::function<void(QPainter&)>& black, const std::function<void(QPainter&)>& white,
                   QPoint hotSpot) {
    const QImage ink = Layer(black);
    const QImage paper = Layer(white);
    // Bit 1 of the shape is black; bit 1 of the mask is opaque.
    QImage shapeBits = MonoImage();
    QImage maskBits = MonoImage();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // A pixel of the white layer is opaque white even when no ink is near it, which fills
            // the magnifier's glass.
            bool rim = Set(paper, x, y);
            // A pixel is rim if any of its eight neighbours is ink, e.g. ink at (5, 5) makes every
            // pixel from (4, 4) to (6, 6) rim. The loops stop at the first hit.
            for (int dy = -1; dy <= 1 && !rim; ++dy)
                for (int dx = -1; dx <= 1 && !rim; ++dx)
                    rim = Set(ink, x + dx, y + dy);
            // Shape 1 with mask 1 is black, shape 0 with mask 1 is white, and mask 0 is
            // transparent. Ink wins over rim.
            if (Set(ink, x, y)) {
                shapeBits.setPixel(x, y, 1);
                maskBits.setPixel(x, y, 1);
            } else if (rim) {
                maskBits.setPixel(x, y, 1);
            }
        }
    }
    return QCursor(QBitmap::fromImage(shapeBits), QBitmap::fromImage(maskBits), hotSpot.x(), hotSpot.y());
}

// An arrow pointer with its tip at (x, y).
void Pointer(QPainter& p, int x, int y) {
    // The polygon is filled with the black brush that Layer set, and outlined in the one-pixel
    // pen.
    p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x, y + 11), QPoint(x + 3, y + 8), QPoint(x + 5, y + 13),
                            QPoint(x + 7, y + 12), QPoint(x + 5, y + 7), QPoint(x + 9, y + 7)}));
}

// The magnifier's glass is centred on the hot spot (7, 7).
void Glass(QPainter& p) {
    // No brush, so the ring stays hollow. Its inside comes from GlassInside in the white layer.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    // A radius of 6 about (7, 7) spans pixels 1 to 13 each way.
    p.drawEllipse(QPoint(7, 7), 6, 6);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(12, 12, 18, 18);
    p.setPen(QPen(Qt::black, 1));
    // This bar is the minus sign; crZoomIn adds the vertical stroke from (7, 4) to (7, 10) to make
    // a plus.
    p.drawLine(4, 7, 10, 7);
}

void GlassInside(QPainter& p) {
    // Only alpha matters in the white layer, so the black brush here still comes out white.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(7, 7), 6, 6);
}

// Four arrows out from the hot spot (9, 9).
void FourWay(QPainter& p) {
    // The shafts run from 2 to 16 through (9, 9), and the four triangles at 0 and 18 are the
    // arrowheads.
    p.drawLine(2, 9, 16, 9);
    p.drawLine(9, 2, 9, 16);
    p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(6, 3), QPoint(12, 3)}));
    p.drawPolygon(QPolygon({QPoint(9, 18), QPoint(6, 15), QPoint(12, 15)}));
    p.drawPolygon(QPolygon({QPoint(0, 9), QPoint(3, 6), QPoint(3, 12)}));
    p.drawPolygon(QPolygon({QPoint(18, 9), QPoint(15, 6), QPoint(15, 12)}));
}

} // namespace

QCursor ViewCursor(int number) {
    const auto found = Table().find(number);
    // An unknown number, or any number asked before LoadViewCursors, gives the standard arrow.
    return found == Table().end() ? QCursor(Qt::ArrowCursor) : found->second;
}

void LoadViewCursors() {
    // The flag is set before building, so a second call returns at once and the first images stay.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    // No white areas: these cursors get only the rim around their ink.
    const auto nothing = [](QPainter&) {};
    Put(crZoomIn, MakeCursor(
                      [](QPainter& p) {
                          Glass(p);
                          p.drawLine(7, 4, 7, 10);
                      },
                      GlassInside, {7, 7}));
    Put(crZoomOut, MakeCursor(Glass, GlassInside, {7, 7}));
    Put(crMoveAll, MakeCursor(
                       [](QPainter& p) {
                           FourWay(p);
                           // The pointer sits at the lower right, while the hot spot stays where
                           // the four arrows meet.
                           Pointer(p, 19, 19);
                       },
                       nothing, {9, 9}));
    Put(crConPoint, MakeCursor(
                        [](QPainter& p) {
                            // The small cross meets at (7, 4), the hot spot, with the pointer
                            // drawn below it.
                            p.drawLine(5, 2, 9, 6);
                            p.drawLine(9, 2, 5, 6);
                            Pointer(p, 7, 9);
                        },
                        nothing, {7, 4}));
}

} // namespace zor
