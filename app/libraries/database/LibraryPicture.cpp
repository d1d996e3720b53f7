/*
 * Turns a library record's blob into an image. The bytes go into a memory stream and become a
 * variant the control reads. The control returns a picture, which is saved as BMP and painted onto
 * a white canvas. Every failure along the way ends in the blank image rather than an error.
 */
#include "database/LibraryPicture.h"

#include "com/StreamToVariant.h"
#include "io/MemoryStream.h"
#include "typelib/VecdraftControl.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zor::app {

namespace {

constexpr double kScreenPixelsPerInch = 96.0;
constexpr double kHimetricPerInch = 2540.0;

int HimetricToPixels(std::int32_t himetric) {
    // Converts hundredths of a millimetre to pixels at 96 per inch: 2540 (one inch) gives 96, and
    // 1000 gives 37.8, rounded to 38. The clamp keeps a negative size at 0 and a very large one at
    // 32767.
    const double pixels = std::nearbyint(himetric * kScreenPixelsPerInch / kHimetricPerInch);
    return static_cast<int>(std::clamp(pixels, 0.0, 32767.0));
}

} // namespace

QImage BlankLibraryImage(QSize size) {
    // A requested size of zero or less in either direction is raised to 1, so the image is never
    // null and fill and painting have a surface.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage PictureToImage(com::IPicture* picture, QSize size) {
    QImage image = BlankLibraryImage(size);
    if (!picture)
        return image;
    std::int32_t width = 0;
    std::int32_t height = 0;
    io::MemoryStream bmp;
    if (picture->get_Width(&width) != com::S_OK || picture->get_Height(&height) != com::S_OK ||
        picture->SaveAsFile(&bmp, com::VARIANT_FALSE, nullptr) != com::S_OK)
        return image;
    const std::vector<std::uint8_t>& bytes = bmp.Bytes();
    const QImage drawn = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    if (drawn.isNull())
        return image;
    QPainter painter(&image);
    painter.drawImage(QRect(0, 0, HimetricToPixels(width), HimetricToPixels(height)), drawn);
    return image;
}

std::optional<QImage> TryRenderLibraryPicture(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& blob,
                                              QSize size) {
    if (!control || blob.isEmpty())
        return std::nullopt;
    io::MemoryStream stream(std::vector<std::uint8_t>(blob.begin(), blob.end()));
    const com::Variant data = com::StreamToVariant(stream);
    com::ComPtr<com::IPicture> picture;
    const com::HRESULT hr =
        kind == TLibraryBlob::Templet
            ? control->GetTempletElementBitmap(data, size.width(), size.height(), picture.Put())
            : control->GetElementsBitmap(data, size.width(), size.height(), picture.Put());
    if (hr != com::S_OK || !picture)
        return std::nullopt;
    return PictureToImage(picture.Get(), size);
}

QImage RenderLibraryPicture(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& blob, QSize size) {
    return TryRenderLibraryPicture(control, kind, blob, size).value_or(BlankLibraryImage(size));
}

} // namespace zor::app
