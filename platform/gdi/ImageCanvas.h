#pragma once

#include "gdi/PainterCanvas.h"

namespace zor::gdi {

// Paints on a caller's RGB32 image (back and front buffers, bitmaps): 96 pixels
// per inch, one-pixel lines set exactly, exclusive-or drawing restorable byte for byte.
class ImageCanvas : public PainterCanvas {
public:
    // The image must outlive the canvas; another format than RGB32 throws CanvasError.
    explicit ImageCanvas(QImage& image);
};

} // namespace zor::gdi
