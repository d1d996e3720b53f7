#include "view/ViewRepainter.h"

#include "model/document/CADViewData.h"
#include "model/document/Layer.h"
#include "model/elements/Element.h"
#include "view/CADView.h"
#include "view/render/PaintedExtent.h"

#include <algorithm>
#include <unordered_set>

namespace zor {

namespace {

// Past this many areas and elements to measure, one paint of the whole view
// costs less than the areas' own.
constexpr std::size_t kMostAreas = 1024;

// Labels are painted with their owners but lie outside their extents.
void UniteMembersReach(TCADRect& reach, const TElement& element, const TStyle* style, int depth) {
    if (depth >= kMaxElementNesting)
        return;
    for (const auto* members : {&element.GetChildren(), &element.GetLabels()})
        for (const TElement* member : members->Items()) {
            UnionCADRect(reach, reach, PaintedExtent(*member, style));
            UniteMembersReach(reach, *member, style, depth + 1);
        }
}

TCADRect Reach(const TElement& element, const TStyle* style) {
    TCADRect reach = PaintedExtent(element, style);
    UniteMembersReach(reach, element, style, 0);
    return reach;
}

// A member's change moves its group's centre, and with it the marks of the
// group's connection points.
TElement& OuterGroup(TElement& element) {
    TElement* top = &element;
    for (int depth = 0; top->GetParent() && depth <= kMaxElementNesting; ++depth)
        top = top->GetParent();
    return *top;
}

bool HasListedAncestor(const TElement& element, const std::unordered_set<const TElement*>& listed) {
    int depth = 0;
    for (const TElement* up = element.GetParent(); up && depth <= kMaxElementNesting; up = up->GetParent(), ++depth)
        if (listed.contains(up))
            return true;
    return false;
}

} // namespace

TViewRepainter::TViewRepainter(TCADView& view, TDocumentNotices& notices) : view_(view), notices_(notices) {
    notices_.Subscribe(*this);
}

TViewRepainter::~TViewRepainter() {
    notices_.Unsubscribe(*this);
}

void TViewRepainter::EditBegun() {
    editing_ = true;
    repaintAll_ = false;
    added_.clear();
    measuredAtEnd_.clear();
    areas_.clear();
    view_.BeginUpdate();
}

void TViewRepainter::EditEnded() {
    editing_ = false;
    if (repaintAll_) {
        view_.EndUpdate();
        return;
    }
    // Where the added elements lie now: they may have moved since they came.
    // A member added with its group lies within the group's reach, so a
    // large import is one area, not one for each of its elements. The set
    // of measured elements holds exactly the listed ones.
    for (const TElement* element : added_)
        if (!HasListedAncestor(*element, measuredAtEnd_))
            areas_.push_back(Reach(*element, LayerStyle(element->GetLayer())));
    added_.clear();
    measuredAtEnd_.clear();
    view_.EndUpdate(areas_);
    areas_.clear();
}

void TViewRepainter::RepaintAllIfMany() {
    if (added_.size() + areas_.size() <= kMostAreas)
        return;
    repaintAll_ = true;
    added_.clear();
    measuredAtEnd_.clear();
    areas_.clear();
}

void TViewRepainter::ElementAdded(TElement& element) {
    if (editing_ && !repaintAll_ && measuredAtEnd_.insert(&element).second) {
        added_.push_back(&element);
        RepaintAllIfMany();
    }
}

void TViewRepainter::ElementRemoved(TElement& element) {
    if (!editing_ || repaintAll_)
        return;
    if (measuredAtEnd_.erase(&element) > 0)
        std::erase(added_, &element);
    // Where it was painted, even when it came in this edit: a paint of the
    // edit's start may show it. It has left its layer already, so with the
    // style of each layer it may have had.
    areas_.push_back(Reach(element, nullptr));
    if (const TCADViewData* document = DocumentOf(element))
        for (const TLayer* layer : document->GetLayers().Items())
            if (const TStyle* style = LayerStyle(layer))
                areas_.push_back(Reach(element, style));
    RepaintAllIfMany();
}

void TViewRepainter::ElementChanged(TElement& element) {
    if (editing_ && !measuredAtEnd_.contains(&element))
        repaintAll_ = true;
}

void TViewRepainter::ElementChanging(TElement& element) {
    if (!editing_ || repaintAll_)
        return;
    for (TElement* e : {&element, &OuterGroup(element)}) {
        if (!measuredAtEnd_.insert(e).second)
            continue;
        areas_.push_back(Reach(*e, LayerStyle(e->GetLayer())));
        added_.push_back(e);
    }
    RepaintAllIfMany();
}

void TViewRepainter::DocumentReplaced() {
    if (editing_)
        repaintAll_ = true;
}

void TViewRepainter::HoldReleased() {
    // The end of an edit painted already.
    if (!notices_.EndingEdit())
        view_.Refresh(true);
}

} // namespace zor
