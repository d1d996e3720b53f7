#include "editing/selection/SelectedObjects.h"

#include "editing/selection/SelectionPainter.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/CADViewData.h"
#include "model/document/ElementIndex.h"
#include "model/elements/Element.h"
#include "model/math/CADMath.h"
#include "model/styles/ComplexStyle.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace zor {

namespace {

constexpr std::int32_t kFrameColor = 65280;      // lime
constexpr std::int32_t kHighlightGrey = 8553090; // RGB 130, 130, 130
constexpr std::uint8_t kDotted = 1;

std::unique_ptr<TComplexStyle> FrameStyle(std::int32_t color) {
    auto style = std::make_unique<TComplexStyle>();
    style->GetLineProperties().SetWidth(1);
    style->GetLineProperties().SetColor(color);
    style->GetLineProperties().SetLineType(kDotted);
    style->GetAreaProperties().SetFillType(kNoFill);
    return style;
}

// The stored points of an unturned rectangle over r.
void SetRectangleOver(TCADArrayPoint& points, const TCADRect& r) {
    SetRectanglePoints(points, MakeCADPoint(r.Left, r.Top), MakeCADPoint(r.Right, r.Bottom), MakeCADPoint(r.Right, r.Top));
}

// Moves a rectangle frame over r, in the frame's own points: a large
// selection moves thousands of frames on every change.
void FitFrameTo(TElement& frame, const TCADRect& r) {
    SetRectangleOver(static_cast<TSimpleGeometry*>(frame.GetGeometry())->GetPointArray(), r);
}

// One style for every box frame: the painter applies it once for a whole run
// of frames rather than once for each.
const std::shared_ptr<const TStyle>& SharedFrameStyle() {
    static const std::shared_ptr<const TStyle> style = FrameStyle(kFrameColor);
    return style;
}

std::unique_ptr<TElement> RectangleElement(const TCADRect& r, std::unique_ptr<TComplexStyle> style) {
    auto element = std::make_unique<TElement>();
    auto rectangle = std::make_unique<TRectangleGeometry>();
    SetRectangleOver(rectangle->GetPointArray(), r);
    element->SetGeometry(std::move(rectangle));
    element->SetStyle(std::move(style));
    return element;
}

// A group's extent as the document's index keeps it, so that a large
// selection's groups are not walked down again on every change; a single
// shape measures as fast as it is looked up.
TCADRect ExtentOf(const TElement& element) {
    TCADViewData* document = DocumentOf(element);
    return document && element.GetChildren().Count() > 0 ? document->GetElementIndex().Extent(element)
                                                         : element.GetRect();
}

// A box frame over r.
std::unique_ptr<TElement> BoxFrame(const TCADRect& r) {
    std::unique_ptr<TElement> frame = RectangleElement(r, nullptr);
    frame->SetSharedStyle(SharedFrameStyle());
    return frame;
}

bool IsLineLike(const TGeometry* geometry) {
    if (!geometry)
        return false;
    const TGeometryType type = geometry->GeometryType();
    return type == gtPoint || type == gtPolyLine || type == gtArrowHead;
}

// The line mark made earlier for the element, when it still traces the
// element: the same points, turn and arrow heads.
std::unique_ptr<TElement> LineMarkOf(const TElement& element, std::unique_ptr<TElement>& mark) {
    const TGeometry* geometry = element.GetGeometry();
    const TGeometry* traced = mark->GetGeometry();
    if (!IsLineLike(geometry) || !traced || traced->GeometryType() != geometry->GeometryType())
        return nullptr;
    const auto& line = static_cast<const TSimpleGeometry&>(*geometry);
    const auto& tracedLine = static_cast<const TSimpleGeometry&>(*traced);
    if (line.GetVisible() != tracedLine.GetVisible() || element.GetAngle() != mark->GetAngle())
        return nullptr;
    const TCADArrayPoint& points = line.GetPointArray();
    const TCADArrayPoint& tracedPoints = tracedLine.GetPointArray();
    if (points.size() != tracedPoints.size() ||
        !std::equal(points.begin(), points.end(), tracedPoints.begin(), [](const TCADPoint& p, const TCADPoint& q) {
            return p.X == q.X && p.Y == q.Y && p.Z == q.Z;
        }))
        return nullptr;
    const TStyle* own = element.GetStyle();
    const TStyle* drawn = mark->GetStyle();
    const TStyle& wanted = own ? *own : *SharedFrameStyle();
    if (!drawn || wanted.GetLineProperties().GetArrowSize() != drawn->GetLineProperties().GetArrowSize())
        return nullptr;
    return std::move(mark);
}

} // namespace

