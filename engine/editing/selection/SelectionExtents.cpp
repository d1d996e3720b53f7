/*
 * Hands the selection the extents of its groups in selection order. Begin records the first
 * element's document, index and change stamp. Next answers each group either from the previous
 * complete walk or from the index. End keeps the new walk for the next Begin.
 */
#include "editing/selection/SelectionExtents.h"

#include "model/document/CADViewData.h"
#include "model/document/ElementIndex.h"
#include "model/elements/Element.h"

namespace zor {

void TSelectionExtents::Begin(const std::vector<TElement*>& items) {
    document_ = items.empty() ? nullptr : DocumentOf(*items.front());
    index_ = document_ ? &document_->GetElementIndex() : nullptr;
    stamp_ = index_ ? index_->GetChangeStamp() : 0;
    // Reuse needs the very index of the last complete walk and an unchanged stamp.
    reuse_ = index_ && index_ == keptIndex_ && stamp_ == keptStamp_;
    at_ = 0;
    walk_.clear();
    walk_.reserve(reuse_ ? kept_.size() + 1 : 0);
}

TCADRect TSelectionExtents::Next(const TElement& element) {
    if (!index_ || element.GetDocument() != document_ || element.GetChildren().Count() == 0)
        return element.GetRect();
    if (reuse_) {
        // The selection keeps its order: an element left out shifts the rest by one.
        if (at_ + 1 < kept_.size() && kept_[at_].first != &element && kept_[at_ + 1].first == &element)
            ++at_;
        if (at_ < kept_.size() && kept_[at_].first == &element) {
            walk_.push_back(kept_[at_]);
            return kept_[at_++].second;
        }
    }
    // An element new to the selection matches no kept entry, so it is looked up here while at_
    // stays on the entry for the element after it.
    const TCADRect* kept = index_->KeptExtent(element);
    if (!kept)
        return element.GetRect();
    walk_.emplace_back(&element, *kept);
    return *kept;
}

void TSelectionExtents::End() {
    kept_.swap(walk_);
    walk_.clear();
    keptIndex_ = index_;
    keptStamp_ = stamp_;
}

} // namespace zor
