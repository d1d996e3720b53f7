// Painting the document into the back buffer, and the overlay drawing onto
// the window.

#include "view/CADView.h"

#include "gdi/ImageCanvas.h"
#include "model/document/CADViewData.h"
#include "model/elements/Element.h"
#include "view/render/CADDrawGeometry.h"
#include "view/render/CADViewPort.h"

namespace zor {

void TCADView::Refresh(bool refreshAll) {
    if (updateCount_ > 0)
        return;
    if (refreshAll) {
        QImage& buffer = BackBuffer();
        if (buffer.isNull())
            return;
        // The whole buffer, which may be larger than the window or have grown
        // with it, so that no band of an older picture stays.
        buffer.fill(gdi::ToQColor(backgroundColor_));
        {
            gdi::ImageCanvas canvas(buffer);
            PaintPageLayer(canvas);
            if (GetDocument() && GetDocument()->GetLayers().Count() > 0)
                renderer_->PaintDocument(canvas, false, *viewPort_);
        }
        BackBufferChanged();
        if (!GetDocument())
            return;
    }
    Invalidate();
    if (OnViewAfterRefresh)
        OnViewAfterRefresh(this);
}

void TCADView::EndUpdate() {
    if (updateCount_ > 0)
        --updateCount_;
    Refresh(true);
}

void TCADView::PaintDocument(gdi::Canvas& canvas, bool printing, const TCADViewPort& viewPort) {
    renderer_->PaintDocument(canvas, printing, viewPort);
}

void TCADView::PaintElements(gdi::Canvas& canvas, const TCADViewPort& viewPort, const TElements& list) {
    renderer_->PaintElements(canvas, viewPort, list);
}

void TCADView::SortElementsByLayer() {
    renderer_->SortElementsByLayer();
}

bool TCADView::IsElementVisible(const gdi::Canvas& canvas, const TElement& element) const {
    return renderer_->IsElementVisible(canvas, element);
}

// ---- drawing on the window

void TCADView::DrawElement(TElement* element, const TStyle* style, std::uint8_t mode) {
    if (!element)
        return;
    DrawOnWindow([&](QImage& front) {
        const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForBitmap(front, *viewPort_, mode);
        painter->SetDrawConnectionPoints(true);
        painter->SetHasOverrideStyle(style != nullptr);
        painter->SetOverrideStyle(style);
        painter->DrawElement(*element);
    });
}

void TCADView::DrawMark(TElement* element, std::uint8_t mode) {
    if (!element)
        return;
    if (mode == dmErase) {
        Refresh(false);
        return;
    }
    TCADViewPort pixels(gdi::Rect{0, 0, width(), height()}, false, 0);
    pixels.SetIdentityMapping();
    DrawOnWindow([&](QImage& front) {
        const std::unique_ptr<TDrawGeometry> painter = TDrawGeometry::CreateForBitmap(front, pixels, mode);
        painter->DrawElement(*element);
    });
}

} // namespace zor