TSelectedObjects::TSelectedObjects(ISelectionPainter* painter)
    : painter_(painter), highlightFrame_(RectangleElement({}, FrameStyle(kHighlightGrey))) {
    boundsGeometry_.SetPointArray(TCADArrayPoint(3));
}

TSelectedObjects::~TSelectedObjects() = default;

int TSelectedObjects::IndexOf(const TElement* element) const {
    const auto found = std::find(items_.begin(), items_.end(), element);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

bool TSelectedObjects::CanSelect(const TElement* element) const {
    if (!element)
        return false;
    const std::uint8_t kind = element->GetKind();
    if (kind != etLabel && element->GetParent())
        return false;
    if ((kind == etGeometry || kind == etElement) && (!element->GetVisible() || !element->GetCapture()))
        return false;
    return !(kind == etLabel && Contains(element->GetLabelOwner()));
}

int TSelectedObjects::Add(TElement* element) {
    if (!CanSelect(element) || Contains(element))
        return -1;
    const TElement* first = First();
    items_.push_back(element);
    const int index = Count() - 1;
    ItemsChanged(first);
    return index;
}

void TSelectedObjects::AddElements(const std::vector<TElement*>& elements) {
    const TElement* first = First();
    // A set, not the list: selecting a whole drawing must not search the
    // selection once per element.
    std::unordered_set<const TElement*> selected(items_.begin(), items_.end());
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        TElement* element = *it;
        if (element && element->GetKind() == etLabel && elements.size() > 1)
            continue;
        if (CanSelect(element) && selected.insert(element).second)
            items_.push_back(element);
    }
    ItemsChanged(first);
}

void TSelectedObjects::Remove(TElement* element) {
    const int index = IndexOf(element);
    if (index >= 0)
        Delete(index);
}

void TSelectedObjects::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    const TElement* first = First();
    items_.erase(items_.begin() + index);
    ItemsChanged(first);
}

void TSelectedObjects::Clear() {
    highlighted_ = nullptr;
    if (items_.empty())
        return;
    const TElement* first = First();
    items_.clear();
    ItemsChanged(first);
}

void TSelectedObjects::ItemsChanged(const TElement* firstBefore) {
    if (First() != firstBefore)
        selectedConnectionPoint_ = -1;
    Refresh();
    DoChange();
}

std::int32_t TSelectedObjects::GetSelectedConnectionPoint() const {
    const TElement* first = First();
    if (!first || selectedConnectionPoint_ < 0 || selectedConnectionPoint_ >= first->GetConnectionPoints().GetCount())
        return -1;
    return selectedConnectionPoint_;
}

void TSelectedObjects::EndUpdate() {
    if (updateCount_ > 0)
        --updateCount_;
    Refresh();
}

void TSelectedObjects::DoChange() {
    if (OnChange)
        OnChange(*this);
}

