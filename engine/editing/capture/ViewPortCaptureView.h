#pragma once

#include "editing/capture/CaptureView.h"

namespace zor {

class TCADViewPort;

// The capture view of a drawing shown through a view port: pixel lengths come
// from the port's mapping, which keeps lengths along any direction, so a
// turned view catches and snaps as an unturned one does. The view that owns
// the port tells its ruler's and grid's steps.
class TViewPortCaptureView final : public ICaptureView {
public:
    // The document, the port and the index must outlive this view.
    TViewPortCaptureView(TCADViewData* document, const TCADViewPort& port, const TElementIndex* index = nullptr)
        : document_(document), port_(port), index_(index) {}

    TCADViewData* Document() const override { return document_; }
    const TElementIndex* ElementIndex() const override { return index_; }
    double PixelsToWorld(int pixels) const override;
    double RulerStep() const override { return rulerStep_; }
    double GridStep() const override { return gridStep_; }

    void SetRulerStep(double step) { rulerStep_ = step; }
    void SetGridStep(double step) { gridStep_ = step; }

private:
    TCADViewData* document_;
    const TCADViewPort& port_;
    const TElementIndex* index_;
    double rulerStep_ = 1;
    double gridStep_ = 0;
};

} // namespace zor
