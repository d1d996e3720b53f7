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

constexpr std::int32_t kRed = 255;
constexpr std::int32_t kLime = 65280;
constexpr std::int32_t kBlue = 16711680;

TCADViewData& ShownDocument(TCADView& view) {
    if (!view.GetDocument())
        throw std::invalid_argument("The edit service needs a view that shows a document");
    return *view.GetDocument();
}

// A rectangle by its centre and two half-axis vectors.
std::unique_ptr<TGeometry> Square(double half, double secondX) {
    auto rectangle = std::make_unique<TRectangleGeometry>();
    rectangle->SetPointArray({MakeCADPoint(0, 0), MakeCADPoint(0, half), MakeCADPoint(secondX, 0)});
    return rectangle;
}

std::unique_ptr<TGeometry> Line(const TCADPoint& from, const TCADPoint& to) {
    auto line = std::make_unique<TPolyLineGeometry>();
    line->SetPointArray({from, MakeCADPoint(to.X - from.X, to.Y - from.Y)});
    return line;
}

std::unique_ptr<TElement> Template(std::vector<std::unique_ptr<TGeometry>> parts, std::unique_ptr<TStyle> style) {
    auto element = std::make_unique<TElement>();
    if (parts.size() == 1) {
        element->SetGeometry(std::move(parts.front()));
    } else {
        auto collection = std::make_unique<TGeometries>();
        for (auto& part : parts)
            collection->Add(part);
        element->SetGeometry(std::move(collection));
    }
    element->SetStyle(std::move(style));
    return element;
}

std::unique_ptr<TStyle> AreaStyle(std::int32_t lineColor, std::uint8_t fillType, std::int32_t fillColor) {
    auto style = std::make_unique<TAreaStyle>();
    style->GetLineProperties().SetColor(lineColor);
    style->GetLineProperties().SetWidth(1);
    style->GetAreaProperties().SetFillType(fillType);
    style->GetAreaProperties().SetColor(fillColor);
    return style;
}

std::unique_ptr<TStyle> LineStyle(std::int32_t color) {
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetColor(color);
    style->GetLineProperties().SetWidth(1);
    return style;
}

template <class... T>
std::vector<std::unique_ptr<TGeometry>> Parts(T... parts) {
    std::vector<std::unique_ptr<TGeometry>> list;
    (list.push_back(std::move(parts)), ...);
    return list;
}

} // namespace

TEditService::TEditService(TCADView& view, const TOleServices& oleServices)
    : TEditSession(ShownDocument(view), view.GetViewPort(), std::make_unique<TViewSelectionPainter>(view)),
      view_(view),
      document_(Document()),
      repainter_(view, document_.Notices()),
      oleServices_(oleServices) {
    const double w = view_.PixelsToWorld(3);
    gripTemplate_ = Template(Parts(Square(w, w)), AreaStyle(0, kSolidFill, kLime));
    connectionMarkTemplate_ = Template(Parts(Square(4, -4), Square(5, -5), Square(6, -6)), AreaStyle(kRed, kNoFill, 0));
    pointMarkTemplate_ =
        Template(Parts(Line(MakeCADPoint(-2, 2), MakeCADPoint(3, -3)), Line(MakeCADPoint(2, 2), MakeCADPoint(-3, -3))),
                 LineStyle(kRed));
    const TCADPoint o = MakeCADPoint(0, 0);
    snapMarkTemplate_ = Template(Parts(Line(o, MakeCADPoint(5, 0)), Line(o, MakeCADPoint(-5, 0)),
                                       Line(o, MakeCADPoint(0, 5)), Line(o, MakeCADPoint(0, -5)), Square(1, 1)),
                                 LineStyle(kBlue));
    document_.SetEditService(this);
    BindDropTarget();
}

TEditService::~TEditService() {
    EndDragPreview();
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
    EndDragPreview();
    ClearMarks();
    scratch_.clear();
    for (const auto& holder : tempElements_)
        holder->shown.reset();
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
