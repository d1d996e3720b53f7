/*
 * Rewinds the stream, hands its whole content as a variant to the control's Templet bitmap call at
 * the graphic's size, and paints the picture it returns over the graphic from its top-left corner.
 */
#include "TempletPicture.h"

#include "database/LibraryPicture.h"

#include "com/StreamToVariant.h"

#include <QPainter>

namespace zor::app {

TTempletPicture DrawTempletPicture(vecdraft::IVecdraft* control, io::Stream& stream, QImage& graphic) {
    if (stream.Size() == 0 || !control)
        return TTempletPicture::NotDrawn;
    // Rewound so a stream already read still gives every byte.
    stream.Seek(0);
    const com::Variant data = com::StreamToVariant(stream);
    com::ComPtr<com::IPicture> picture;
    if (control->GetTempletElementBitmap(data, graphic.width(), graphic.height(), picture.Put()) != com::S_OK ||
        !picture)
        return TTempletPicture::Unreadable;
    const QImage drawn = PictureToImage(picture.Get(), graphic.size());
    QPainter(&graphic).drawImage(0, 0, drawn);
    return TTempletPicture::Drawn;
}

} // namespace zor::app
