/*
 * Saves a drawing as a picture file. SavePicture chooses the name through PictureFileName. It then
 * paints either into an enhanced metafile canvas or into a white 32-bit image, which
 * WriteBitmapFile turns into a TDib for the BMP, JPEG or TIFF writer. Each file goes through
 * TSaveFileStream and is committed only after its writer has returned.
 */
#include "exchange/pictures/PictureExport.h"

#include "exchange/files/SaveError.h"
#include "exchange/files/SaveFileStream.h"
#include "exchange/pictures/BmpWriter.h"
#include "exchange/pictures/Dib.h"
#include "exchange/pictures/JpegWriter.h"
#include "exchange/pictures/TiffWriter.h"
#include "gdi/EmfCanvas.h"
#include "gdi/ImageCanvas.h"

#include <QImage>

#include <string>

namespace zor {

namespace {

constexpr int kJpegQuality = 90;
constexpr gdi::EmfFrameScale kFourPixelsPerMillimetre{.pixels = 4, .millimetres = 1};

// nullptr marks a type with no picture format; SavePicture and PictureFileName both treat it as
// nothing to do.
const char* Extension(std::int32_t saveType) {
    switch (saveType) {
    case stBMP: return ".bmp";
    case stJPG: return ".jpg";
    case stTIFF: return ".tif";
    case stWMF: return ".wmf";
    default: return nullptr;
    }
}

QImage PaintBitmap(const TPictureSource& source) {
    // Checked before allocating, so a zero or negative side never reaches QImage.
    if (source.width < 1 || source.height < 1)
        throw TSaveError("A picture needs at least one pixel each way");
    QImage image(source.width, source.height, QImage::Format_RGB32);
    // QImage gives a null image when it cannot allocate the pixels, for example at INT_MAX x
    // INT_MAX.
    if (image.isNull())
        throw TSaveError("There is not enough memory for a picture of " + std::to_string(source.width) + " x " +
                         std::to_string(source.height) + " pixels");
    image.fill(Qt::white);
    {
        // Scoped so that the canvas's lifetime ends before the image is returned.
        gdi::ImageCanvas canvas(image);
        if (source.paint)
            source.paint(canvas);
    }
    return image;
}

} // namespace

QString PictureFileName(const QString& fileName, std::int32_t saveType) {
    const char* extension = Extension(saveType);
    if (!extension)
        return fileName;
    // The extension starts at the last dot of the last path part.
    const qsizetype slash = fileName.lastIndexOf('/');
    const qsizetype dot = fileName.lastIndexOf('.');
    // No dot after the last slash means there is no extension. In "dir.v2/a" the dot is at 3 and
    // the slash at 6, so ".tif" is appended.
    if (dot <= slash)
        return fileName + QLatin1String(extension);
    const QStringView own = QStringView(fileName).mid(dot);
    if (saveType == stTIFF &&
        (own.compare(u".tif", Qt::CaseInsensitive) == 0 || own.compare(u".tiff", Qt::CaseInsensitive) == 0))
        return fileName;
    // The name the user confirmed stays as typed when it already names the format.
    if (own.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
        return fileName;
    // Replaces the name from its last dot onward: "a.b.c" as WMF becomes "a.b.wmf".
    return fileName.left(dot) + QLatin1String(extension);
}

QString SavePicture(const QString& fileName, std::int32_t saveType, const TPictureSource& source) {
    if (!Extension(saveType))
        return {};
    const QString target = PictureFileName(fileName, saveType);
    if (saveType == stWMF) {
        gdi::EmfCanvas canvas(source.width, source.height, kFourPixelsPerMillimetre);
        if (source.paint)
            source.paint(canvas);
        WriteMetafileFile(target, canvas.Bytes());
    } else {
        // The picture is painted before any file is opened, so a painting error leaves no file.
        WriteBitmapFile(target, saveType, PaintBitmap(source));
    }
    return target;
}

void WriteBitmapFile(const QString& path, std::int32_t saveType, const QImage& bitmap) {
    // Checked before conversion and before the file is opened, so an unknown type creates nothing.
    if (saveType != stBMP && saveType != stJPG && saveType != stTIFF)
        throw TSaveError("There is no bitmap file type " + std::to_string(saveType));
    const TDib dib = TDib::FromImage(bitmap);
    TSaveFileStream file(path);
    switch (saveType) {
    case stBMP: WriteBitmapAsBmp(file, dib); break;
    case stJPG: WriteBitmapAsJpeg(file, dib, kJpegQuality); break;
    default: WriteBitmapAsTiff(file, dib); break;
    }
    // Reached only after the writer returned; an exception from a writer skips the commit.
    file.Commit();
}

void WriteMetafileFile(const QString& path, const QByteArray& metafile) {
    TSaveFileStream file(path);
    file.Write(metafile.data(), static_cast<std::size_t>(metafile.size()));
    file.Commit();
}

} // namespace zor
