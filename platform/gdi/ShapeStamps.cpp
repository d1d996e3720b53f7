#include "gdi/ShapeStamps.h"

#include <QPainter>

#include <algorithm>

namespace zor::gdi {

namespace {

// A drawing has few sizes of circles and marks; one with many starts again.
constexpr std::size_t kMaxStamps = 64;

} // namespace

const ShapeStamps::Stamp& ShapeStamps::Get(const Key& key, QSize size, int margin, const Draw& draw) {
    for (const auto& [known, stamp] : stamps_)
        if (known == key)
            return stamp;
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
    stamps_.emplace_back(key, std::move(stamp));
    return stamps_.back().second;
}

void ShapeStamps::Put(const Stamp& stamp, QImage& target, QPoint point) {
    const QPoint corner = point - stamp.origin;
    const int left = std::max(corner.x(), 0);
    const int top = std::max(corner.y(), 0);
    const int right = std::min(corner.x() + stamp.image.width(), target.width());
    const int bottom = std::min(corner.y() + stamp.image.height(), target.height());
    for (int y = top; y < bottom; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(stamp.image.constScanLine(y - corner.y())) - corner.x();
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = left; x < right; ++x)
            if (qAlpha(from[x]) != 0)
                to[x] = from[x] | 0xFF000000u;
    }
}

} // namespace zor::gdi
