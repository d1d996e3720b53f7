#include "model/document/PartsListUpdater.h"

#include "base/FlagScope.h"
#include "base/Prefetch.h"
#include "model/document/CADViewData.h"
#include "model/elements/DocumentEditService.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zor {

TPartsListUpdater::TPartsListUpdater(TCADViewData& document) : document_(document) {
    document_.Notices().Subscribe(*this);
}

TPartsListUpdater::~TPartsListUpdater() {
    document_.Notices().Unsubscribe(*this);
}

void TPartsListUpdater::UpdateNow() {
    // A grid's layout changes the grid, which may notify again.
    if (updating_)
        return;
    const TFlagScope guard(updating_);
    pending_ = false;
    IDocumentEditService* service = document_.GetEditService();
    ITextMeasurer* view = service ? service->GetTextMeasurer() : nullptr;
    // A layout may add or remove elements, and with them grids: walk a copy.
    const std::vector<TElement*> grids = grids_;
    for (TElement* grid : grids) {
        grid->UpdateRows();
        grid->UpdateLayout(view);
    }
}

void TPartsListUpdater::Request() {
    if (document_.Notices().Held())
        pending_ = true;
    else
        UpdateNow();
}

// A grid that arrives (pasted, dropped, given back by Undo) brings the cells
// of the drawing it was copied from: it is laid out for this one at once, so
// the step that added it holds what the drawing shows.
void TPartsListUpdater::ElementAdded(TElement& element) {
    if (element.GetKind() == etGrid)
        grids_.push_back(&element);
    if (element.GetKind() == etGrid || CanBePart(element))
        Request();
}

void TPartsListUpdater::ElementRemoved(TElement& element) {
    if (element.GetKind() == etGrid)
        std::erase(grids_, &element);
    if (CanBePart(element))
        Request();
}

void TPartsListUpdater::ElementChanged(TElement&) {
    Request();
}

void TPartsListUpdater::GridsFound(std::vector<TElement*> grids) {
    grids_ = std::move(grids);
    gridsFound_ = true;
}

void TPartsListUpdater::DocumentReplaced() {
    pending_ = false;
    if (gridsFound_) {
        gridsFound_ = false;
        return;
    }
    grids_.clear();
    const std::vector<TElement*>& items = document_.GetElements().Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        PrefetchAhead(items, i);
        if (items[i]->GetKind() == etGrid)
            grids_.push_back(items[i]);
    }
}

void TPartsListUpdater::UpdatePending() {
    if (pending_)
        UpdateNow();
}

void TPartsListUpdater::HoldReleased() {
    UpdatePending();
}

} // namespace zor
