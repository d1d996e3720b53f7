#pragma once

#include "model/document/DocumentNotices.h"

#include <vector>

namespace zor {

class TCADViewData;
class TElement;

// Keeps the document's parts-list grids current: an element a grid could list
// coming or going, a grid coming, or any element changing, rebuilds every
// grid's rows and layout; while the notices are held, once when the hold
// ends. Knows the document's grids from the notices, so no change scans the
// whole drawing.
class TPartsListUpdater final : public IDocumentListener {
public:
    explicit TPartsListUpdater(TCADViewData& document);
    ~TPartsListUpdater() override;
    TPartsListUpdater(const TPartsListUpdater&) = delete;
    TPartsListUpdater& operator=(const TPartsListUpdater&) = delete;

    // Rows and layout of every grid, at once, hold or not.
    void UpdateNow();
    // The same where a change asked for it during a hold, without waiting
    // for the hold to end.
    void UpdatePending();
    // The grids of a drawing just read, found while it was linked: the
    // DocumentReplaced that follows takes them instead of walking the drawing.
    void GridsFound(std::vector<TElement*> grids);

    void ElementAdded(TElement& element) override;
    void ElementRemoved(TElement& element) override;
    void ElementChanged(TElement& element) override;
    void DocumentReplaced() override;
    void HoldReleased() override;

private:
    void Request();

    TCADViewData& document_;
    std::vector<TElement*> grids_;
    bool gridsFound_ = false;
    bool pending_ = false;
    bool updating_ = false;
};

} // namespace zor
