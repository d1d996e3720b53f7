#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace zor::com {
class IPicture;
}
namespace zor::vecdraft {
class IVecdraft;
}

namespace zor::app {

// What a library blob holds: one element tree (symbols, parts, user-library
// entries) or a list of trees (circuits, with their 24-byte drag point).
enum class TLibraryBlob { Templet, Elements };

// A white image of size; what an item shows when its data gives no picture.
QImage BlankLibraryImage(QSize size);

// The control's picture drawn onto an image of size at (0, 0), upright, at its
// own size in pixels (hundredths of a millimetre x 96 / 2540). A null or
// unreadable picture gives the blank image.
QImage PictureToImage(com::IPicture* picture, QSize size);

// The control's picture of blob at size; none when there is no control, the
// blob is empty or the control cannot read it as a record of kind.
std::optional<QImage> TryRenderLibraryPicture(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& blob,
                                              QSize size);

// The control's picture of blob at size; an empty or damaged blob, or no
// control, gives the blank image.
QImage RenderLibraryPicture(vecdraft::IVecdraft* control, TLibraryBlob kind, const QByteArray& blob, QSize size);

} // namespace zor::app
