/*
 * Serves one SVG file as a Qt icon. paint asks pixmap for an image at the device's pixel size, and
 * pixmap draws each size and mode once and keeps it; the SVG renderer is made only at the first
 * drawing. A picture is scaled by a whole factor whenever it fits at least once, then centred, and
 * a disabled one is turned grey and faint. clone makes a new engine over the same file with
 * nothing drawn yet.
 */
#include "PictureEngine.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace zor::app {

namespace {

// A disabled command's picture: grey and faint, as the style greys text.
QImage Greyed(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Lightens towards grey: black (grey 0) gives 96 and white (255) gives 96+127=223. An
            // opaque alpha of 255 becomes 102.
            const int grey = std::min(255, 96 + qGray(line[x]) / 2);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    return image;
}

} // namespace

TPictureEngine::TPictureEngine(QString file) : file_(std::move(file)) {}

TPictureEngine::~TPictureEngine() = default;

QSvgRenderer& TPictureEngine::Renderer() {
    if (!renderer_)
        renderer_ = std::make_unique<QSvgRenderer>(file_);
    return *renderer_;
}

QPixmap TPictureEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    if (size.isEmpty())
        return {};
    const bool greyed = mode == QIcon::Disabled;
    // The cache key holds the size and greyness, for example 40x40g for a disabled 40-pixel
    // picture. The icon state is not part of it, so On and Off share one entry.
    const QString key = QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height()).arg(greyed ? u'g' : u'n');
    if (const auto found = drawn_.constFind(key); found != drawn_.constEnd())
        return *found;
    QSvgRenderer& renderer = Renderer();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An unreadable file leaves the image transparent, and that blank image is cached too.
    if (renderer.isValid()) {
        // Uses the view box size when the file has one, otherwise the renderer's default size.
        const QSizeF own = renderer.viewBoxF().size().isEmpty() ? QSizeF(renderer.defaultSize())
                                                                 : renderer.viewBoxF().size();
        const qreal fit = std::min(size.width() / own.width(), size.height() / own.height());
        // A whole multiple keeps the grid's lines on pixels; a size smaller
        // than the picture's own takes what fits.
        const qreal scale = fit >= 1 ? std::floor(fit) : fit;
        const QSizeF drawn = own * scale;
        const QRectF target(std::round((size.width() - drawn.width()) / 2), std::round((size.height() - drawn.height()) / 2),
                            drawn.width(), drawn.height());
        QPainter painter(&image);
        renderer.render(&painter, target);
    }
    QPixmap result = QPixmap::fromImage(greyed ? Greyed(image) : image);
    drawn_.insert(key, result);
    return result;
}

void TPictureEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    // Asks for the size in device pixels, the rect's size times the ratio, and tags the pixmap
    // with that ratio so it covers the rect's logical size.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    drawn.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), drawn);
}

QSize TPictureEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    return size;
}

QIconEngine* TPictureEngine::clone() const {
    return new TPictureEngine(file_);
}

QString TPictureEngine::key() const {
    return QStringLiteral("TPictureEngine");
}

// Only an empty file name counts as null; a path to a missing file does not.
bool TPictureEngine::isNull() {
    return file_.isEmpty();
}

} // namespace zor::app
