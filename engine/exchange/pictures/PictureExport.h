#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace zor {

namespace gdi {
class Canvas;
}

// The picture formats of the save members.
enum TxSaveType : std::int32_t {
    stBMP = 0,
    stJPG = 1,
    stTIFF = 2,
    stWMF = 3,
};

// What a picture shows: its size in pixels (4 to the millimetre at real
// size) and the drawing, which paint puts onto a canvas of that size.
// Bitmaps come to it filled white.
struct TPictureSource {
    int width = 0;
    int height = 0;
    std::function<void(gdi::Canvas& canvas)> paint;
};

// The name with the format's extension (".bmp", ".jpg", ".tif", ".wmf") in
// place of the extension of its last path part, or added when that has none;
// a TIFF name ending in ".tif" or ".tiff" (any case) keeps it. Unchanged for
// another type.
QString PictureFileName(const QString& fileName, std::int32_t saveType);

// Draws the source and writes it in the format under PictureFileName: BMP,
// JPEG (quality 90), TIFF, or an enhanced metafile whose frame gives 4
// pixels to the millimetre. Returns the name written; another type writes
// nothing and returns an empty name. The file is written beside the target
// and then renamed over it, so on failure (a std::runtime_error: no memory
// for the picture, a painting error, a file that cannot be written) an
// existing file stays as it was.
QString SavePicture(const QString& fileName, std::int32_t saveType, const TPictureSource& source);

// The writers under SavePicture, for pictures drawn already; the name is
// taken as it stands. WriteBitmapFile writes BMP, JPEG or TIFF and throws
// TSaveError for another type.
void WriteBitmapFile(const QString& path, std::int32_t saveType, const QImage& bitmap);
void WriteMetafileFile(const QString& path, const QByteArray& metafile);

} // namespace zor
