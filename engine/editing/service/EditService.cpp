// The service's parts, its edit context and the running of commands.

#include "editing/service/EditService.h"

#include "editing/commands/CommandGroup.h"
#include "model/document/CADViewData.h"
#include "model/geometry/CADGeometries.h"
#include "model/ole/OleElement.h"
#include "model/styles/AreaStyle.h"
#include "model/styles/LineStyle.h"
#include "view/CADView.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace zor {

namespace {

constexpr std::uint8_t kDottedLine = 1;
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
    : view_(view),
      document_(ShownDocument(view)),
      oleServices_(oleServices),
      selectionPainter_(view),
      selection_(&selectionPainter_),
      captureView_(&document_, view.GetViewPort(), &document_.GetElementIndex()) {
    const double w = view_.PixelsToWorld(3);
    gripTemplate_ = Template(Parts(Square(w, w)), AreaStyle(0, kSolidFill, kLime));
    editStyle_.GetLineProperties().SetLineType(kDottedLine);
    editStyle_.GetLineProperties().SetWidth(1);
    editStyle_.GetLineProperties().SetColor(0);
    editStyle_.GetAreaProperties().SetFillType(kNoFill);
    history_.OnChange = [this](TCommandList&) { ClearFreeConnectionMarks(); };
    connectionMarkTemplate_ = Template(Parts(Square(4, -4), Square(5, -5), Square(6, -6)), AreaStyle(kRed, kNoFill, 0));
    pointMarkTemplate_ =
        Template(Parts(Line(MakeCADPoint(-2, 2), MakeCADPoint(3, -3)), Line(MakeCADPoint(2, 2), MakeCADPoint(-3, -3))),
                 LineStyle(kRed));
    const TCADPoint o = MakeCADPoint(0, 0);
    snapMarkTemplate_ = Template(Parts(Line(o, MakeCADPoint(5, 0)), Line(o, MakeCADPoint(-5, 0)),
                                       Line(o, MakeCADPoint(0, 5)), Line(o, MakeCADPoint(0, -5)), Square(1, 1)),
                                 LineStyle(kBlue));
    snap_ = std::make_unique<TSnapService>(captureView_);
    snap_->SetMode(183);
    const int apertures[kSnapKinds] = {4, 8, 8, 10, 10, 10, 10, 10, 255};
    for (int kind = 0; kind < kSnapKinds; ++kind)
        snap_->SetAperture(kind, apertures[kind]);
    capture_.SetAperture(3);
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
    history_.OnChange = nullptr;
    // The commands go before the elements they refer to; the removed
    // elements' store then frees each element it holds, labels taken from
    // their owners included (members stay with their groups).
    history_.Clear();
    removed_.Clear();
}

// ---- running commands

TCommand& TEditService::Run(std::unique_ptr<TCommand> command, bool hold,
                            const std::function<void(TCommand&)>& execute) {
    const std::int32_t index = history_.Add(std::move(command));
    TCommand& pushed = history_.Command(index);
    try {
        std::optional<TEditHold> held;
        if (hold)
            held.emplace(*this);
        if (execute)
            execute(pushed);
        else
            pushed.Execute();
    } catch (...) {
        // Half done it must not be undone or redone later.
        history_.Delete(index);
        throw;
    }
    return pushed;
}

TCommand* TEditService::RunGroup(std::unique_ptr<TCommandGroup> group) {
    if (group->Count() == 0)
        return nullptr;
    return &Run(std::move(group), true);
}

TCommand& TEditService::Execute(std::unique_ptr<TCommand> command) {
    return Run(std::move(command), true);
}

void TEditService::ExecuteGroup(TCommandGroup& group) {
    try {
        const TEditHold held(*this);
        group.Execute();
    } catch (...) {
        const std::int32_t current = history_.CurrentIndex();
        if (current >= 0 && &history_.Command(current) == &group)
            history_.Delete(current);
        throw;
    }
}

std::vector<TElement*> TEditService::Selected() const {
    return selection_.Items();
}

// ---- edit context

void TEditService::BeginViewUpdate() {
    view_.BeginUpdate();
}

void TEditService::EndViewUpdate() {
    view_.EndUpdate();
}

void TEditService::RefreshView() {
    view_.Refresh(true);
}

void TEditService::ElementAdded(TElement& element) {
    if (OnElementAdded)
        OnElementAdded(*this, element);
}

bool TEditService::SnapPoint(TCADPoint& point) {
    UpdateCaptureSteps();
    TSnapedRecord record;
    if (!snap_->SnapPoint(record, point))
        return false;
    point = record.Point;
    return true;
}

void TEditService::SnapPoint(double& x, double& y) {
    TCADPoint point = MakeCADPoint(x, y);
    if (SnapPoint(point)) {
        x = point.X;
        y = point.Y;
    }
}

bool TEditService::SnapElements(const std::vector<TElement*>& elements, TCADPoint& offset) {
    // The selection is what moves.
    return SnapElementsExcept(elements, offset, selection_.Items());
}

bool TEditService::SnapElementsExcept(const std::vector<TElement*>& elements, TCADPoint& offset,
                                      const std::vector<TElement*>& moving) {
    UpdateCaptureSteps();
    // The moving elements must not catch themselves.
    std::vector<std::pair<TElement*, bool>> flags;
    for (TElement* element : moving) {
        flags.emplace_back(element, element->GetCapture());
        element->SetCapture(false);
    }
    struct TRestore {
        std::vector<std::pair<TElement*, bool>>& flags;
        ~TRestore() {
            for (auto& [element, capture] : flags)
                element->SetCapture(capture);
        }
    } restore{flags};
    TSnapedRecord record;
    return snap_->SnapElements(record, offset, elements);
}

void TEditService::UpdateCaptureSteps() {
    captureView_.SetRulerStep(view_.GetRulerMinUnit());
    captureView_.SetGridStep(view_.GetGridSize());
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
    selection_.Refresh();
}

void TEditService::Repaint() {
    view_.Refresh(true);
}

} // namespace zor
