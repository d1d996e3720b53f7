/*
 * Paints each language-list flag onto a 24 by 16 pixmap with QPainter, from filled rectangles,
 * ellipses, pies and a star polygon. Each flag, blank ones included, then gets a one-pixel frame.
 */
#include "dialogs/LanguageFlags.h"

#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace zor::app {

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// Three bands across (horizontal) or down (vertical) the flag.
void Bands(QPainter& p, bool horizontal, const std::array<QColor, 3>& colours) {
    // Band edges use floating-point thirds, 0, 5.33 and 10.67 down the 16-pixel height, so the
    // three bands meet without a gap.
    for (int i = 0; i < 3; ++i) {
        if (horizontal)
            p.fillRect(QRectF(0, kHeight * i / 3.0, kWidth, kHeight / 3.0), colours[static_cast<std::size_t>(i)]);
        else
            p.fillRect(QRectF(kWidth * i / 3.0, 0, kWidth / 3.0, kHeight), colours[static_cast<std::size_t>(i)]);
    }
}

QPolygonF Star(QPointF centre, double radius) {
    QPolygonF star;
    // Ten points alternate between the outer radius and 0.4 of it, 36 degrees apart and starting
    // straight up, which gives a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? radius : radius * 0.4;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return star;
}

} // namespace

QPixmap LanguageFlag(int row) {
    QPixmap flag(kWidth, kHeight);
    flag.fill(Qt::white);
    QPainter p(&flag);
    p.setRenderHint(QPainter::Antialiasing);
    // With no pen, shapes are filled without outlines until a case sets one.
    p.setPen(Qt::NoPen);
    const QColor red(0xCE, 0x11, 0x26);
    switch (row) {
    case 0: // Japanese
        p.setBrush(QColor(0xBC, 0x00, 0x2D));
        p.drawEllipse(QPointF(kWidth / 2.0, kHeight / 2.0), 4.5, 4.5);
        break;
    case 1: // Chinese
        p.fillRect(flag.rect(), QColor(0xDE, 0x29, 0x10));
        p.setBrush(QColor(0xFF, 0xDE, 0x00));
        p.drawPolygon(Star({5, 4.5}, 3.5));
        break;
    case 2: // Korean
        p.setBrush(QColor(0xCD, 0x2E, 0x3A));
        // Pie angles count in sixteenths of a degree: the first pie is the upper half of the 8 by
        // 8 circle, and the second is the lower half.
        p.drawPie(QRectF(8, 4, 8, 8), 0, 180 * 16);
        p.setBrush(QColor(0x00, 0x47, 0xA0));
        p.drawPie(QRectF(8, 4, 8, 8), 180 * 16, 180 * 16);
        break;
    case 3: // English
        p.fillRect(flag.rect(), QColor(0x01, 0x21, 0x69));
        // Later paint covers earlier: wide white diagonals, thin red ones on top, then a white
        // cross and a narrower red cross centred at x 12 and y 8.
        p.setPen(QPen(Qt::white, 4));
        p.drawLine(0, 0, kWidth, kHeight);
        p.drawLine(0, kHeight, kWidth, 0);
        p.setPen(QPen(red, 1.5));
        p.drawLine(0, 0, kWidth, kHeight);
        p.drawLine(0, kHeight, kWidth, 0);
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(0, 5, kWidth, 6), Qt::white);
        p.fillRect(QRectF(9, 0, 6, kHeight), Qt::white);
        p.fillRect(QRectF(0, 6, kWidth, 4), red);
        p.fillRect(QRectF(10, 0, 4, kHeight), red);
        break;
    case 4: // Spanish
        p.fillRect(flag.rect(), QColor(0xAA, 0x15, 0x1B));
        p.fillRect(QRectF(0, 4, kWidth, 8), QColor(0xF1, 0xBF, 0x00));
        break;
    case 5: Bands(p, false, {QColor(0x00, 0x23, 0x95), Qt::white, QColor(0xED, 0x29, 0x39)}); break; // French
    case 6: Bands(p, true, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}); break;   // German
    case 7: Bands(p, false, {QColor(0x00, 0x92, 0x46), Qt::white, red}); break;                       // Italian
    case 8: // Portuguese
        p.fillRect(flag.rect(), QColor(0xDA, 0x29, 0x1C));
        // 9.6 is two fifths of the 24-pixel width, and the disc is centred on that edge.
        p.fillRect(QRectF(0, 0, 9.6, kHeight), QColor(0x04, 0x6A, 0x38));
        p.setBrush(QColor(0xFF, 0xE9, 0x00));
        p.drawEllipse(QPointF(9.6, kHeight / 2.0), 3.5, 3.5);
        break;
    case 9: Bands(p, true, {Qt::white, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E)}); break; // Russian
    // Any other row keeps the white fill and gets only the frame.
    default: break;
    }
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::NoBrush);
    // Antialiasing is off so the frame's one-pixel lines stay sharp; drawing to width and height
    // less one puts the frame on the last row and column.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(0, 0, kWidth - 1, kHeight - 1);
    return flag;
}

} // namespace zor::app
