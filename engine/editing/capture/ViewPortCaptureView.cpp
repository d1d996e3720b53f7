/*
 * Pixel lengths are converted by the view port's own mapping.
 */
#include "editing/capture/ViewPortCaptureView.h"

#include "view/render/CADViewPort.h"

namespace zor {

double TViewPortCaptureView::PixelsToWorld(int pixels) const {
    return port_.PixelsToWorld(pixels);
}

} // namespace zor
