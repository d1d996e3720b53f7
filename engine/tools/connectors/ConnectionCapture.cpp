/*
 * Wraps one capture service with a 3-pixel aperture and no containment test, to find free
 * connection points, connector segments and the elements under a single point.
 */
#include "tools/connectors/ConnectionCapture.h"

#include "editing/capture/CaptureView.h"
#include "model/geometry/SimpleGeometry.h"

namespace zor {

TConnectionCapture::TConnectionCapture() {
    capture_.SetAperture(3);
    capture_.SetInside(false);
}

bool TConnectionCapture::FreePoint(const ICaptureView& view, const TCADPoint& at, TCapturedElement& into) {
    TCapturedElement found;
    // The hit goes into a local record, so on failure into keeps everything but its kind.
    if (!capture_.CapturePoint(at, view, &found)) {
        into.Kind = ckNothing;
        return false;
    }
    into = found;
    return true;
}

bool TConnectionCapture::Segment(const ICaptureView& view, const TCADPoint& at, TCapturedElement& into) {
    for (TElement* element : Hit(view, at)) {
        TCapturedElement found;
        // The first hit element whose capture is a segment wins; hits of other kinds are passed
        // over.
        if (capture_.CaptureElement(*element, at, true, &found, view) && found.Kind == ckSegment) {
            into = found;
            return true;
        }
    }
    into.Kind = ckNothing;
    return false;
}

std::vector<TElement*> TConnectionCapture::Hit(const ICaptureView& view, const TCADPoint& at) {
    TPointGeometry probe;
    probe.SetPointArray({at});
    std::vector<TElement*> hit;
    capture_.CaptureElements(&probe, view, nullptr, hit);
    return hit;
}

} // namespace zor
