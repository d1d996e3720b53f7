/*
 * Loads a BMP or JPEG file into a QImage after checks made before decoding: the file size limit,
 * the format read from the content, the pixel dimensions against the bitmap limits, and, for JPEG,
 * that the data reaches its end marker. Each failure returns a null image and sets error to the
 * reason.
 */
#include "tools/drawing/PictureFile.h"

#include "model/geometry/Bitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdint>

namespace zor {

namespace {

// These markers have no length field after them, so the walk steps past only the marker byte.
bool IsStandalone(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Whether the JPEG runs up to its end-of-image marker. A file cut short still
// decodes (the rest comes out grey), so the markers are walked: segments by
// their lengths (thumbnails inside them are skipped), entropy-coded data up to
// the next marker.
bool JpegComplete(const QByteArray& data) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    const qsizetype size = data.size();
    // Data that is too short, or that does not begin with the expected two-byte signature, counts
    // as incomplete.
    if (size < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return false;
    qsizetype i = 2;
    bool inScan = false;
    while (i < size) {
        // Outside a scan, a byte that is not a marker means the structure is broken; inside a
        // scan, it is image data to step over.
        if (byte(i) != 0xFF) {
            if (!inScan)
                return false;
            ++i;
            continue;
        }
        qsizetype m = i + 1;
        while (m < size && byte(m) == 0xFF)
            ++m;
        if (m >= size)
            return false;
        const unsigned char marker = byte(m);
        if (marker == 0xD9)
            return true;
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7)) {
            // Stuffed byte or restart marker inside the scan.
            if (!inScan)
                return false;
            i = m + 1;
            continue;
        }
        if (IsStandalone(marker)) {
            i = m + 1;
            continue;
        }
        // The length counts its own two bytes, so the next segment starts at m + 1 + length: a
        // length of 16 at m = 2 moves i to 19.
        if (m + 2 >= size)
            return false;
        const qsizetype length = (qsizetype{byte(m + 1)} << 8) | byte(m + 2);
        if (length < 2)
            return false;
        i = m + 1 + length;
        // Only the segment that sets inScan is followed by entropy-coded data; any other segment
        // ends the scan.
        inScan = marker == 0xDA;
    }
    return false;
}

// Width and height from a BMP's headers (Qt's reader does not tell them
// before it decodes); invalid when the headers are too short.
QSize BmpSize(const QByteArray& data) {
    const auto u16 = [&](qsizetype i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8;
    };
    const auto i32 = [&](qsizetype i) { return static_cast<std::int32_t>(u16(i) | u16(i + 2) << 16); };
    // The 26 bytes cover the header fields read below, up to the four bytes at offset 22.
    if (data.size() < 26)
        return {};
    // An info header of size 12 keeps 16-bit width and height at offsets 18 and 20; other headers
    // keep 32-bit fields at 18 and 22.
    if (i32(14) == 12)
        return QSize(static_cast<int>(u16(18)), static_cast<int>(u16(20)));
    const std::int64_t height = i32(22);
    // A negative height is taken by its magnitude, negated in 64 bits so the lowest value cannot
    // overflow, then capped at INT32_MAX.
    return QSize(i32(18), static_cast<int>(std::min<std::int64_t>(height < 0 ? -height : height, INT32_MAX)));
}

} // namespace

QImage LoadPictureFile(const std::string& path, std::string& error) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "Cannot open the picture file: " + file.errorString().toStdString();
        return {};
    }
    // The limit in bytes is worked out as a 64-bit value, so the multiplication cannot overflow
    // int.
    const qint64 limit = qint64{kPictureLimitMegabytes} * 1024 * 1024;
    if (file.size() > limit) {
        error = "The picture file is too large.";
        return {};
    }
    const QByteArray data = file.readAll();
    if (data.size() != file.size()) {
        error = "Cannot read the picture file: " + file.errorString().toStdString();
        return {};
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kPictureLimitMegabytes);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "jpeg") {
        error = "The file is not a BMP or JPEG picture.";
        return {};
    }
    // An invalid size, from headers that are too short or a reader that cannot tell, skips this
    // check and leaves the decode to decide.
    const QSize size = format == "bmp" ? BmpSize(data) : reader.size();
    if (size.isValid() && (size.width() > kMaxBitmapSide || size.height() > kMaxBitmapSide ||
                           std::int64_t{size.width()} * size.height() > kMaxBitmapPixels)) {
        error = "The picture is too large.";
        return {};
    }
    if (format == "jpeg" && !JpegComplete(data)) {
        error = "The JPEG picture is damaged or cut short.";
        return {};
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        error = "Cannot read the picture: " + reader.errorString().toStdString();
        return {};
    }
    return image;
}

} // namespace zor