void TSelectedObjects::Refresh() {
    if (updateCount_ > 0)
        return;
    // Box frames differ only in their corners: those of the last refresh
    // serve again, so that one element more or less in a large selection
    // does not make a frame for every other one. Line marks serve again for
    // their own elements while the drawing has not changed.
    std::vector<std::unique_ptr<TElement>> previous;
    previous.swap(gripFrames_);
    std::vector<const TElement*> previousOwners;
    previousOwners.swap(frameOwners_);
    std::vector<std::unique_ptr<TElement>> spare;
    for (auto& frame : previous)
        if (frame->GetGeometry()->GeometryType() == gtRectangle)
            spare.push_back(std::move(frame));
    TCADViewData* document = items_.empty() ? nullptr : DocumentOf(*items_.front());
    const TElementIndex* index = document ? &document->GetElementIndex() : nullptr;
    const std::uint64_t stamp = index ? index->GetChangeStamp() : 0;
    const bool unchanged = index && index == framesIndex_ && stamp == framesStamp_;
    framesIndex_ = index;
    framesStamp_ = stamp;
    gripFrames_.reserve(items_.size());
    frameOwners_.reserve(items_.size());
    std::size_t at = 0;
    bounds_ = {};
    extents_.Begin(items_);
    for (const TElement* element : items_) {
        // A group's extent is its members': taken once for the bounds and its frame.
        const TCADRect extent = extents_.Next(*element);
        UniteBounds(extent);
        // The selection keeps its order: an element left out shifts the rest by one.
        if (at + 1 < previousOwners.size() && previousOwners[at] != element && previousOwners[at + 1] == element)
            ++at;
        std::unique_ptr<TElement> kept;
        if (at < previousOwners.size() && previousOwners[at] == element) {
            if (unchanged && element->GetDocument() == document && previous[at])
                kept = LineMarkOf(*element, previous[at]);
            ++at;
        }
        try {
            if (IsLineLike(element->GetGeometry())) {
                gripFrames_.push_back(kept ? std::move(kept) : CreateMarkElement(*element));
            } else if (!spare.empty()) {
                FitFrameTo(*spare.back(), extent);
                gripFrames_.push_back(std::move(spare.back()));
                spare.pop_back();
            } else {
                gripFrames_.push_back(BoxFrame(extent));
            }
            frameOwners_.push_back(element);
        } catch (const std::exception&) {
            // An element without a usable frame is shown without one.
        }
    }
    extents_.End();
    SetRectangleOver(boundsGeometry_.GetPointArray(), bounds_);
    if (painter_)
        painter_->RepaintWindow();
    if (!items_.empty())
        DrawMarks();
}

void TSelectedObjects::UpdateBounds() {
    if (updateCount_ > 0)
        return;
    bounds_ = {};
    extents_.Begin(items_);
    for (const TElement* element : items_)
        UniteBounds(extents_.Next(*element));
    extents_.End();
    SetRectangleOver(boundsGeometry_.GetPointArray(), bounds_);
}

void TSelectedObjects::UniteBounds(const TCADRect& extent) {
    if (IsCADRectEmpty(bounds_))
        bounds_ = extent;
    UnionCADRect(bounds_, bounds_, extent);
}

std::unique_ptr<TElement> TSelectedObjects::CreateMarkElement(const TElement& element) const {
    if (updateCount_ > 0)
        return nullptr;
    if (IsLineLike(element.GetGeometry())) {
        std::unique_ptr<TElement> frame = element.Clone();
        // The mark is only drawn: a socket's copy must not join its owner.
        if (auto* socket = dynamic_cast<TConnectorSocketElement*>(frame.get()))
            socket->SetOwnerElement(nullptr);
        auto style = FrameStyle(kFrameColor);
        if (const TStyle* own = element.GetStyle())
            style->GetLineProperties().SetArrowSize(own->GetLineProperties().GetArrowSize());
        frame->SetStyle(std::move(style));
        return frame;
    }
    return BoxFrame(ExtentOf(element));
}

void TSelectedObjects::DrawMarks() {
    if (updateCount_ > 0 || !painter_)
        return;
    std::vector<TElement*> frames;
    frames.reserve(gripFrames_.size() + 2);
    for (const auto& frame : gripFrames_)
        frames.push_back(frame.get());
    TElement* outline = highlightFrame_.get();
    if (highlighted_) {
        TLineStyleProperties& line = highlightFrame_->GetStyle()->GetLineProperties();
        line.SetWidth(1);
        line.SetColor(kFrameColor);
        line.SetLineType(kDotted);
        FitFrameTo(*outline, highlighted_->GetRect());
        frames.push_back(outline);
        // The owner's outline below needs an element of its own in the same pass.
        ownerFrame_ = highlightFrame_->Clone();
        outline = ownerFrame_.get();
    }
    if (items_.size() == 1 && items_.front()->GetParent()) {
        FitFrameTo(*outline, items_.front()->GetParent()->GetRect());
        frames.push_back(outline);
    }
    painter_->DrawFrames(frames);
}

} // namespace zor
