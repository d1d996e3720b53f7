// The service's parts, the text editor's keys, the edit context's window side
// and what embedded objects ask.

#include "editing/service/EditService.h"

#include "editing/service/ViewSelectionPainter.h"
#include "model/document/CADViewData.h"
#include "model/geometry/CADGeometries.h"
#include "model/ole/OleElement.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/LineStyle.h"
#include "view/CADView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <stdexcept>
#include <utility>

namespace zor {

namespace {

TCADViewData& ShownDocument(TCADView& view) {
    if (!view.GetDocument())
        throw std::invalid_argument("The edit service needs a view that shows a document");
    return *view.GetDocument();
}

} // namespace

TEditService::TEditService(TCADView& view, const TOleServices& oleServices)
    : TEditSession(ShownDocument(view), view.GetViewPort(), std::make_unique<TViewSelectionPainter>(view)),
      view_(view),
      document_(Document()),
      repainter_(view, document_.Notices()),
      oleServices_(oleServices),
      overlay_(view, *this),
      drops_(std::make_unique<TElementDragDrop>(*this)) {
    document_.SetEditService(this);
}

TEditService::~TEditService() {
    drops_->EndDragPreview();
    if (document_.GetEditService() == this)
        document_.SetEditService(nullptr);
    // Embedded objects that stay in the drawing must not call back into a service that is gone.
    for (TElement* element : document_.GetElements().Items())
        if (auto* ole = dynamic_cast<TOLEElement*>(element); ole && ole->GetEditService() == this)
            ole->SetEditService(nullptr);
    History().OnChange = nullptr;
    // The commands go before the elements they refer to; the removed
    // elements' store then frees each element it holds, labels taken from
    // their owners included (members stay with their groups). Embedded
    // objects among them still find this service.
    History().Clear();
    RemovedElements().Clear();
}

void TEditService::ReleaseDrawing() {
    const TEditHold held(*this);
    drops_->EndDragPreview();
    overlay_.ReleaseDrawing();
    TEditSession::ReleaseDrawing();
}

// ---- the in-place text editor first

void TEditService::Delete() {
    if (view_.TextEditorShowing()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(&view_.TextEditor(), &press);
        return;
    }
    TEditSession::Delete();
}

void TEditService::SelectAll() {
    if (view_.TextEditorShowing()) {
        view_.TextEditor().selectAll();
        return;
    }
    TEditSession::SelectAll();
}

// ---- edit context

void TEditService::RefreshWindow(bool all) {
    view_.Refresh(all);
}

void TEditService::UpdateCaptureSteps() {
    CaptureViewPort().SetRulerStep(view_.GetRulerMinUnit());
    CaptureViewPort().SetGridStep(view_.GetGridSize());
}

// ---- what embedded objects ask

ITextMeasurer* TEditService::GetTextMeasurer() {
    return &document_.GetTextMeasurer();
}

double TEditService::GetDisplayScale() const {
    return view_.GetDisplayScale();
}

double TEditService::PixelsToWorld(std::int32_t pixels) const {
    return view_.PixelsToWorld(pixels);
}

std::int64_t TEditService::WorldToPixels(double length) const {
    return view_.WorldToPixels(length);
}

void TEditService::RefreshSelectionMarks() {
    Selection().Refresh();
}

void TEditService::Repaint() {
    view_.Refresh(true);
}

} // namespace zor
