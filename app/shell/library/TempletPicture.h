#pragma once

#include "host/VecdraftHost.h"
#include "io/Stream.h"

#include <QImage>

namespace zor::app {

enum class TTempletPicture {
    NotDrawn,   // no control or no data: the graphic is as it was
    Drawn,
    Unreadable, // the control refused the record: the graphic is as it was
};

// Draws the Templet record of stream into graphic, at the graphic's size,
// through control's picture of it.
TTempletPicture DrawTempletPicture(vecdraft::IVecdraft* control, io::Stream& stream, QImage& graphic);

} // namespace zor::app
