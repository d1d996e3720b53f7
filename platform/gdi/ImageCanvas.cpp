/*
 * Checks the image before the painter base is built, so an empty or non-RGB32 image throws before
 * any painting starts.
 */
#include "gdi/ImageCanvas.h"

namespace zor::gdi {

namespace {

QImage& CheckedImage(QImage& image) {
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        throw CanvasError("An image canvas needs a non-empty RGB32 image");
    return image;
}

} // namespace

ImageCanvas::ImageCanvas(QImage& image) : PainterCanvas(CheckedImage(image), true) {}

} // namespace zor::gdi
