#pragma once

namespace zor {

class TCADViewData;
class TElementIndex;

// What hit capture and snapping ask of the view they work for: the drawing it
// shows, the size of its pixels, and the steps of its ruler and grid. The
// view implements it; tests give fixed values.
class ICaptureView {
public:
    virtual ~ICaptureView() = default;

    // None when the view shows no drawing.
    virtual TCADViewData* Document() const = 0;
    // Where the drawing's elements lie, kept current by its notices; none
    // walks the whole drawing.
    virtual const TElementIndex* ElementIndex() const { return nullptr; }
    // A length in window pixels as world millimetres, the same along any
    // direction, so that a turned view catches as an unturned one does.
    virtual double PixelsToWorld(int pixels) const = 0;
    // The smallest unit of the top ruler and the grid size, in millimetres.
    virtual double RulerStep() const = 0;
    virtual double GridStep() const = 0;
};

} // namespace zor
