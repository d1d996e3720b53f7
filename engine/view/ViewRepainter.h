#pragma once

#include "model/document/DocumentNotices.h"
#include "model/math/CADTypes.h"

#include <unordered_set>
#include <vector>

namespace zor {

class TCADView;
class TElement;

// Repaints a view as its document's notices tell: an edit seen as one step
// holds the view's painting and repaints once at its end; any other hold
// of the notices repaints the whole drawing when it is released. The view
// and the notices must outlive it.
class TViewRepainter final : public IDocumentListener {
public:
    TViewRepainter(TCADView& view, TDocumentNotices& notices);
    ~TViewRepainter() override;
    TViewRepainter(const TViewRepainter&) = delete;
    TViewRepainter& operator=(const TViewRepainter&) = delete;

    void EditBegun() override;
    void EditEnded() override;
    void HoldReleased() override;
    void ElementAdded(TElement& element) override;
    void ElementRemoved(TElement& element) override;
    void ElementChanged(TElement& element) override;
    void ElementChanging(TElement& element) override;
    void DocumentReplaced() override;

private:
    // An edit of many elements paints the whole view once: cheaper than
    // working out and painting each of their areas.
    void RepaintAllIfMany();

    TCADView& view_;
    TDocumentNotices& notices_;
    // What the edit under way added, removed or changed after announcing
    // the change: those elements' areas, before and after, are all that is
    // painted again at its end. A change of any other element, whose
    // earlier place is not known, or of very many, paints everything.
    bool editing_ = false;
    bool repaintAll_ = false;
    // Measured again at the end: they may have moved since they came.
    std::vector<TElement*> added_;
    std::unordered_set<const TElement*> measuredAtEnd_;
    std::vector<TCADRect> areas_;
};

} // namespace zor
