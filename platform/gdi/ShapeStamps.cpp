/*
 * Keeps small pictures of shapes, each drawn once into a transparent image with a margin round it,
 * and copies them onto a target image. Holds tells whether a size and margin are small enough; Get
 * finds a picture by key or draws it with antialiasing off, then runs an optional pixel step; Put
 * copies its covered pixels, clipped to the target.
 */
#include "gdi/ShapeStamps.h"

#include <QPainter>

#include <algorithm>

namespace zor::gdi {

namespace {

// A drawing has few sizes of circles and marks; one with many starts again.
constexpr std::size_t kMaxStamps = 64;
// The widest and highest picture kept, margins included.
constexpr int kLargestSide = 512;

} // namespace

// Sides and margin must be non-negative and a side plus both margins at most 512, summed in 64
// bits: width 500 fits with margin 6 (512) but not with 7 (514).
bool ShapeStamps::Holds(QSize size, int margin) {
    const auto fits = [margin](int side) {
        return side >= 0 && margin >= 0 && std::int64_t{side} + 2 * std::int64_t{margin} <= kLargestSide;
    };
    return fits(size.width()) && fits(size.height());
}

const ShapeStamps::Stamp& ShapeStamps::Get(const Key& key, QSize size, int margin, const Draw& draw,
                                           const SetPixels& pixels) {
    for (const auto& [known, stamp] : stamps_)
        if (known == key)
            return stamp;
    // The whole cache is dropped at 64 pictures, so a reference from an earlier Get must not be
    // used after a later Get.
    if (stamps_.size() >= kMaxStamps)
        stamps_.clear();
    Stamp stamp;
    stamp.image = QImage(size.width() + 2 * margin, size.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    stamp.image.fill(Qt::transparent);
    stamp.origin = QPoint(margin, margin);
    {
        QPainter painter(&stamp.image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter, stamp.origin);
    }
    if (pixels)
        pixels(stamp.image, stamp.origin);
    stamps_.emplace_back(key, std::move(stamp));
    return stamps_.back().second;
}

void ShapeStamps::Put(const Stamp& stamp, QImage& target, std::int64_t x, std::int64_t y) {
    // In 64 bits: a shape off the device may lie at the ints' limits.
    const std::int64_t cornerX = x - stamp.origin.x();
    const std::int64_t cornerY = y - stamp.origin.y();
    const std::int64_t left = std::max<std::int64_t>(cornerX, 0);
    const std::int64_t top = std::max<std::int64_t>(cornerY, 0);
    const std::int64_t right = std::min<std::int64_t>(cornerX + stamp.image.width(), target.width());
    const std::int64_t bottom = std::min<std::int64_t>(cornerY + stamp.image.height(), target.height());
    for (std::int64_t row = top; row < bottom; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(stamp.image.constScanLine(static_cast<int>(row - cornerY)));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(static_cast<int>(row)));
        // Pixels with zero alpha leave the target as it is; the others replace it with alpha
        // forced to 255.
        for (std::int64_t column = left; column < right; ++column)
            if (const QRgb pixel = from[column - cornerX]; qAlpha(pixel) != 0)
                to[column] = pixel | 0xFF000000u;
    }
}

} // namespace zor::gdi
