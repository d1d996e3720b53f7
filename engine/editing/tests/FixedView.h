#pragma once

#include "editing/capture/CaptureView.h"
#include "model/document/ElementIndex.h"

#include <memory>

namespace zor::test {

// A view of a drawing at a fixed scale: 4 pixels a millimetre unless told.
class TFixedView final : public ICaptureView {
public:
    explicit TFixedView(TCADViewData* document, double millimetresPerPixel = 0.25)
        : document_(document), millimetresPerPixel_(millimetresPerPixel) {}

    TCADViewData* Document() const override { return document_; }
    const TElementIndex* ElementIndex() const override { return index_.get(); }
    double PixelsToWorld(int pixels) const override { return pixels * millimetresPerPixel_; }
    double RulerStep() const override { return rulerStep; }
    double GridStep() const override { return gridStep; }

    // From now on the view finds elements through an index of the document.
    void UseIndex() { index_ = std::make_unique<TElementIndex>(*document_); }

    double rulerStep = 1;
    double gridStep = 10;

private:
    TCADViewData* document_;
    double millimetresPerPixel_;
    std::unique_ptr<TElementIndex> index_;
};

} // namespace zor::test
