#pragma once

#include "editing/capture/CADCaptureService.h"

#include <vector>

namespace zor {

class ICaptureView;
class TElement;

// What the connection tools look for under the pointer, with a catch distance
// of 3 pixels and without whole containment: a free connection point, a
// connector's segment, or the elements hit.
class TConnectionCapture {
public:
    TConnectionCapture();

    // A free connection point: its element, index and position go into the
    // record. Otherwise only the record's kind becomes nothing; what it held
    // before stays.
    bool FreePoint(const ICaptureView& view, const TCADPoint& at, TCapturedElement& into);
    // The segment of a connector under the point (kind segment), looking at
    // the elements hit in order; the same rule for the record.
    bool Segment(const ICaptureView& view, const TCADPoint& at, TCapturedElement& into);
    // The elements under the point, points and texts first.
    std::vector<TElement*> Hit(const ICaptureView& view, const TCADPoint& at);

private:
    TCADCaptureService capture_;
};

} // namespace zor
