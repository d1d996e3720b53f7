/*
 * Gives images of at least a huge page pixel memory aligned to a huge page and advised for huge
 * pages, freed by the image's cleanup call. Images that are empty, smaller or whose aligned
 * allocation fails get an ordinary QImage.
 */
#include "gdi/LargeImage.h"

#include "base/HugePages.h"

#include <cstdlib>

namespace zor::gdi {

namespace {

void Release(void* pixels) {
    std::free(pixels);
}

} // namespace

QImage LargeImage(const QSize& size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return QImage(size, format);
    // Rows padded to four bytes, as QImage lays out its own.
    const qsizetype bitsPerLine =
        static_cast<qsizetype>(size.width()) * QImage::toPixelFormat(format).bitsPerPixel();
    // Rounds bits up to whole 32-bit words: 3 pixels at 24 bits is 72 bits, which gives 12 bytes.
    const qsizetype bytesPerLine = (bitsPerLine + 31) / 32 * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    if (bytes < kHugePage)
        return QImage(size, format);
    void* pixels = nullptr;
    if (posix_memalign(&pixels, kHugePage, bytes) != 0)
        return QImage(size, format);
    AdviseHugePages(pixels, bytes);
    return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), bytesPerLine, format, &Release, pixels);
}

} // namespace zor::gdi
